/*
 * Shows the members in a grid beside a tree that groups them by card alias (kehulx), card kind
 * (shuihao) and card state (kehuly), and hosts the commands on the current member. Each command
 * that needs a member first reads it afresh through currentMember, so a member deleted since the
 * grid was filled is caught. The card commands ask Members for a refusal, collect input from a
 * dialog that exists only in an inner scope, then run the change through runCardOperation, which
 * shows any refusal or failure and reloads. Reload rebuilds the tree before the grid, and choose
 * reuses the same list as the member picker.
 */
#include "members/kh_jiben.h"

#include "core/data/captions.h"
#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/smswindow.h"
#include "core/ui/windows.h"
#include "members/back_card.h"
#include "members/back_cardn.h"
#include "members/card_operate.h"
#include "members/card_state.h"
#include "members/cardpassword.h"
#include "members/changecardno.h"
#include "members/hychongzhi.h"
#include "members/khcz_caozuo.h"
#include "members/member.h"
#include "members/ncountchongzhi.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The member editor reads EditMode and the grid's current bianhao through this global, and
// AddMember and choose point it at the list they create.
Tkh_jiben_frm* kh_jiben_frm = nullptr;
static Windows::Register<Tkh_jiben_frm> reg("kh_jiben_frm", kh_jiben_frm);

namespace {
// The members with the adviser's name, in the order they were added.
QString membersSql(const QString& where = {}) {
    // The adviser's name is looked up by the code in khinfo.jbywyxm and returned as ywyxm. where
    // must be empty or start with a space, as " where coalesce(kehuly, '') = ?" does, because it
    // is pasted between the table name and the order clause.
    return "select khinfo.*, " + CodeNames::name("yewuyuan", "mingcheng", "khinfo.jbywyxm") +
           " as ywyxm from khinfo" + where + " order by khinfo.id";
}
// The item data role under which each tree root keeps the khinfo column its children group by.
const int ColumnRole = Qt::UserRole;
// Null and "" are the same group.
QString grouped(const QString& column) {
    // Used both for the distinct values in BuildGroupTree and for the filter in RzTreeView1Click.
    // A child with an empty caption therefore matches rows whose column is Null as well as ''.
    return QString("coalesce(%1, '')").arg(column);
}
} // namespace

