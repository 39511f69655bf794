/*
 * Reminders window with two tabs: members' birthdays within a number of days ahead, and the shop's
 * other reminders. Each button builds a Reminders::Query and passes it to showQuery. showQuery
 * loads the grid and selects its first row; for the second grid it also refreshes the memo with
 * the current reminder's text. Both grids share one pop-up menu, and its 保存布局 saves the layout of
 * the grid on the visible tab under that grid's own ini section. The layouts are restored at the
 * end of construction and again on each show.
 */
#include "members/hytixing.h"

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/smswindow.h"
#include "core/ui/windows.h"
#include "members/other_hytixing.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Thytixing_frm* hytixing_frm = nullptr;
static Windows::Register<Thytixing_frm> reg("hytixing_frm", hytixing_frm);

namespace {
// These are the ini sections of the two grids' saved layouts; N1Click and restoreLayouts must use
// the same names.
const char* const BirthdaySection = "hytixing_frm";
const char* const OtherSection = "hytixing_frmother";
} // namespace

Thytixing_frm::Thytixing_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("hytixing_frm");
    setWindowTitle("事件提醒");
    resize(900, 600);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    RzPageControl1->addTab(TabSheet1, "生日提醒");
    RzPageControl1->addTab(TabSheet2, "其它提醒");

    // 生日提醒
    RzEdit1 = new QLineEdit("1", TabSheet1);
    RzEdit1->setObjectName("RzEdit1");
    InstallNumberKeys(RzEdit1);
    RzBitBtn1 = NamedButton(TabSheet1, "RzBitBtn1", "查找");
    RzBitBtn2 = NamedButton(TabSheet1, "RzBitBtn2", "群发短信");
    RzBitBtn3 = NamedButton(TabSheet1, "RzBitBtn3", "单独发短信");
    DBGridEh1 = new DataGrid(TabSheet1);
    DBGridEh1->setObjectName("DBGridEh1");
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("提前天数：", TabSheet1));
    row1->addWidget(RzEdit1);
    row1->addWidget(RzBitBtn1);
    row1->addWidget(RzBitBtn2);
    row1->addWidget(RzBitBtn3);
    row1->addStretch();
    auto* page1 = new QVBoxLayout(TabSheet1);
    page1->addLayout(row1);
    page1->addWidget(DBGridEh1, 1);

    // 其它提醒
    RzBitBtn4 = NamedButton(TabSheet2, "RzBitBtn4", "当日提醒");
    RzBitBtn5 = NamedButton(TabSheet2, "RzBitBtn5", "删除提醒");
    RzBitBtn6 = NamedButton(TabSheet2, "RzBitBtn6", "添加提醒");
    RzBitBtn7 = NamedButton(TabSheet2, "RzBitBtn7", "全部提醒");
    DBGridEh2 = new DataGrid(TabSheet2);
    DBGridEh2->setObjectName("DBGridEh2");
    RzMemo1 = new QPlainTextEdit(TabSheet2);
    RzMemo1->setObjectName("RzMemo1");
    RzMemo1->setReadOnly(true);
    RzMemo1->setMaximumHeight(100);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {RzBitBtn4, RzBitBtn5, RzBitBtn6, RzBitBtn7})
        row2->addWidget(b);
    row2->addStretch();
    auto* page2 = new QVBoxLayout(TabSheet2);
    page2->addLayout(row2);
    page2->addWidget(DBGridEh2, 1);
    page2->addWidget(new QLabel("选中记录的提醒内容：", TabSheet2));
    page2->addWidget(RzMemo1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPageControl1);

    // The menu is built for the birthday grid and then attached to the reminder grid too, so
    // N1Click picks which grid to save by the current tab.
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    DBGridEh2->setPopupMenu(PopupMenu1);
    connect(NamedAction(PopupMenu1, "N1", "保存布局"), &QAction::triggered, this, &Thytixing_frm::N1Click);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn4Click);
    connect(RzBitBtn5, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn5Click);
    connect(RzBitBtn6, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn6Click);
    connect(RzBitBtn7, &QPushButton::clicked, this, &Thytixing_frm::RzBitBtn7Click);
    // Moving the current row in the reminder grid refreshes the memo below it.
    connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Thytixing_frm::showContext);

    // The birthday query runs first, so the grid's fields exist when their captions are set from
    // the ini in the loop below.
    RzBitBtn1Click();
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "sjk");
    DBGridEh1->setHiddenByDefault("id");
    // The due reminders are loaded before columns and captions are set; restoreLayouts runs last,
    // so saved layouts override these defaults.
    RzBitBtn4Click();
    DBGridEh2->setColumns({"id", "hymc", "hycard", "content", "addfs", "qtriqi", "fs"});
    DBGridEh2->setCaption("id", "编号");
    DBGridEh2->setCaption("hymc", "会员名称");
    DBGridEh2->setCaption("hycard", "会员卡号");
    DBGridEh2->setCaption("content", "提醒内容");
    DBGridEh2->setCaption("addfs", "提醒日期");
    DBGridEh2->setCaption("qtriqi", "日期");
    DBGridEh2->setCaption("fs", "方式");
    DBGridEh2->setHiddenByDefault("qtriqi");
    DBGridEh2->setHiddenByDefault("fs");
    restoreLayouts();
}

