#pragma once
// The points journal "积分查看" of a date range: of the member list's current
// member when the list is open, otherwise of every member.

#include "core/ui/b_ck.h"

class QLineEdit;

class Tjf_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tjf_ck_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit1; // 全文检索：
    QAction* N4;        // 显示过滤
    QAction* N5;        // 取消过滤
    QString MemberCode; // empty: every member

  public slots:
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部
    void RzEdit1KeyPress();         // Enter: the quick search

  private:
    void runQuery(const QString& where, const QVariantList& params);
};
extern Tjf_ck_frm* jf_ck_frm;