Tkh_jiben_frm::Tkh_jiben_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("kh_jiben_frm");
    setWindowTitle("会员信息");
    RzToolButton4 = AddToolButton("RzToolButton4", "导出");
    // The card operations get a row of their own, so every command stays in sight.
    RzToolbar2 = new QToolBar(this);
    RzToolbar2->setObjectName("RzToolbar2");
    // Index 1 puts the card row directly under the first item of the base window's layout. The
    // static_cast holds only if that layout is a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, RzToolbar2);
    auto cardTool = [this](const char* name, const QString& text) {
        return AddToolButton(RzToolbar2, name, text);
    };
    RzToolButton5 = cardTool("RzToolButton5", "充值");
    RzToolButton13 = cardTool("RzToolButton13", "退卡");
    RzToolButton6 = cardTool("RzToolButton6", "挂失");
    RzToolButton7 = cardTool("RzToolButton7", "解除挂失");
    RzToolButton8 = cardTool("RzToolButton8", "修改密码");
    RzToolButton9 = cardTool("RzToolButton9", "转账");
    RzToolButton10 = cardTool("RzToolButton10", "停用");
    RzToolButton11 = cardTool("RzToolButton11", "启用");
    RzToolButton12 = cardTool("RzToolButton12", "换卡");
    // The foot: the SMS commands and the import pane.
    auto* foot = new QHBoxLayout;
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "单独发短信");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "群发短信");
    foot->addWidget(RzBitBtn3);
    foot->addWidget(RzBitBtn4);
    // The status pane that opens the member import.
    rzstspn1 = NamedButton(this, "rzstspn1", "导入");
    rzstspn1->setFlat(true);
    // Importing adds members, so the pane goes through ChangingCommand like the other commands
    // that change data, not through a plain connect.
    ChangingCommand(rzstspn1, [this] { rzstspn1Click(); });
    foot->addWidget(rzstspn1);
    foot->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(foot);
    N12 = NamedAction(PopupMenu1, "N12", "单独发短信");
    N13 = NamedAction(PopupMenu1, "N13", "群发短信");
    N15 = NamedAction(PopupMenu1, "N15", "查看积分");
    N18 = NamedAction(PopupMenu1, "N18", "选中会员积分清零");
    N19 = NamedAction(PopupMenu1, "N19", "所有会员积分清零");

    // Export only reads the grid, so it is a plain connect.
    connect(RzToolButton4, &QToolButton::clicked, this, &Tkh_jiben_frm::RzToolButton4Click);
    // The card operations change the member's data.
    const QList<QPair<QToolButton*, void (Tkh_jiben_frm::*)()>> cardOperations = {
        {RzToolButton5, &Tkh_jiben_frm::RzToolButton5Click},
        {RzToolButton6, &Tkh_jiben_frm::RzToolButton6Click},
        {RzToolButton7, &Tkh_jiben_frm::RzToolButton7Click},
        {RzToolButton8, &Tkh_jiben_frm::RzToolButton8Click},
        {RzToolButton9, &Tkh_jiben_frm::RzToolButton9Click},
        {RzToolButton10, &Tkh_jiben_frm::RzToolButton10Click},
        {RzToolButton11, &Tkh_jiben_frm::RzToolButton11Click},
        {RzToolButton12, &Tkh_jiben_frm::RzToolButton12Click},
        {RzToolButton13, &Tkh_jiben_frm::RzToolButton13Click}};
    // Each pair's member-function pointer is captured by value and called on this, so one loop
    // wires all nine card buttons through ChangingCommand.
    for (const auto& [button, slot] : cardOperations)
        ChangingCommand(button, [this, slot] { (this->*slot)(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tkh_jiben_frm::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &Tkh_jiben_frm::RzBitBtn4Click);
    // The menu entries reuse the foot buttons' SMS slots, so both paths behave the same, including
    // the current-row check of RzBitBtn3Click.
    connect(N12, &QAction::triggered, this, &Tkh_jiben_frm::RzBitBtn3Click);
    connect(N13, &QAction::triggered, this, &Tkh_jiben_frm::RzBitBtn4Click);
    connect(N15, &QAction::triggered, this, &Tkh_jiben_frm::N15Click);
    // Clearing points changes data, so both clearing entries go through ChangingCommand, while
    // viewing points (N15) is a plain connect.
    ChangingCommand(N18, [this] { N18Click(); });
    ChangingCommand(N19, [this] { N19Click(); });
    // Only a mouse click filters the grid. A keyboard move, or the setCurrentItem in
    // BuildGroupTree, does not emit itemClicked.
    connect(RzTreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { RzTreeView1Click(item); });

    // The roots appear in this order, and each pairs a caption read from the sjk captions with the
    // khinfo column it groups by.
    GroupCaptions = {{Captions::read("sjk", "kehulx", "客户类型"), "kehulx"},
                     {Captions::read("sjk", "shuihao", "卡类型"), "shuihao"},
                     {Captions::read("sjk", "kehuly", "卡类型"), "kehuly"}};
    // The grid gets its unfiltered query before its columns are set up. BuildGroupTree runs last,
    // after GroupCaptions is filled.
    RefreshMembers();
    DBGridEh1->setColumns(
        {"bianhao",       "zbianhao",  "mingcheng", "pinyin",   "zhulxr",      "dianhua",      "shouji",
         "youxiang",      "qtlxfs",    "xingbie",   "nianling", "zhengjianlx", "zhengjianhao", "shuihao",
         "kaihuhang",     "yinyangzh", "kehuly",    "kehulx",   "zhuying",     "xuqiu",        "qitams",
         "ywyxm",         "dizhi",     "jdrq",      "yucunje",  "qiankuanje",  "jifen",        "zhuangtai",
         "fongxuleixing", "qq",        "jiesuanje", "jbywyxm"});
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "sjk");
    DBGridEh1->setHiddenByDefault("jbywyxm");
    // yinyangzh and zhulxr hold the card password and its confirmation, which the member editor
    // fills, so the grid shows them masked.
    for (const char* secret : {"yinyangzh", "zhulxr"})
        DBGridEh1->setDisplayMask(secret, "*");
    DBGridEh1->setFooterColor(QColor(0xF4, 0xFF, 0xCA));
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    // The footer counts the names and sums points, stored money, qiankuanje and total spent over
    // the rows the grid holds.
    for (const char* sum : {"jifen", "yucunje", "qiankuanje", "jiesuanje"})
        DBGridEh1->setFooter(sum, DataGrid::FooterKind::Sum);
    for (const char* money : {"yucunje", "jiesuanje"})
        DBGridEh1->setDecimals(money, 2);
    HiddenOnActivate = {"bianhao"};
    BuildGroupTree();
}

