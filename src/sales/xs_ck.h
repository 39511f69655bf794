#pragma once
// The sales list "会员消费列表": saved sales by date, member, warehouse and
// kind; 查看 opens the sales view, 删除 deletes a sale with the full reversal
// of its save, 打印 prints the list.

#include "core/ui/b_ck.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class Txs_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Txs_ck_frm(QWidget* parent = nullptr);

    QComboBox* RzComboBox1;     // 仓库：
    QLineEdit* ghshang;         // 客户： (read-only, code in its hint)
    QToolButton* SpeedButton3;  // member picker
    QToolButton* SpeedButton1;  // clear the member
    QToolButton* RzMenuButton1; // the kind shown: 销售和退货, 销售, 退货
    QMenu* PopupMenu2;          // its drop-down
    QAction* N4;                // 销售和退货
    QAction* N5;                // 销售
    QAction* N6;                // 退货
    QPushButton* RzBitBtn2;     // 打印
    QString AllDates;           // "全部" after 全部, empty after 查询
    QString Kind;               // the kind filter in force; empty for both

    // "report/销售列表" of the rows shown, for the report layer to preview.
    Report PrintList();
    Report LastPrintout;

  public slots:
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部
    void N1Click() override;        // 查看
    void N2Click() override;        // 删除
    virtual void RzBitBtn2Click();  // 打印
    void ChooseKind(const QString& kind);

  private:
    // Runs the list with this condition (and the kind filter); the condition
    // stays for the kind filter and for the list read again after a delete.
    void runQuery(const QString& where, const QVariantList& params);
    QString m_where;
    QVariantList m_params;
};

extern Txs_ck_frm* xs_ck_frm;
