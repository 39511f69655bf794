#pragma once
// The member list: members grouped by card alias, kind and state, the card
// operations on the current member, and the member picker of the sales
// windows, the sales list, the points redemption and the count-card use list.

#include "core/ui/b_jiben.h"

#include <functional>

class QLabel;
class QPushButton;
class QSqlRecord;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;

// A root of the group tree: its caption and the column it groups by.
struct flxx {
    QString caption;
    QString column;
};

class Tkh_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tkh_jiben_frm(QWidget* parent = nullptr);

    int EditMode = 0; // 0 add, 1 edit: read by the member editor
    QList<flxx> GroupCaptions;
    QToolButton* RzToolButton4;  // 导出
    QToolBar* RzToolbar2;        // the card operations
    QToolButton* RzToolButton5;  // 充值
    QToolButton* RzToolButton6;  // 挂失
    QToolButton* RzToolButton7;  // 解除挂失
    QToolButton* RzToolButton8;  // 修改密码
    QToolButton* RzToolButton9;  // 转账
    QToolButton* RzToolButton10; // 停用
    QToolButton* RzToolButton11; // 启用
    QToolButton* RzToolButton12; // 换卡
    QToolButton* RzToolButton13; // 退卡
    QPushButton* RzBitBtn3;      // 单独发短信
    QPushButton* RzBitBtn4;      // 群发短信
    QAction* N12;                // 单独发短信
    QAction* N13;                // 群发短信
    QAction* N15;                // 查看积分
    QAction* N18;                // 选中会员积分清零
    QAction* N19;                // 所有会员积分清零
    QPushButton* rzstspn1;       // 导入

    void RefreshMembers(); // every member, no group filter
    void BuildGroupTree();
    // Reads the tree and the list again and makes the member of that code current.
    void Reload(const QString& code) override;

    // 添加会员 of the main window: the list's 添加 (with its rights check) over a
    // list that is never shown.
    static void AddMember(QWidget* parent);

    // Opens the list as the member picker: Enter or a double click hands the
    // member's record, read afresh, to the opener's receiver.
    static int choose(QWidget* parent, const Picker::Request<Picker::TakeRecord>& request);

  public slots:
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void RzToolButton4Click();          // 导出
    void RzToolButton5Click();          // 充值
    void RzToolButton6Click();          // 挂失
    void RzToolButton7Click();          // 解除挂失
    void RzToolButton8Click();          // 修改密码
    void RzToolButton9Click();          // 转账
    void RzToolButton10Click();         // 停用
    void RzToolButton11Click();         // 启用
    void RzToolButton12Click();         // 换卡
    void RzToolButton13Click();         // 退卡
    void rzstspn1Click();               // 导入
    void RzBitBtn3Click();              // 单独发短信
    void RzBitBtn4Click();              // 群发短信
    void N4Click() override;            // 修改显示列
    void N15Click();
    void N18Click();
    void N19Click();
    void RzTreeView1Click(QTreeWidgetItem* item);

  protected:
    QString RightRefusal() const override;

  private:
    // The current member read afresh; false when the list has none.
    bool currentMember(QSqlRecord& member);
    void stateOperation(int op);
    // Runs a card operation; a refusal found inside it or a failure is shown.
    void runCardOperation(const QString& code, const std::function<QString()>& work);
    // 充值 and 退卡: the window of the member's kind, opened on the member's code.
    using CardWindow = std::function<int(QWidget* parent, const QString& member)>;
    void openCardWindow(const CardWindow& valueWindow, const CardWindow& countWindow,
                        const QString& noCardText);
};
extern Tkh_jiben_frm* kh_jiben_frm;
