#pragma once
// The supplier editor: adds a supplier with its opening balances or edits the
// list's current one.

#include "core/ui/b_caozuo.h"
#include "masterdata/suppliers.h"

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
    void ShowRecord(const QSqlRecord& r) override; // the balances to the fen, the staff name
    RecordEdit::Values FieldValues() const override;

  private:
    SupplierRecord record() const;
    int m_id = 0; // the row edited; 0 adds
};
extern Tghs_caozuo_frm* ghs_caozuo_frm;
