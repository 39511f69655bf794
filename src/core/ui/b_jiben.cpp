/*
 * Builds the shared master-data list window and carries out its list logic: a toolbar of editing
 * and search controls, a splitter with a tree tab and the data grid, and the grid's pop-up menu.
 * Commands that change data are registered through ChangingCommand, which records them so that
 * HideRefusedCommands can hide them at show time and MayChange can re-check the right on every
 * click. A list opened by ChooseFor hands its current row to the stored receiver on activation,
 * closing only when the receiver returns no refusal. DeleteCurrent combines the pre-check, the
 * confirmation, RemoveRow and a reload that keeps the row position.
 */
#include "core/ui/b_jiben.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Creates a text-only tool button on `bar`; with `before` it is inserted ahead of that action
// instead of appended, which lets heirs' buttons land between the editing buttons and the search
// box.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, QAction* before = nullptr) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (before)
        bar->insertWidget(before, b);
    else
        bar->addWidget(b);
    return b;
}

} // namespace

TB_jiben_frm::TB_jiben_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("B_jiben_frm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzToolbar1 = new QToolBar(this);
    RzToolbar1->setObjectName("RzToolbar1");
    RzToolButton1 = toolButton(RzToolbar1, "RzToolButton1", "添加");
    RzToolButton2 = toolButton(RzToolbar1, "RzToolButton2", "删除");
    RzToolButton3 = toolButton(RzToolbar1, "RzToolButton3", "修改");
    // The separator is kept as the insertion point for AddToolButton, so buttons added later
    // appear after 修改 and before the search edit.
    m_toolbarEnd = RzToolbar1->addSeparator();
    RzEdit1 = new QLineEdit(RzToolbar1);
    RzEdit1->setObjectName("RzEdit1");
    RzEdit1->setMaximumWidth(200);
    RzToolbar1->addWidget(RzEdit1);
    RzBitBtn1 = NamedButton(RzToolbar1, "RzBitBtn1", "查找");
    RzToolbar1->addWidget(RzBitBtn1);
    RzBitBtn2 = NamedButton(RzToolbar1, "RzBitBtn2", "全部");
    RzToolbar1->addWidget(RzBitBtn2);
    layout->addWidget(RzToolbar1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    RzPageControl1 = new QTabWidget(Splitter1);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* tabLayout = new QVBoxLayout(TabSheet1);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    RzTreeView1 = NamedTree(TabSheet1, "RzTreeView1");
    tabLayout->addWidget(RzTreeView1);
    RzPageControl1->addTab(TabSheet1, "树1");
    // Only one tab exists, so the tab bar is hidden and the page shows as a plain tree panel.
    RzPageControl1->tabBar()->hide();
    DBGridEh1 = new DataGrid(Splitter1);
    Splitter1->addWidget(RzPageControl1);
    Splitter1->addWidget(DBGridEh1);
    // Index 1 is the grid: on resize the grid takes the extra width while the tree keeps its size.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({180, 800});
    layout->addWidget(Splitter1, 1);

    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "隐藏选中列");
    N2 = NamedAction(PopupMenu1, "N2", "显示全部列");
    N3 = NamedAction(PopupMenu1, "N3", "保存布局");
    N4 = NamedAction(PopupMenu1, "N4", "修改显示列");

    // These three and N4 go through ChangingCommand, so they are right-checked on each click and
    // hidden for a login without the list's right.
    ChangingCommand(RzToolButton1, [this] { RzToolButton1Click(); });
    ChangingCommand(RzToolButton2, [this] { RzToolButton2Click(); });
    ChangingCommand(RzToolButton3, [this] { RzToolButton3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzEdit1, &QLineEdit::returnPressed, this, [this] { RzEdit1KeyPress(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    ChangingCommand(N4, [this] { N4Click(); });
    // Both a double-click and Enter activate the row.
    connect(DBGridEh1, &QAbstractItemView::activated, this, [this] { DBGridEh1DblClick(); });

    // Done last so that the finished toolbar gets its palette.
    loadToolbarBackground();
}

// Without the picture the toolbar simply has no background.
void TB_jiben_frm::loadToolbarBackground() {
    const QString file = App::path("data/image/top.bmp");
    if (!QFileInfo::exists(file)) return;
    const QPixmap pix(file);
    if (pix.isNull()) return;
    QPalette pal = RzToolbar1->palette();
    pal.setBrush(QPalette::Window, QBrush(pix));
    RzToolbar1->setPalette(pal);
    RzToolbar1->setAutoFillBackground(true);
}

void TB_jiben_frm::FormShow() {
    // Hiding runs on each show, after the heir's constructor has registered all its changing
    // commands.
    SizeAndCentre(this);
    HideRefusedCommands();
}

QString TB_jiben_frm::ListRight() const {
    return objectName();
}

QString TB_jiben_frm::RightRefusal() const {
    return "没有权限";
}

bool TB_jiben_frm::MayChange() const {
    // The right name defaults to the form's object name, so heirs that set another object name
    // check a different right unless they override ListRight.
    return dm->CheckRight(ListRight(), RightRefusal());
}

void TB_jiben_frm::ChangingCommand(QAbstractButton* button, const std::function<void()>& run) {
    // The button is remembered for HideRefusedCommands; the check inside the slot still runs when
    // the control is reached while visible, for example in a picker.
    m_changing << button;
    connect(button, &QAbstractButton::clicked, this, [this, run] {
        if (MayChange()) run();
    });
}

void TB_jiben_frm::ChangingCommand(QAction* action, const std::function<void()>& run) {
    m_changing << action;
    connect(action, &QAction::triggered, this, [this, run] {
        if (MayChange()) run();
    });
}

void TB_jiben_frm::HideRefusedCommands() {
    // A login holding the right keeps every command; otherwise each recorded one is hidden.
    if (dm->HasRight(ListRight())) return;
    // Entries are QPointers, so a command destroyed meanwhile is null, both casts yield null and
    // it is skipped.
    for (QObject* command : m_changing) {
        if (auto* action = qobject_cast<QAction*>(command)) {
            action->setVisible(false);
        } else if (auto* button = qobject_cast<QWidget*>(command)) {
            // Buttons sit on the toolbar through actions, so SetToolVisible hides the owning
            // action rather than the widget.
            SetToolVisible(button, false);
        }
    }
}

void TB_jiben_frm::FormActivate() {
    // The saved layout is applied first; the listed fields are then hidden again, so a saved
    // layout cannot bring them back.
    GridLayout::restore(DBGridEh1, objectName());
    for (const QString& f : HiddenOnActivate)
        DBGridEh1->setFieldVisible(f, false);
}

QToolButton* TB_jiben_frm::AddToolButton(const char* name, const QString& text) {
    return toolButton(RzToolbar1, name, text, m_toolbarEnd);
}

QToolButton* TB_jiben_frm::AddToolButton(QToolBar* bar, const char* name, const QString& text) {
    return toolButton(bar, name, text);
}

void TB_jiben_frm::SetToolVisible(QWidget* tool, bool visible) {
    // With no toolbar parent the list is empty, no action matches and the widget itself is shown
    // or hidden.
    auto* bar = qobject_cast<QToolBar*>(tool->parentWidget());
    QAction* shown = nullptr;
    for (QAction* a : bar ? bar->actions() : QList<QAction*>())
        if (bar->widgetForAction(a) == tool) shown = a;
    if (shown)
        shown->setVisible(visible);
    else
        tool->setVisible(visible);
}

bool TB_jiben_frm::HasCurrentRow() {
    if (DBGridEh1->isEmpty()) return false;
    // A filled grid with no current row gets its first visible row selected; with 3 rows and none
    // current, row 0 becomes current and the result is true.
    if (DBGridEh1->currentSourceRow() < 0) DBGridEh1->selectViewRow(0);
    return DBGridEh1->currentSourceRow() >= 0;
}

int TB_jiben_frm::CurrentId() const {
    return DBGridEh1->currentValue("id").toInt();
}

void TB_jiben_frm::Reload(const QString& code) {
    DBGridEh1->refresh();
    // An empty code only re-reads; otherwise the row whose bianhao equals `code` is sought after
    // the refresh.
    if (!code.isEmpty()) DBGridEh1->locate("bianhao", code);
}

// Each failure kind is told to the user and reported as false; only a remove that returns normally
// counts as done.
bool RemoveRow(const RecordEdit::Deletion& deletion, const QVariant& key) {
    try {
        RecordEdit::remove(deletion, key);
        return true;
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.message());
    } catch (const RecordEdit::Gone& gone) {
        Prompt::message(gone.message());
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
    }
    return false;
}

bool TB_jiben_frm::DeleteCurrent(const RecordEdit::Deletion& deletion) {
    if (!HasCurrentRow()) return false;
    // The refusal callback is optional; without one, or when it returns an empty text, the delete
    // goes on to the question.
    const QString why = deletion.refusal
                            ? deletion.refusal(DBGridEh1->currentValue(deletion.codeColumn).toString())
                            : QString();
    if (!why.isEmpty()) {
        Prompt::message(why);
        return false;
    }
    if (!ConfirmDelete()) return false;
    // The view row is captured before the reload so the same position can be selected afterwards,
    // whether or not the delete succeeded.
    const int row = DBGridEh1->currentIndex().row();
    const bool done = RemoveRow(deletion, DBGridEh1->currentValue(deletion.keyColumn));
    // The list is re-read even on failure, so a row another PC removed disappears from view.
    Reload({});
    DBGridEh1->selectViewRow(row);
    return done;
}

void TB_jiben_frm::ChooseFor(Receiver receiver, QSize size) {
    m_receiver = std::move(receiver);
    // The default QSize{} is invalid, so a caller that gives no size leaves the window's own size
    // untouched.
    if (size.isValid()) PresetSize(this, size);
}

bool TB_jiben_frm::Choosing() const {
    return bool(m_receiver);
}

QString TB_jiben_frm::HandNameAndCode(const Picker::TakeOrRefuse& take) const {
    const QString code = DBGridEh1->currentValue("bianhao").toString();
    // The list shows the rows as it read them: another PC may have deleted this one since.
    if (const auto kind = ChoiceKind(); kind && !References::exists(*kind, code)) return RecordEdit::GoneText;
    // Without a `take` the result is empty, which the choosing list treats as accepted.
    return take ? take(DBGridEh1->currentValue("mingcheng").toString(), code) : QString();
}

void TB_jiben_frm::DBGridEh1DblClick() {
    // A list not opened for choosing ignores activation, as does an empty grid.
    if (!m_receiver || !HasCurrentRow()) return;
    const QString refusal = m_receiver();
    // A non-empty answer is shown and the list stays open for another choice; an empty one closes
    // the dialog.
    if (!refusal.isEmpty()) return Prompt::message(refusal);
    accept();
}

bool TB_jiben_frm::ConfirmDelete() {
    return Prompt::confirm("确实要删除所选中的数据么?", "提示框");
}

void TB_jiben_frm::RzBitBtn1Click() {
    // Typing Enter in the edit takes the same path, through RzEdit1KeyPress.
    ApplyQuickFilter(DBGridEh1->filterModel(), RzEdit1->text());
}

void TB_jiben_frm::RzBitBtn2Click() {
    RzEdit1->clear();
    DBGridEh1->filterModel()->setSearchText({});
}

void TB_jiben_frm::RzEdit1KeyPress() {
    RzBitBtn1Click();
}

void TB_jiben_frm::N1Click() {
    DBGridEh1->hideSelectedColumn();
}

void TB_jiben_frm::N2Click() {
    DBGridEh1->showAllColumns();
}

void TB_jiben_frm::N3Click() {
    GridLayout::save(DBGridEh1, objectName());
}
