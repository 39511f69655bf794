#pragma once
// The warehouse editor: adds a warehouse or edits the list's current one.

#include "core/ui/b_caozuo.h"

struct WarehouseRecord {
    QString zbianhao, mingcheng, pinyin, lianxiren, dianhua, shouji, dizhi;
    QString sfmr = "否";
};

namespace Warehouses {
// Why the record cannot be saved, or empty. Only a new warehouse is tested for
// a duplicate name; the reserved names are refused in both modes.
QString check(const WarehouseRecord& r, bool adding);
// Writes the warehouse (id 0: a new one with a new code) and returns its code;
// throws DbError with nothing written.
QString save(const WarehouseRecord& r, int id);
} // namespace Warehouses

class QComboBox;
class QLineEdit;

class Tckcz_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tckcz_caozuo_frm(QWidget* parent = nullptr);

    QLineEdit* mingcheng;
    QLineEdit* pinyin;
    QComboBox* sfmr;

  public slots:
    void RzBitBtn1Click() override; // 确定
    void mingchengExit();           // pinyin initials of the name

  private:
    int m_id = 0; // the row edited; 0 adds
};
extern Tckcz_caozuo_frm* ckcz_caozuo_frm;
