#pragma once
// The transfer list "调拨单列表": saved transfers by date; 查看 opens the
// transfer view, 删除 deletes a transfer and moves its stock back, 打印
// prints the list.

#include "core/ui/b_ck.h"
#include "stock/transfer.h"

class Tdiaoboz_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tdiaoboz_ck_frm(QWidget* parent = nullptr);

    QPushButton* RzBitBtn2; // 打印
    QString AllMode;        // "全部" after 全部, empty after 查询

    // "report/调拨单列表列表" of the rows shown, for the report layer to preview.
    Report PrintList();
    Report LastPrintout;

  public slots:
    virtual void QueryByDate();
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部
    void N1Click() override;        // 查看
    void N2Click() override;        // 删除
    virtual void RzBitBtn2Click();  // 打印

  private:
    void runQuery(const QString& where, const QVariantList& params);
};

extern Tdiaoboz_ck_frm* diaoboz_ck_frm;