// The text shown when a command is refused for lack of rights.
QString Tkh_jiben_frm::RightRefusal() const {
    return "您没有权限";
}

void Tkh_jiben_frm::RefreshMembers() {
    DBGridEh1->setQuery(membersSql());
}

// Starts from an empty tree on each call. It adds one root per GroupCaptions entry, with its
// column under ColumnRole, and one child per distinct grouped value, sorted, with Null and ''
// giving a single '' child. The first root becomes current, but that emits no itemClicked, so the
// grid's query is left as it was.
void Tkh_jiben_frm::BuildGroupTree() {
    RzTreeView1->clear();
    for (const flxx& g : GroupCaptions) {
        auto* root = new QTreeWidgetItem(RzTreeView1, {g.caption});
        root->setData(0, ColumnRole, g.column);
        QSqlQuery q =
            dm->OpenSQL(QString("select distinct %1 from khinfo order by 1").arg(grouped(g.column)));
        while (q.next())
            new QTreeWidgetItem(root, {q.value(0).toString()});
        root->setExpanded(true);
    }
    RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
}

// A root shows all members. A child filters on its parent's column: for example, the child "挂失"
// under the kehuly root runs membersSql(" where coalesce(kehuly, '') = ?") with "挂失" bound.
void Tkh_jiben_frm::RzTreeView1Click(QTreeWidgetItem* item) {
    if (!item) return;
    if (!item->parent()) {
        RefreshMembers();
        return;
    }
    const QString column = item->parent()->data(0, ColumnRole).toString();
    DBGridEh1->setQuery(membersSql(QString(" where %1 = ?").arg(grouped(column))), {item->text(0)});
}

// The tree is rebuilt first, so a group value that is new since the last build, such as a new card
// alias, shows up before the base class reloads the grid on code.
void Tkh_jiben_frm::Reload(const QString& code) {
    BuildGroupTree();
    TB_jiben_frm::Reload(code);
}

// Builds a fresh list into kh_jiben_frm for the life of slot and presses its 添加 button. The main
// window's add therefore takes the same path as the list's own, including EditMode 0 set in
// RzToolButton1Click.
void Tkh_jiben_frm::AddMember(QWidget* parent) {
    Windows::Slot<Tkh_jiben_frm> slot(kh_jiben_frm, new Tkh_jiben_frm(parent));
    // The list's own 添加 command, with the rights check every changing command has.
    kh_jiben_frm->RzToolButton1->click();
}

// Reads the member by the grid's bianhao rather than from the grid row, so the record is what is
// stored now. A member deleted since the grid was filled gives an empty record and false.
bool Tkh_jiben_frm::currentMember(QSqlRecord& member) {
    if (!HasCurrentRow()) return false;
    member = Members::find(DBGridEh1->currentValue("bianhao").toString());
    return !member.isEmpty();
}

// --- editing ----------------------------------------------------------------

void Tkh_jiben_frm::RzToolButton1Click() {
    // Must be set before the editor opens, because the editor's constructor reads EditMode to
    // choose between a blank form and loading the current member.
    EditMode = 0;
    Windows::showModal(khcz_caozuo_frm, this);
}

void Tkh_jiben_frm::RzToolButton3Click() {
    if (!HasCurrentRow()) return;
    // 1 makes the editor load the member at the grid's current row and lock the card kind, card
    // number, level and figures.
    EditMode = 1;
    Windows::showModal(khcz_caozuo_frm, this);
}

void Tkh_jiben_frm::RzToolButton2Click() {
    // A row with an empty bianhao counts as no selection.
    if (!HasCurrentRow() || DBGridEh1->currentValue("bianhao").toString().isEmpty()) {
        Prompt::message("您没有选中记录");
        return;
    }
    DeleteCurrent(Members::deletion());
}

void Tkh_jiben_frm::RzToolButton4Click() {
    GridExport::ask(DBGridEh1);
}

void Tkh_jiben_frm::N4Click() {
    Windows::open("khzd_caozuo_frm", this);
}

// --- card windows of later steps ---------------------------------------------

void Tkh_jiben_frm::openCardWindow(const CardWindow& valueWindow, const CardWindow& countWindow,
                                   const QString& noCardText) {
    QSqlRecord m;
    if (!currentMember(m)) {
        Prompt::message("当前无会员被选择，请您选择相应的会员进行充值");
        return;
    }
    // The kind picks the window. CardKind3, a member without a card, is refused with noCardText;
    // CardKind1 opens valueWindow; any other kind opens countWindow.
    const QString kind = Members::kindOf(m);
    const QString code = m.value("bianhao").toString();
    if (kind == CardKind3) {
        Prompt::message(noCardText);
        return;
    }
    (kind == CardKind1 ? valueWindow : countWindow)(this, code);
    // Reloads on the member's code whatever the window returned, so a top-up or refund done inside
    // it shows at once.
    Reload(code);
}

