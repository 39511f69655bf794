/*
 * Shows the rights catalogue as a check tree, with folders at the top level and rights under them,
 * and ticks the rights one login holds. Saving writes only the ticks changed since they were read.
 * The window takes its login from the logins list's selection when it is built, loads the tree
 * recursively from parent id 0, and ticks the login's grants when shown. Adding or editing in the
 * two dialogs rebuilds the tree through ReloadTree, which keeps the ticks already shown; deleting
 * removes the node. m_read is the base Logins::assign compares against and is replaced only after
 * a successful save. Both dialogs share TRightEdit's fields, where the parent folder's id sits in
 * the pid edit's tool tip.
 */
#include "core/ui/permission.h"

#include "core/data/dm.h"
#include "core/data/logins.h"
#include "core/ui/logpass.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

Tpermission_frm* permission_frm = nullptr;
Tpermission_add_frm* permission_add_frm = nullptr;
Tpermission_modf_frm* permission_modf_frm = nullptr;
static Windows::Register<Tpermission_frm> reg("permission_frm", permission_frm);
static Windows::Register<Tpermission_add_frm> regAdd("permission_add_frm", permission_add_frm);
static Windows::Register<Tpermission_modf_frm> regModf("permission_modf_frm", permission_modf_frm);

using LoginTree::guarded;

namespace {
// The parent name shown for a row whose pid is 0, that is, for a top-level folder.
const char* const TopFolderText = "一级父节点";

// Counts the node and its ancestors: a top-level folder gives 1 and a right under it gives 2.
int nodeDepth(const QTreeWidgetItem* node) {
    int d = 0;
    for (; node; node = node->parent())
        ++d;
    return d;
}
} // namespace

Tpermission_frm::Tpermission_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("permission_frm");
    setWindowTitle("权限");
    RzCheckTree1 = NamedTree(this, "RzCheckTree1");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "确定");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "取消");
    PopupMenu1 = LoginTree::popupMenu(this, RzCheckTree1);
    N1 = NamedAction(PopupMenu1, "N1", "新建文件夹");
    N2 = NamedAction(PopupMenu1, "N2", "新建项目");
    N3 = NamedAction(PopupMenu1, "N3", "修改");
    N4 = NamedAction(PopupMenu1, "N4", "删除");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzCheckTree1, 1);
    layout->addLayout(buttons);
    resize(360, 520);

    connect(RzBitBtn2, &QPushButton::clicked, this, &Tpermission_frm::RzBitBtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &Tpermission_frm::PopupMenu1Popup);
    connect(N1, &QAction::triggered, this, &Tpermission_frm::N1Click);
    connect(N2, &QAction::triggered, this, &Tpermission_frm::N2Click);
    connect(N3, &QAction::triggered, this, &Tpermission_frm::N3Click);
    connect(N4, &QAction::triggered, this, &Tpermission_frm::N4Click);

    // The login is read only here, at construction. It stays 0 when there is no logins window or
    // no selection, and then nothing is ticked and 确定 does nothing.
    if (logpass_frm) LoginId = logpass_frm->SelectedId();
    // A database failure is shown, and the tree keeps whatever nodes loaded before it.
    guarded([&] { LoadRightsTree(0, nullptr); });
    RzCheckTree1->expandAll();
}

void Tpermission_frm::LoadRightsTree(int pid, QTreeWidgetItem* parent) {
    for (const Logins::Right& r : Logins::children(pid)) {
        QTreeWidgetItem* node = LoginTree::addNode(RzCheckTree1, parent, r.id, r.name);
        // A folder's tick follows its rights, and ticking it ticks them all.
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable |
                       (parent ? Qt::NoItemFlags : Qt::ItemIsAutoTristate));
        node->setCheckState(0, Qt::Unchecked);
        // Top-level rows get a folder icon, and every row below them gets a file icon.
        node->setIcon(0, style()->standardIcon(parent ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
        // Descends into each row's children; the data decides the depth, though N2 only adds one
        // level under a folder.
        LoadRightsTree(r.id, node);
    }
}

// Only children of top-level nodes are collected, so folder ticks and any deeper nodes are never
// read or saved.
QList<QTreeWidgetItem*> Tpermission_frm::Rights() const {
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < RzCheckTree1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* folder = RzCheckTree1->topLevelItem(i);
        for (int j = 0; j < folder->childCount(); ++j)
            out << folder->child(j);
    }
    return out;
}

// Every collected right appears, with unticked ones as false, so assign can compare each right
// against m_read.
Logins::Grants Tpermission_frm::Ticked() const {
    Logins::Grants out;
    for (QTreeWidgetItem* node : Rights())
        out.insert(LoginTree::nodeId(node), node->checkState(0) == Qt::Checked);
    return out;
}

