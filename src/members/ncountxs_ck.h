#pragma once
// 计次会员消费列表: the count-card uses by date range and member; 查看 and 打印
// print them, 删除 gives a use's uses back to its card.

#include "core/report/report.h"
#include "core/ui/b_ck.h"

class QLineEdit;

class Tncountxs_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tncountxs_ck_frm(QWidget* parent = nullptr);

    QLineEdit* ghshang; // 客户： member name, its code in the hint (SpeedButton3 picks, SpeedButton1 clears)
    QPushButton* RzBitBtn2; // 打印
    QPushButton* RzBitBtn4; // 打印设计
    bool AllRows = false;   // 全部 was the last query
    Report LastPrintout;

  public slots:
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部
    void N1Click() override;        // 查看
    void N2Click() override;        // 删除
    void RzBitBtn2Click();          // 打印
    void RzBitBtn4Click();          // 打印设计

  private:
    void runQuery(const QString& where, const QVariantList& params);
    // The list's rows for the template, with the variables of the printouts.
    Report printout(const QString& templateName);
};

extern Tncountxs_ck_frm* ncountxs_ck_frm;