void Tkh_jiben_frm::RzToolButton5Click() {
    openCardWindow(CardMoneyWindow::OpenerOf(hychongzhi_frm), CardMoneyWindow::OpenerOf(ncountchongzhi_frm),
                   "该客户为无卡客户不能充值");
}

void Tkh_jiben_frm::RzToolButton13Click() {
    openCardWindow(CardMoneyWindow::OpenerOf(back_card_frm), CardMoneyWindow::OpenerOf(back_cardn_frm),
                   "该客户为无卡客户不能退卡");
}

// --- card operations ---------------------------------------------------------

void Tkh_jiben_frm::runCardOperation(const QString& code, const std::function<QString()>& work) {
    // work returns a refusal text, or an empty one on success. A RecordEdit::Refused thrown inside
    // gives its message, and a DbError gives 保存失败. Any other exception leaves without reloading.
    QString refusal;
    try {
        refusal = work();
    } catch (const RecordEdit::Refused& refused) {
        refusal = refused.message();
    } catch (const DbError&) {
        refusal = "保存失败";
    }
    if (!refusal.isEmpty()) Prompt::message(refusal);
    // Reloads even after a refusal or failure, so the list shows what is actually stored.
    Reload(code);
}

// Takes the operation as an int so the four state buttons can pass Members::CardOp values. The
// refusal is checked before the dialog opens, so a member whose kind or state rules the operation
// out never sees the dialog.
void Tkh_jiben_frm::stateOperation(int opIndex) {
    const auto op = Members::CardOp(opIndex);
    QSqlRecord m;
    if (!currentMember(m)) return;
    const QString refusal = Members::stateRefusal(op, Members::kindOf(m), m.value("kehuly").toString());
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    const QString code = m.value("bianhao").toString();
    QDate day;
    QString typed;
    {
        // The dialog exists only inside this block, so the date and password are copied out before
        // it ends. Cancelling returns with nothing changed and no reload.
        Windows::Slot<Tcard_state_frm> slot(card_state_frm, new Tcard_state_frm(this));
        card_state_frm->Preset(Members::dialogTitle(op), m, Members::needsPassword(op), false);
        if (Prompt::exec(card_state_frm) != QDialog::Accepted) return;
        day = card_state_frm->DateTimePicker1->date();
        typed = card_state_frm->edtpassword->text();
    }
    // The lambda captures by reference. That holds because runCardOperation calls it before
    // returning.
    runCardOperation(code, [&] { return Members::changeState(Members::chosen(m), op, day, typed); });
}

void Tkh_jiben_frm::RzToolButton10Click() {
    stateOperation(int(Members::CardOp::Stop));
}

void Tkh_jiben_frm::RzToolButton11Click() {
    stateOperation(int(Members::CardOp::Enable));
}

void Tkh_jiben_frm::RzToolButton6Click() {
    stateOperation(int(Members::CardOp::Lose));
}

void Tkh_jiben_frm::RzToolButton7Click() {
    stateOperation(int(Members::CardOp::Release));
}

void Tkh_jiben_frm::RzToolButton8Click() {
    QSqlRecord m;
    if (!currentMember(m)) return;
    const QString refusal = Members::changePasswordRefusal(Members::kindOf(m));
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    const QString code = m.value("bianhao").toString();
    QDate day;
    QString typed, password;
    {
        Windows::Slot<Tcard_state_frm> slot(card_state_frm, new Tcard_state_frm(this));
        // The same state dialog opened with both flags true. Besides the typed current password,
        // it gives the new one in RzEdit1.
        card_state_frm->Preset("修改密码", m, true, true);
        if (Prompt::exec(card_state_frm) != QDialog::Accepted) return;
        day = card_state_frm->DateTimePicker1->date();
        typed = card_state_frm->edtpassword->text();
        password = card_state_frm->RzEdit1->text();
    }
    runCardOperation(code, [&] { return Members::changePassword(Members::chosen(m), typed, password, day); });
}

