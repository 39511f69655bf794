#pragma once
// Level discounts "商品折扣类": one price factor per discount type of the
// goods and member level.

#include "members/cardrulepage.h"

class QComboBox;
class QLabel;
class QLineEdit;

class Tspzk_frm : public CardRulePage {
    Q_OBJECT
  public:
    explicit Tspzk_frm(QWidget* parent = nullptr);

    QComboBox* RzComboBox1; // 打折方案, free text
    QComboBox* RzComboBox2; // 会员等级
    QLineEdit* sx;          // 折扣率
    QLabel* RzLabel5;       // the chosen level's range

  public slots:
    void FormShow() override; // the card settings run it on every selection of the tab
    void RzComboBox2Change();

  protected:
    QString saveRow(int id, const RecordEdit::Shown& read) override;
    RecordEdit::Values rowValues() const override;
    void takeRow(const QSqlRecord& r) override;
    void afterSave(bool added) override;
    void removeRow(int id) override;
};
extern Tspzk_frm* spzk_frm;
