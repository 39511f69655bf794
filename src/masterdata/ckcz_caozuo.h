#pragma once
// The warehouse editor: adds a warehouse or edits the list's current one.

#include "core/ui/b_caozuo.h"
#include "masterdata/warehouses.h"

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

  protected:
    RecordEdit::Values FieldValues() const override;

  private:
    WarehouseRecord record() const;
    int m_id = 0; // the row edited; 0 adds
};
extern Tckcz_caozuo_frm* ckcz_caozuo_frm;
