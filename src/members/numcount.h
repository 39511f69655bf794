#pragma once
// Count-card packages "计次卡设置": what a price buys in uses, per family of
// packages.

#include "members/cardrulepage.h"

class QComboBox;
class QLineEdit;

class Tnumcount_frm : public CardRulePage {
    Q_OBJECT
  public:
    explicit Tnumcount_frm(QWidget* parent = nullptr);

    QComboBox* rulemc;      // 优惠名称, free text
    QLineEdit* fjine;       // 储值
    QLineEdit* ocount;      // 可消费次数
    QPushButton* RzBitBtn2; // 取消 of the bottom bar: hides the page

  public slots:
    void RzBitBtn2Click();

  protected:
    QString saveRow(int id, const RecordEdit::Shown& read) override;
    RecordEdit::Values rowValues() const override;
    void takeRow(const QSqlRecord& r) override;
    void afterSave(bool added) override;
    void removeRow(int id) override;
};
extern Tnumcount_frm* numcount_frm;
