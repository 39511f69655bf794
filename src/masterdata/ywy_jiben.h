#pragma once
// The staff list with its department tree; also the staff chooser of the
// member and supplier editors.

#include "core/ui/b_jiben.h"
#include "masterdata/staff.h"

class QToolButton;
class QTreeWidgetItem;

class Tywy_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tywy_jiben_frm(QWidget* parent = nullptr);

    QString GroupCaptions;      // caption of the tree's root
    int EditMode = 0;           // 0 add, 1 edit: read by the editor
    QToolButton* RzToolButton4; // 单独发短信
    QToolButton* RzToolButton5; // 群发短信
    QAction* N5;                // 单独发短信
    QAction* N6;                // 群发短信

    // Opens the list as the staff chooser of the member and supplier editors:
    // Enter or a double click hands the staff member to the opener's receiver.
    static int choose(QWidget* parent, const Picker::Request<Picker::Take>& request);

    void BuildGroupTree();
    // Reads the tree and the list again and makes the staff member of that code current.
    void Reload(const QString& code) override;

  public slots:
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void N4Click() override;            // 修改显示列
    void RzTreeView1Click(QTreeWidgetItem* item);
    void SendOneClick();
    void SendAllClick();

  protected:
    std::optional<References::Kind> ChoiceKind() const override { return References::Kind::Staff; }
};
extern Tywy_jiben_frm* ywy_jiben_frm;