// Asks only for the ids in the tree. Ids missing from the answer read as false through value().
// Setting the children's states lets the tristate folders follow them.
void Tpermission_frm::TickGrantedRights() {
    guarded([&] {
        QList<int> ids;
        for (QTreeWidgetItem* node : Rights())
            ids << LoginTree::nodeId(node);
        m_read = Logins::grants(LoginId, ids);
        for (QTreeWidgetItem* node : Rights())
            node->setCheckState(0, m_read.value(LoginTree::nodeId(node)) ? Qt::Checked : Qt::Unchecked);
    });
}

void Tpermission_frm::FormShow() {
    if (LoginId != 0) TickGrantedRights();
}

void Tpermission_frm::ReloadTree() {
    // Taken before clear(), because clear() deletes the items these values are read from.
    const Logins::Grants shown = Ticked();
    const Logins::Grants read = m_read;
    RzCheckTree1->clear();
    guarded([&] { LoadRightsTree(0, nullptr); });
    RzCheckTree1->expandAll();
    if (LoginId == 0) return;
    // Rights new to the tree show what the login holds now; the others keep
    // their ticks and what was read of them.
    TickGrantedRights();
    // Example: right 7 is read unticked and the user ticks it, then adds a folder. After the
    // reload, right 7 is ticked again and m_read[7] is false again, so 确定 still grants it.
    for (QTreeWidgetItem* node : Rights()) {
        const int id = LoginTree::nodeId(node);
        const auto it = shown.constFind(id);
        if (it == shown.constEnd()) continue;
        node->setCheckState(0, *it ? Qt::Checked : Qt::Unchecked);
        m_read.insert(id, read.value(id));
    }
}

void Tpermission_frm::RzBitBtn2Click() {
    if (LoginId == 0) return;
    const Logins::Grants ticked = Ticked();
    try {
        // The message on failure is generic, not the database's reason. m_read stays as read, so a
        // retry writes the same toggles again.
        Logins::assign(LoginId, m_read, ticked);
    } catch (const DbError&) {
        Prompt::message("分配权限失败");
        return;
    }
    m_read = ticked;
    Prompt::message("权限分配成功");
}

void Tpermission_frm::PopupMenu1Popup() {
    // 新建文件夹 stays enabled with nothing selected; the other items need a current node.
    const bool selected = RzCheckTree1->currentItem() != nullptr;
    N2->setEnabled(selected);
    N3->setEnabled(selected);
    N4->setEnabled(selected);
}

void Tpermission_frm::N1Click() {
    // No parent folder is set, so the dialog adds under whatever folder it holds; a newly built
    // one holds the top level. The tree is reloaded whatever the dialog returns.
    Windows::showModal(permission_add_frm, this);
    ReloadTree();
}

void Tpermission_frm::N2Click() {
    QTreeWidgetItem* node = RzCheckTree1->currentItem();
    if (!node) return;
    // A right cannot hold rights: only a top-level folder takes a new item.
    if (nodeDepth(node) > 1) {
        Prompt::message("不能在创建下层节点");
        return;
    }
    const int id = LoginTree::nodeId(node);
    const QString name = node->text(0);
    // The id and name are copied into the setup, which gives the dialog this folder as the new
    // row's parent.
    Windows::showModal(permission_add_frm, this,
                       std::function<void(Tpermission_add_frm*)>(
                           [id, name](Tpermission_add_frm* w) { w->SetParentFolder(id, name); }));
    ReloadTree();
}

void Tpermission_frm::N3Click() {
    QTreeWidgetItem* node = RzCheckTree1->currentItem();
    if (!node) return;
    const int id = LoginTree::nodeId(node);
    // The tree is reloaded after the dialog whatever its result, so a rename or move shows at
    // once.
    Windows::showModal(
        permission_modf_frm, this,
        std::function<void(Tpermission_modf_frm*)>([id](Tpermission_modf_frm* w) { w->LoadRight(id); }));
    ReloadTree();
}

void Tpermission_frm::N4Click() {
    QTreeWidgetItem* node = RzCheckTree1->currentItem();
    if (!node) return;
    const int id = LoginTree::nodeId(node);
    // A folder is removed only when Logins::removeFolder reports it done. A false result leaves it
    // and asks for its rights to be deleted first.
    if (nodeDepth(node) == 1) {
        bool removed = false;
        if (!guarded([&] { removed = Logins::removeFolder(id); })) return;
        if (!removed) {
            Prompt::message("需要先删除节点");
            return;
        }
    } else {
        if (!Prompt::confirm("连带删除登陆权限表里相关内容。")) return;
        if (!guarded([&] { Logins::removeRight(id); })) return;
    }
    // Gone from the tree at once, so that 确定 cannot grant what no longer exists.
    delete node;
}