void Tkh_jiben_frm::RzToolButton12Click() {
    QSqlRecord m;
    if (!currentMember(m)) return;
    const QString refusal = Members::changeCardRefusal(Members::kindOf(m));
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    QString typed;
    // The stored password must be matched before the change-card dialog opens. The typed text is
    // kept and passed on to Members::changeCard as well.
    if (!TcardPassword_frm::Check(this, m.value("yinyangzh").toString(), "输入密码不对，不能进行换卡",
                                  &typed))
        return;
    const QString code = m.value("bianhao").toString();
    QDate day;
    QString card, password;
    {
        Windows::Slot<Tchangecardno_frm> slot(changecardno_frm, new Tchangecardno_frm(this));
        changecardno_frm->Preset(m);
        if (Prompt::exec(changecardno_frm) != QDialog::Accepted) return;
        day = changecardno_frm->DateTimePicker1->date();
        card = changecardno_frm->edtcardno->text();
        password = changecardno_frm->RzEdit1->text();
    }
    runCardOperation(code,
                     [&] { return Members::changeCard(Members::chosen(m), typed, card, password, day); });
}

void Tkh_jiben_frm::RzToolButton9Click() {
    QSqlRecord m;
    if (!currentMember(m)) return;
    const QString refusal = Members::transferRefusal(Members::kindOf(m));
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    QString typed;
    if (!TcardPassword_frm::Check(this, m.value("yinyangzh").toString(), "输入密码不对，不能转账", &typed))
        return;
    const QString code = m.value("bianhao").toString();
    QDate day;
    QString amount;
    // The target member and the staff member each come from their picker as a code-and-name pair.
    // The amount stays text, so parsing and checking it is left to Members::transfer.
    References::Chosen target, staff;
    {
        Windows::Slot<Tcard_operate_frm> slot(card_operate_frm, new Tcard_operate_frm(this));
        card_operate_frm->Preset(m);
        if (Prompt::exec(card_operate_frm) != QDialog::Accepted) return;
        day = card_operate_frm->DateTimePicker1->date();
        target = {Picker::code(card_operate_frm->tkhmc), card_operate_frm->tkhmc->text()};
        amount = card_operate_frm->RzEdit2->text();
        staff = {Picker::code(card_operate_frm->ywy), card_operate_frm->ywy->text()};
    }
    runCardOperation(
        code, [&] { return Members::transfer(Members::chosen(m), typed, target, amount, staff, day); });
}

// --- SMS and points ----------------------------------------------------------

void Tkh_jiben_frm::RzBitBtn3Click() {
    // Only a current row can be messaged alone; the group message in RzBitBtn4Click needs no
    // current row.
    if (HasCurrentRow()) SmsWindow::sendToCurrent(this, DBGridEh1);
}

void Tkh_jiben_frm::RzBitBtn4Click() {
    SmsWindow::sendToAll(this, DBGridEh1);
}

void Tkh_jiben_frm::N15Click() {
    Windows::open("jf_ck_frm", this);
}

void Tkh_jiben_frm::N18Click() {
    // Nothing is cleared without a current row or without the user's confirmation.
    if (!HasCurrentRow() || !Prompt::confirm("是否确认？", "提示")) return;
    const QString code = DBGridEh1->currentValue("bianhao").toString();
    Members::clearPoints(code);
    Reload(code);
}

void Tkh_jiben_frm::N19Click() {
    if (!Prompt::confirm("是否确认？", "提示")) return;
    Members::clearAllPoints();
    // Shows the full unfiltered list after clearing. The tree is not rebuilt, since points are not
    // one of its grouping columns.
    RefreshMembers();
}

// --- picker ------------------------------------------------------------------

int Tkh_jiben_frm::choose(QWidget* parent, const Picker::Request<Picker::TakeRecord>& request) {
    // take is copied out of request, so the lambda carries its own copy for as long as the open
    // list keeps it.
    const Picker::TakeRecord take = request.take;
    return OpenToChoose<Tkh_jiben_frm>(kh_jiben_frm, parent, request.size, [take](Tkh_jiben_frm* list) {
        QSqlRecord m;
        // The lambda's return is the refusal: empty accepts the choice, and RecordEdit::GoneText
        // keeps the list open. That also happens when the list has no current row, since m then
        // stays empty.
        if (list->currentMember(m) && take) take(m);
        // A member deleted meanwhile is no choice: the list stays open.
        return m.isEmpty() ? RecordEdit::GoneText : QString();
    });
}

void Tkh_jiben_frm::rzstspn1Click() {
    Windows::open("kh_dr_frm", this);
    // The grid is refreshed once Windows::open returns, so imported members appear in the list.
    DBGridEh1->refresh();
}
