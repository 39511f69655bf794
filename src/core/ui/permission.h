#pragma once
// The rights of one login, ticked in the catalogue's tree "权限", and the two
// dialogs that edit the catalogue itself (folders and the rights under them).

#include "core/data/logins.h"
#include "core/ui/b_caozuo.h"
#include "core/ui/workwindow.h"

class QComboBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class Tpermission_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tpermission_frm(QWidget* parent = nullptr);

    QTreeWidget* RzCheckTree1;
    QPushButton* RzBitBtn2; // 确定
    QPushButton* RzBitBtn1; // 取消
    QMenu* PopupMenu1;
    QAction* N1; // 新建文件夹
    QAction* N2; // 新建项目
    QAction* N3; // 修改
    QAction* N4; // 删除

    int LoginId = 0; // the login whose rights are ticked

    // Adds the rows under `pid` below `parent` (the tree itself for 0), and theirs.
    void LoadRightsTree(int pid, QTreeWidgetItem* parent);
    // Ticks every right the login holds: all but those its rows refuse.
    void TickGrantedRights();

  public slots:
    void FormShow() override;
    void RzBitBtn2Click();
    void PopupMenu1Popup();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();

  private:
    // Builds the tree again after a catalogue change, keeping the ticks shown.
    void ReloadTree();
    QList<QTreeWidgetItem*> Rights() const; // the second-level nodes, in tree order
    Logins::Grants Ticked() const;          // right id -> ticked
    // The grants as ticked when read: 确定 writes only the rights toggled since.
    Logins::Grants m_read;
};

// The catalogue row's fields: parent folder (shown, not typed), name, code, note.
class TRightEdit : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit TRightEdit(QWidget* parent = nullptr);

    QLineEdit* pid; // the folder's name; its hint holds the folder's id ("0": a folder itself)
    QLineEdit* pname;
    QLineEdit* pass; // the right's code
    QLineEdit* beizhu;

    void SetParentFolder(int id, const QString& name);

  protected:
    bool NameGiven();
    // The catalogue row the fields give, as row `id`.
    Logins::Right Right(int id) const;
};

class Tpermission_add_frm : public TRightEdit {
    Q_OBJECT
  public:
    explicit Tpermission_add_frm(QWidget* parent = nullptr);
  public slots:
    void RzBitBtn1Click() override;
};

class Tpermission_modf_frm : public TRightEdit {
    Q_OBJECT
  public:
    explicit Tpermission_modf_frm(QWidget* parent = nullptr);
    QComboBox* RzComboBox1; // the first-level folders

    void LoadRight(int id);
  public slots:
    void RzComboBox1Change(int index);
    void RzBitBtn1Click() override;

  protected:
    void ShowRecord(const QSqlRecord& r) override;
    RecordEdit::Values FieldValues() const override;

  private:
    int m_id = 0;
};

extern Tpermission_frm* permission_frm;
extern Tpermission_add_frm* permission_add_frm;
extern Tpermission_modf_frm* permission_modf_frm;
