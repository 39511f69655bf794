#pragma once
// Users and rights: the list of logins "权限管理" and its dialogs to add and
// edit a login. The rights of a login are ticked in Tpermission_frm.

#include "core/data/dberror.h"
#include "core/ui/b_caozuo.h"
#include "core/ui/prompt.h"
#include "core/ui/workwindow.h"

#include <functional>

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// What both tree windows share: a node carries its row's id as text, and the
// tree's pop-up menu opens on a right click, its items set as it opens.
namespace LoginTree {
QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, int id, const QString& text);
int nodeId(const QTreeWidgetItem* node); // 0 for none
QMenu* popupMenu(QWidget* window, QTreeWidget* tree);

// Runs a database step of a handler; a failure is shown, and false returned.
template <class F> bool guarded(F step) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        Prompt::error(e.reason());
        return false;
    }
}
} // namespace LoginTree

class Tlogpass_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tlogpass_frm(QWidget* parent = nullptr);

    QTreeWidget* RzTreeView1;
    QPushButton* RzBitBtn2; // 分配权限
    QPushButton* RzBitBtn1; // 增加用户
    QPushButton* RzButton1; // 退出
    QMenu* PopupMenu1;
    QAction* N1; // 删除
    QAction* N2; // 修改
    QLabel* RzStatusPane1;

    // The id of the selected login, 0 when none is selected.
    int SelectedId() const;

  public slots:
    void LoadLogins();
    void RzTreeView1Click();
    void PopupMenu1Popup();
    void N1Click();
    void N2Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
};

// The four fields of a login; the staff member is chosen in the staff picker.
class TLoginEdit : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit TLoginEdit(QWidget* parent = nullptr);

    QLineEdit* pname;
    QLineEdit* pass;
    QLineEdit* beizhu;
    QLineEdit* ywybh; // the staff name; its hint holds the staff code

  protected:
    // A clear message and false when the name is empty or held by another login.
    bool NameAccepted(int ownId);
    // The staff member chosen, read inside the save: one deleted meanwhile is refused by name.
    std::function<void()> StaffRefers() const;
};

class Tlogpass_add_frm : public TLoginEdit {
    Q_OBJECT
  public:
    explicit Tlogpass_add_frm(QWidget* parent = nullptr);
  public slots:
    void RzBitBtn1Click() override;
};

class Tlogpass_modf_frm : public TLoginEdit {
    Q_OBJECT
  public:
    explicit Tlogpass_modf_frm(QWidget* parent = nullptr);
    // Shows the login; its password edit stays empty (empty keeps the password).
    void LoadLogin(int id);
  public slots:
    void RzBitBtn1Click() override;

  protected:
    void ShowRecord(const QSqlRecord& r) override;
    RecordEdit::Values FieldValues() const override;

  private:
    int m_id = 0;
};

extern Tlogpass_frm* logpass_frm;
extern Tlogpass_add_frm* logpass_add_frm;
extern Tlogpass_modf_frm* logpass_modf_frm;