void Thytixing_frm::restoreLayouts() {
    GridLayout::restore(DBGridEh1, BirthdaySection);
    GridLayout::restore(DBGridEh2, OtherSection);
}

void Thytixing_frm::FormShow() {
    restoreLayouts();
}

void Thytixing_frm::showQuery(DataGrid* grid, const Reminders::Query& q) {
    QString error;
    // A failed query shows the error but does not return, so selection and the memo refresh still
    // run on whatever the grid holds.
    if (!grid->setQuery(q.sql, q.params, &error)) Prompt::error(error);
    if (!grid->isEmpty()) grid->selectViewRow(0);
    // Only the reminder grid has a memo to keep in step.
    if (grid == DBGridEh2) showContext();
}

void Thytixing_frm::showContext() {
    // This runs on row changes and also after each reload and deletion, so the memo never keeps
    // the text of a reminder no longer current.
    RzMemo1->setPlainText(DBGridEh2->currentValue("context").toString());
}

void Thytixing_frm::RzBitBtn1Click() {
    // The days typed are turned into a range by Reminders::daysAhead, counted from Clock::today().
    showQuery(DBGridEh1, Reminders::birthdays(Clock::today(), Reminders::daysAhead(RzEdit1->text())));
}

void Thytixing_frm::RzBitBtn2Click() {
    // The current source row is remembered before sending to all listed members and selected again
    // afterwards.
    const int row = DBGridEh1->currentSourceRow();
    SmsWindow::sendToAll(this, DBGridEh1);
    if (row >= 0) DBGridEh1->selectViewRow(row);
}

void Thytixing_frm::RzBitBtn3Click() {
    SmsWindow::sendToCurrent(this, DBGridEh1);
}

void Thytixing_frm::RzBitBtn4Click() {
    showQuery(DBGridEh2, Reminders::due(Clock::today()));
}

void Thytixing_frm::RzBitBtn7Click() {
    showQuery(DBGridEh2, Reminders::all());
}

void Thytixing_frm::RzBitBtn5Click() {
    // There is nothing to delete when the grid is empty or no row is current.
    if (DBGridEh2->isEmpty() || DBGridEh2->currentSourceRow() < 0) return;
    if (!Prompt::confirm("确实要删除所选中的数据么?", "提示框")) return;
    // The id is read after the confirmation, from the row still current.
    const int id = DBGridEh2->currentValue("id").toInt();
    try {
        Reminders::remove(id);
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
        return;
    }
    // The same row position is selected again after the refresh, unless the grid is now empty.
    const int row = DBGridEh2->currentSourceRow();
    DBGridEh2->refresh();
    if (!DBGridEh2->isEmpty()) DBGridEh2->selectViewRow(row);
    // The memo is refreshed even when the grid has become empty.
    showContext();
}

void Thytixing_frm::RzBitBtn6Click() {
    // The list is not reloaded here; a new reminder appears after 当日提醒 or 全部提醒.
    Windows::showModal(other_hytixing_frm, this);
}

void Thytixing_frm::N1Click() {
    // Because both grids share the menu, the visible tab decides which grid's layout is saved.
    if (RzPageControl1->currentWidget() == TabSheet1)
        GridLayout::save(DBGridEh1, BirthdaySection);
    else
        GridLayout::save(DBGridEh2, OtherSection);
}
