/*
 * Lists the logins in a one-level tree whose nodes carry the login id as text under Qt::UserRole,
 * and offers 增加用户, 分配权限 and a right-click menu with 删除 and 修改. Every action that may change the
 * logins reloads the tree afterwards, and the rights button and menu entries are enabled from the
 * current node. TLoginEdit is the shared edit window for adding and changing a login: it builds
 * the four fields, checks the name, and makes the staff reference check passed to Logins.
 * Tlogpass_add_frm saves through Logins::add; Tlogpass_modf_frm loads a record by id and saves
 * through Logins::update with the record it read. Database calls are wrapped in guarded.
 */
#include "core/ui/logpass.h"

#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/data/logins.h"
#include "core/rules/references.h"
#include "core/ui/permission.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tlogpass_frm* logpass_frm = nullptr;
Tlogpass_add_frm* logpass_add_frm = nullptr;
Tlogpass_modf_frm* logpass_modf_frm = nullptr;
static Windows::Register<Tlogpass_frm> reg("logpass_frm", logpass_frm);
static Windows::Register<Tlogpass_add_frm> regAdd("logpass_add_frm", logpass_add_frm);
static Windows::Register<Tlogpass_modf_frm> regModf("logpass_modf_frm", logpass_modf_frm);

// The login that can never be given grant rows here, and so keeps every right.
static const int FirstLoginId = 2;

QTreeWidgetItem* LoginTree::addNode(QTreeWidget* tree, QTreeWidgetItem* parent, int id, const QString& text) {
    // A null parent makes a top-level node.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    // Stored as text; nodeId turns it back, giving 0 for no node or a value that is no number.
    node->setData(0, Qt::UserRole, QString::number(id));
    return node;
}

int LoginTree::nodeId(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString().toInt() : 0;
}

QMenu* LoginTree::popupMenu(QWidget* window, QTreeWidget* tree) {
    auto* menu = new QMenu(window);
    menu->setObjectName("PopupMenu1");
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point is in viewport coordinates, so it is mapped from the viewport before popping
    // up.
    QObject::connect(tree, &QWidget::customContextMenuRequested, menu,
                     [tree, menu](const QPoint& p) { menu->popup(tree->viewport()->mapToGlobal(p)); });
    return menu;
}

using LoginTree::guarded;

Tlogpass_frm::Tlogpass_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("logpass_frm");
    setWindowTitle("权限管理");
    RzTreeView1 = NamedTree(this, "RzTreeView1");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "分配权限");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "增加用户");
    RzButton1 = NamedButton(this, "RzButton1", "退出");
    RzStatusPane1 = new QLabel("选择客户，点右键有更多的操作", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane1->setFrameShape(QFrame::StyledPanel);
    PopupMenu1 = LoginTree::popupMenu(this, RzTreeView1);
    N1 = NamedAction(PopupMenu1, "N1", "删除");
    N2 = NamedAction(PopupMenu1, "N2", "修改");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(RzButton1);
    auto* body = new QHBoxLayout;
    body->addWidget(RzTreeView1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(RzStatusPane1);
    resize(420, 360);

    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &Tlogpass_frm::RzTreeView1Click);
    // Both signals: a click on the node already current fires no currentItemChanged, and keyboard
    // moves fire no itemClicked.
    connect(RzTreeView1, &QTreeWidget::currentItemChanged, this, &Tlogpass_frm::RzTreeView1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &Tlogpass_frm::PopupMenu1Popup);
    connect(N1, &QAction::triggered, this, &Tlogpass_frm::N1Click);
    connect(N2, &QAction::triggered, this, &Tlogpass_frm::N2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tlogpass_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tlogpass_frm::RzBitBtn2Click);
    connect(RzButton1, &QPushButton::clicked, this, &QDialog::reject);

    LoadLogins();
}

int Tlogpass_frm::SelectedId() const {
    return LoginTree::nodeId(RzTreeView1->currentItem());
}

void Tlogpass_frm::LoadLogins() {
    // The blocker keeps clear and refill from calling RzTreeView1Click, which is why the rights
    // button is disabled explicitly below even though a node ends up current.
    const QSignalBlocker quiet(RzTreeView1);
    RzTreeView1->clear();
    guarded([&] {
        for (const Logins::Login& l : Logins::all())
            LoginTree::addNode(RzTreeView1, nullptr, l.id, l.name);
    });
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
    RzBitBtn2->setEnabled(false);
}

void Tlogpass_frm::RzTreeView1Click() {
    const int id = SelectedId();
    // No rights can be given with no login chosen or for FirstLoginId.
    RzBitBtn2->setEnabled(id != 0 && id != FirstLoginId);
}

void Tlogpass_frm::PopupMenu1Popup() {
    const int id = SelectedId();
    bool protectedLogin = false;
    // A login that cannot be read is taken as a default-built Login; one whose qx is "a" cannot be
    // deleted.
    if (id != 0) guarded([&] { protectedLogin = Logins::read(id).value_or(Logins::Login{}).qx == "a"; });
    N1->setEnabled(id != 0 && !protectedLogin);
    N2->setEnabled(id != 0);
}

void Tlogpass_frm::N1Click() {
    const int id = SelectedId();
    if (id == 0) return;
    // Deleted without asking; the tree reloads whether or not the removal went through.
    guarded([&] { Logins::remove(id); });
    LoadLogins();
}

