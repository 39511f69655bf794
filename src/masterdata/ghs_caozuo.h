#pragma once
// The supplier editor: adds a supplier with its opening balances or edits the
// list's current one.

#include "core/ui/b_caozuo.h"
#include "core/data/currency.h"

#include <QDate>

struct SupplierRecord {
    QString mingcheng, pinyin, dianhua, shouji, sfmr = "否", zbianhao, xingbie = "男", nianling, qq, Email,
                                                dizhi;
    QString jbywyxm; // staff code
    QDate jdrq;
    Currency yucunje, qiankuanje, jiesuanje;
};

namespace Suppliers {
// Once a purchase, a return to the supplier or a settlement row names the
// supplier, its balances run by those documents and are not edited by hand.
bool balancesLocked(const QString& code);
// "姓名为必填项" when the name is missing, else empty.
QString check(const SupplierRecord& r);
// Writes the supplier (id 0: a new one with a new code) and returns its code;
// the balances of a locked supplier stay as they are. Throws DbError with
// nothing written.
QString save(const SupplierRecord& r, int id);
} // namespace Suppliers

class QDateEdit;
class QLineEdit;

class Tghs_caozuo_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tghs_caozuo_frm(QWidget* parent = nullptr);

    QLineEdit* mingcheng;
    QLineEdit* pinyin;
    QLineEdit* yucunje;
    QLineEdit* qiankuanje;
    QLineEdit* jiesuanje;
    QLineEdit* ywyxm; // staff name; the code in its hint
    QDateEdit* jdrq;

  public slots:
    void RzBitBtn1Click() override; // 确定
    void mingchengExit();           // pinyin initials of the name
    void ywyxmClick();              // the staff list as chooser

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    int m_id = 0; // the row edited; 0 adds
};
extern Tghs_caozuo_frm* ghs_caozuo_frm;