TRightEdit::TRightEdit(QWidget* parent) : Tb_caozuo_frm(parent) {
    pid = AddEdit(TabSheet1, "pid", "父节点：");
    pname = AddEdit(TabSheet1, "pname", "名称：");
    pass = AddEdit(TabSheet1, "pass", "权限：");
    beizhu = AddEdit(TabSheet1, "beizhu", "备注：");
    // The parent folder is set by the context or by the folder list, never typed. Each other field
    // takes at most 50 characters.
    pid->setReadOnly(true);
    for (QLineEdit* e : {pname, pass, beizhu})
        e->setMaxLength(50);
    SetParentFolder(0, TopFolderText);
    resize(360, 220);
}

void TRightEdit::SetParentFolder(int id, const QString& name) {
    // The folder name is the text and its id the tool tip, where Right reads it back.
    Picker::setChoice(pid, name, QString::number(id));
}

Logins::Right TRightEdit::Right(int id) const {
    // The parent is the tool tip as a number; "0" or an empty hint gives 0, the top level.
    return {id, Picker::code(pid).toInt(), pname->text(), pass->text(), beizhu->text()};
}

bool TRightEdit::NameGiven() {
    // A name of blanks only counts as empty.
    if (!pname->text().trimmed().isEmpty()) return true;
    Prompt::message("请输入名称");
    pname->setFocus();
    return false;
}

Tpermission_add_frm::Tpermission_add_frm(QWidget* parent) : TRightEdit(parent) {
    setObjectName("permission_add_frm");
    setWindowTitle("权限增加（自用）");
}

void Tpermission_add_frm::RzBitBtn1Click() {
    if (!NameGiven()) return;
    // Passes id 0; the dialog gives no row id of its own.
    const Logins::Right r = Right(0);
    if (!guarded([&] { Logins::addRight(r); })) return;
    Prompt::message("添加成功");
    accept();
}

Tpermission_modf_frm::Tpermission_modf_frm(QWidget* parent) : TRightEdit(parent) {
    setObjectName("permission_modf_frm");
    setWindowTitle("权限修改（自用）");
    RzComboBox1 = new QComboBox;
    AddRow(TabSheet1, "RzComboBox1", "移到文件夹：", RzComboBox1);
    // The folder list is filled once, at construction, from the top-level rows.
    guarded([&] {
        for (const Logins::Right& folder : Logins::children(0))
            RzComboBox1->addItem(folder.name, folder.id);
    });
    // Nothing is selected until ShowRecord finds the parent. activated fires only on a user's
    // choice, so setting the index there does not call RzComboBox1Change.
    RzComboBox1->setCurrentIndex(-1);
    connect(RzComboBox1, &QComboBox::activated, this, &Tpermission_modf_frm::RzComboBox1Change);
}

void Tpermission_modf_frm::LoadRight(int id) {
    guarded([&] {
        const QSqlRecord r = Logins::rightRecord(id);
        // With no row, m_id and the fields stay as they were; an m_id of 0 makes 确定 do nothing.
        if (r.isEmpty()) return;
        m_id = id;
        LoadRecord(r);
    });
}

void Tpermission_modf_frm::ShowRecord(const QSqlRecord& r) {
    pname->setText(r.value("name").toString());
    // The right's code is kept in the column "compass".
    pass->setText(r.value("compass").toString());
    beizhu->setText(r.value("beizhu").toString());
    const int folderId = r.value("pid").toInt();
    if (folderId == 0) {
        SetParentFolder(0, TopFolderText);
        return;
    }
    // A parent row that is gone keeps its id with an empty name. findData gives -1 for a folder
    // not in the list, which leaves the list unselected.
    const std::optional<Logins::Right> folder = Logins::readRight(folderId);
    SetParentFolder(folderId, folder ? folder->name : QString());
    RzComboBox1->setCurrentIndex(RzComboBox1->findData(folderId));
}

void Tpermission_modf_frm::RzComboBox1Change(int index) {
    // A folder stays a folder.
    if (Picker::code(pid) == "0" || index < 0) return;
    SetParentFolder(RzComboBox1->itemData(index).toInt(), RzComboBox1->itemText(index));
}

void Tpermission_modf_frm::RzBitBtn1Click() {
    // The name is checked only when it differs from the value read, so an unchanged name is not
    // refused.
    if (m_id == 0 || (Read.changes("name", pname->text()) && !NameGiven())) return;
    const Logins::Right r = Right(m_id);
    // The dialog closes only when SaveRecord reports the update done.
    if (SaveRecord([&] { Logins::updateRight(r, Read); })) accept();
}

RecordEdit::Values Tpermission_modf_frm::FieldValues() const {
    return Logins::values(Right(m_id));
}