void Tlogpass_frm::N2Click() {
    const int id = SelectedId();
    if (id == 0) return;
    const QTreeWidgetItem* node = RzTreeView1->currentItem();
    // The row is kept before the reload so the same place can be chosen again; const_cast only
    // because indexOfTopLevelItem takes a non-const node.
    const int row = RzTreeView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
    Windows::showModal(
        logpass_modf_frm, this,
        std::function<void(Tlogpass_modf_frm*)>([id](Tlogpass_modf_frm* w) { w->LoadLogin(id); }));
    LoadLogins();
    // The same place as before, now with the edited login.
    if (row >= 0 && row < RzTreeView1->topLevelItemCount()) {
        RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(row));
        // Called by hand: if the row is 0, setCurrentItem changes nothing after the reload and
        // fires no signal.
        RzTreeView1Click();
    }
}

void Tlogpass_frm::RzBitBtn1Click() {
    Windows::showModal(logpass_add_frm, this);
    LoadLogins();
}

void Tlogpass_frm::RzBitBtn2Click() {
    // The same rule as the button's enabling, checked again at the click.
    if (SelectedId() == 0 || SelectedId() == FirstLoginId) return;
    Windows::showModal(permission_frm, this);
}

TLoginEdit::TLoginEdit(QWidget* parent) : Tb_caozuo_frm(parent) {
    pname = AddEdit(TabSheet1, "pname", "用户名：");
    pass = AddEdit(TabSheet1, "pass", "密码：");
    beizhu = AddEdit(TabSheet1, "beizhu", "备注：");
    ywybh = AddEdit(TabSheet1, "ywybh", "关联业务员：");
    pname->setMaxLength(50);
    beizhu->setMaxLength(50);
    pass->setEchoMode(QLineEdit::Password);
    // Read-only, so the staff can only be set through the picker that a click opens.
    ywybh->setReadOnly(true);
    ywybh->setPlaceholderText("点击选择业务员");
    Picker::openOnClick(ywybh, [this] { Picker::open(Picker::Staff, this, Picker::into(ywybh)); });
    resize(360, 220);
}

bool TLoginEdit::NameAccepted(int ownId) {
    // A name of only spaces is refused, though the name is saved as typed, untrimmed.
    if (pname->text().trimmed().isEmpty()) {
        Prompt::message("请输入用户名");
        pname->setFocus();
        return false;
    }
    // Starts true so that a failed lookup also refuses; ownId keeps a login's own name from
    // counting as taken, and 0 stands for a new login.
    bool taken = true;
    if (!guarded([&] { taken = Logins::nameTaken(pname->text(), ownId); })) return false;
    if (taken) {
        Prompt::message("登陆账号不能重复");
        pname->setFocus();
        return false;
    }
    return true;
}

Logins::Refers TLoginEdit::StaffRefers() const {
    const References::Chosen staff(Picker::code(ywybh), ywybh->text());
    // The choice is copied now, so the check runs later against what was chosen at this moment.
    return [staff] { References::require({{References::Kind::Staff, staff}}); };
}

Tlogpass_add_frm::Tlogpass_add_frm(QWidget* parent) : TLoginEdit(parent) {
    setObjectName("logpass_add_frm");
    setWindowTitle("添加登陆用户");
}

void Tlogpass_add_frm::RzBitBtn1Click() {
    // A new login has no id of its own to exclude.
    if (!NameAccepted(0)) return;
    // A failed save leaves the dialog open with what was typed.
    if (!SaveRecord([&] {
            Logins::add(pname->text(), pass->text(), beizhu->text(), Picker::code(ywybh), StaffRefers());
        }))
        return;
    Prompt::message("添加成功");
    accept();
}

Tlogpass_modf_frm::Tlogpass_modf_frm(QWidget* parent) : TLoginEdit(parent) {
    setObjectName("logpass_modf_frm");
    setWindowTitle("修改登陆用户");
    pass->setPlaceholderText("不填则不修改密码");
}

void Tlogpass_modf_frm::LoadLogin(int id) {
    guarded([&] {
        const QSqlRecord r = Logins::record(id);
        // An empty record leaves m_id unset, so 确定 then does nothing.
        if (r.isEmpty()) return;
        m_id = id;
        LoadRecord(r);
    });
}

void Tlogpass_modf_frm::ShowRecord(const QSqlRecord& r) {
    pname->setText(r.value("name").toString());
    beizhu->setText(r.value("memo").toString());
    // Cleared first so an earlier login's staff does not stay; a staff code whose name is not
    // found leaves the field empty.
    Picker::clear(ywybh);
    const QString staffCode = r.value("ywybianhao").toString();
    if (!staffCode.isEmpty()) {
        const QString staff = CodeNames::of("yewuyuan", staffCode);
        if (!staff.isEmpty()) Picker::setChoice(ywybh, staff, staffCode);
    }
}

RecordEdit::Values Tlogpass_modf_frm::FieldValues() const {
    return Logins::values(pname->text(), pass->text(), beizhu->text(), Picker::code(ywybh));
}

void Tlogpass_modf_frm::RzBitBtn1Click() {
    if (m_id == 0) return;
    // The name is tested when it is changed here: logins of an older database may share one.
    if (Read.changes("name", pname->text()) && !NameAccepted(m_id)) return;
    if (!SaveRecord([&] {
            // Read, the record loaded earlier, goes with the new values.
            Logins::update(m_id, Read, pname->text(), pass->text(), beizhu->text(), Picker::code(ywybh),
                           StaffRefers());
        }))
        return;
    Prompt::message("修改成功");
    accept();
}
