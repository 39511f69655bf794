#pragma once
// Member levels "积分等级": the ranges of accumulated points that make each
// level and the recharge ratio of the level. First page of the card settings.

#include "members/cardrulepage.h"
#include "members/cardrules.h"

class QLineEdit;

class Tdjjf_frm : public CardRulePage {
    Q_OBJECT
  public:
    explicit Tdjjf_frm(QWidget* parent = nullptr);

    QLineEdit* dj;      // 会员等级名称
    QLineEdit* xx;      // 积分下线
    QLineEdit* sx;      // 积分上线, -1 for none
    QLineEdit* RzEdit1; // stored per 100 paid

  protected:
    QString saveRow(int id, const RecordEdit::Shown& read) override;
    RecordEdit::Values rowValues() const override;
    void takeRow(const QSqlRecord& r) override;
    void removeRow(int id) override;

  private:
    Levels::Input input() const;
};
extern Tdjjf_frm* djjf_frm;
