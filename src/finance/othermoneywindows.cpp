/*
 * Builds the entry and list windows of other income and other expense, each window bound to a Side
 * that supplies its form names, captions, item column and templates. The entry window gathers
 * company, item, amount, note, date and staff and hands them to OtherMoney::save; on success it
 * offers the new row's voucher and clears only the amount fields and the note. The list window
 * fills its grid from OtherMoney::listSql for a date range, prints what the grid holds, and from
 * its popup menu shows one row's voucher, saves the grid layout or removes the row through
 * OtherMoney::remove. Each window keeps the last built Report in its member LastPrintout, so that
 * report lives as long as the window.
 */
#include "finance/othermoneywindows.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/fill.h"
#include "core/ui/gridreport.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "finance/printouts.h"
#include "masterdata/ywy_jiben1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// side is held by reference, so the Side passed in must outlive the window; Income() and Expense()
// hand out references that fit this.
TOtherMoneyEntry::TOtherMoneyEntry(const OtherMoney::Side& s, QWidget* parent) : WorkWindow(parent), side(s) {
    setObjectName(side.entryForm);
    setWindowTitle(side.entryCaption);
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, side.entryTitle));

    auto* form = new QFormLayout;
    rzedtCompany = new QLineEdit(this);
    rzedtCompany->setObjectName("rzedtCompany");
    Item = new QComboBox(this);
    // The combo is named after the side's item column, the same name the list grid uses for that
    // column.
    Item->setObjectName(side.itemColumn);
    Item->setEditable(true);
    RzEdit2 = new QLineEdit(this);
    RzEdit2->setObjectName("RzEdit2");
    // The amount stays as typed here; it is parsed again on leaving the field and once more inside
    // save.
    InstallNumberKeys(RzEdit2);
    RzEdit3 = new QLineEdit(this);
    RzEdit3->setObjectName("RzEdit3");
    // Only RzEdit2Exit writes this field, with the amount in Chinese capitals.
    RzEdit3->setReadOnly(true);
    RzMemo1 = new QPlainTextEdit(this);
    RzMemo1->setObjectName("RzMemo1");
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    ywybh = new QLineEdit(this);
    ywybh->setObjectName("ywybh");
    // Typing is blocked so that the name and the code in the hint always come from the staff
    // picker together.
    ywybh->setReadOnly(true);
    SpeedButton1 = NamedButton(this, "SpeedButton1", "...");
    SpeedButton1->setMaximumWidth(32);
    auto* staff = new QHBoxLayout;
    staff->addWidget(ywybh, 1);
    staff->addWidget(SpeedButton1);
    form->addRow("公司名称：", rzedtCompany);
    form->addRow(side.itemLabel, Item);
    form->addRow("金额小写：", RzEdit2);
    form->addRow("金额大写：", RzEdit3);
    form->addRow("摘　　要：", RzMemo1);
    form->addRow("时　　间：", DateTimePicker1);
    form->addRow("　经办人：", staff);
    layout->addLayout(form, 1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    // The combo offers the items already used in the side's table; index -1 and empty edit text
    // then make it open blank instead of on the first offered item.
    Fill::distinctValues(Item, side.table);
    Item->setCurrentIndex(-1);
    Item->setEditText({});
    rzedtCompany->setText(Report::companyName());

    connect(RzEdit2, &QLineEdit::editingFinished, this, &TOtherMoneyEntry::RzEdit2Exit);
    connect(SpeedButton1, &QPushButton::clicked, this, &TOtherMoneyEntry::ywybhClick);
    // A click on the staff field opens the same picker as the "..." button.
    Picker::openOnClick(ywybh, [this] { ywybhClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        // The save runs only when DateEdit::Refused lets the typed date stand, so an item is never
        // saved under a date other than the one typed.
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TOtherMoneyEntry::RzEdit2Exit() {
    // Runs on editingFinished, so the capitals follow the amount each time the field is left or
    // Enter is pressed.
    RzEdit3->setText(Tdm::MoneyToChinese(Currency::parse(RzEdit2->text())));
}

void TOtherMoneyEntry::ywybhClick() {
    // Picker::into(ywybh) is the target the chosen staff member is written into.
    Tywy_jiben_frm1::choose(this, {Picker::into(ywybh)});
}

void TOtherMoneyEntry::RzBitBtn1Click() {
    // The staff pair is the code from the field's hint plus the shown name; the order of save's
    // checks decides which message appears first.
    const OtherMoney::Result r = OtherMoney::save(side, {rzedtCompany->text(),
                                                         Item->currentText(),
                                                         RzEdit2->text(),
                                                         RzMemo1->toPlainText(),
                                                         {Picker::code(ywybh), ywybh->text()},
                                                         DateTimePicker1->date()});
    // On any error nothing is cleared, so the user can correct the entry and press 确定 again.
    if (!r.ok()) {
        Prompt::warning(r.error);
        return;
    }
    // The voucher is read back from the database by the new id, so it prints the row as saved.
    if (Prompt::confirm("是否打印单据", "提示")) {
        LastPrintout = OtherMoney::voucher(side, r.id);
        LastPrintout.preview(this);
    }
    // 添加成功 shows whether or not the voucher was printed.
    Prompt::message("添加成功");
    // Company, item, date and staff stay for the next entry.
    RzEdit2->clear();
    RzEdit3->clear();
    RzMemo1->clear();
}

TOtherMoneyList::TOtherMoneyList(const OtherMoney::Side& s, QWidget* parent) : WorkWindow(parent), side(s) {
    setObjectName(side.listForm);
    setWindowTitle(side.listCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this));
    auto* top = new QHBoxLayout;
    // AddDateRange puts the 从 and 到 pickers into the top row.
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    RzButton1 = NamedButton(this, "RzButton1", "查询");
    RzButton2 = NamedButton(this, "RzButton2", "打印列表");
    RzButton3 = NamedButton(this, "RzButton3", "打印设计");
    top->addWidget(RzButton1);
    top->addWidget(RzButton2);
    top->addWidget(RzButton3);
    top->addStretch(1);
    layout->addLayout(top);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "查看");
    N2 = NamedAction(PopupMenu1, "N2", "保存布局");
    N3 = NamedAction(PopupMenu1, "N3", "删除");

    connect(RzButton1, &QPushButton::clicked, this, &TOtherMoneyList::RzButton1Click);
    connect(RzButton2, &QPushButton::clicked, this, &TOtherMoneyList::RzButton2Click);
    connect(RzButton3, &QPushButton::clicked, this, &TOtherMoneyList::RzButton3Click);
    connect(N1, &QAction::triggered, this, &TOtherMoneyList::N1Click);
    connect(N2, &QAction::triggered, this, &TOtherMoneyList::N2Click);
    connect(N3, &QAction::triggered, this, &TOtherMoneyList::N3Click);

    // The first query runs in the constructor, with the dates AddDateRange set, before the columns
    // and captions are set.
    RzButton1Click();
    DBGridEh1->setColumns({"id", side.itemColumn, "jine", "ywymc", "bz", "gsmc", "rq"});
    DBGridEh1->setCaption("id", "编号");
    DBGridEh1->setCaption(side.itemColumn, side.itemCaption);
    DBGridEh1->setCaption("jine", "金额");
    DBGridEh1->setCaption("ywymc", "经办人");
    DBGridEh1->setCaption("bz", "备注");
    DBGridEh1->setCaption("gsmc", "公司名称");
    DBGridEh1->setCaption("rq", "日期");
    // id stays in the grid, hidden, because 查看 and 删除 read it from the current row.
    DBGridEh1->setHiddenByDefault("id");
    DBGridEh1->setFooter(side.itemColumn, DataGrid::FooterKind::Text, "合计：");
    // The footer sums the amount of every row the grid holds.
    DBGridEh1->setFooter("jine", DataGrid::FooterKind::Sum);
}

void TOtherMoneyList::FormShow() {
    SizeAndCentre(this);
}

void TOtherMoneyList::FormActivate() {
    // Restores on each activation the layout N2 saves under the same object name.
    GridLayout::restore(DBGridEh1, objectName());
}

void TOtherMoneyList::RzButton1Click() {
    QString error;
    // The two dates, formatted by Clock::dateText, bind in order to the two placeholders of
    // listSql; a failing query only shows its error.
    if (!DBGridEh1->setQuery(
            OtherMoney::listSql(side),
            {Clock::dateText(DateTimePicker1->date()), Clock::dateText(DateTimePicker2->date())}, &error))
        Prompt::error(error);
}

// What the grid shows is what prints.
Report TOtherMoneyList::listPrintout() {
    return OtherMoney::listPrintout(side, GridReport::allRows(DBGridEh1), DateTimePicker1->date(),
                                    DateTimePicker2->date());
}

void TOtherMoneyList::RzButton2Click() {
    LastPrintout = listPrintout();
    LastPrintout.preview(this);
}

void TOtherMoneyList::RzButton3Click() {
    LastPrintout = listPrintout();
    LastPrintout.design(this);
}

void TOtherMoneyList::N1Click() {
    // A negative source row means no current row, for example on an empty grid, and then nothing
    // is shown.
    if (DBGridEh1->currentSourceRow() < 0) return;
    LastPrintout = OtherMoney::voucher(side, DBGridEh1->currentValue("id").toLongLong());
    LastPrintout.preview(this);
}

void TOtherMoneyList::N2Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void TOtherMoneyList::N3Click() {
    // As in 查看, nothing happens without a current row.
    if (DBGridEh1->currentSourceRow() < 0) return;
    const qint64 id = DBGridEh1->currentValue("id").toLongLong();
    // Only an explicit No stops; any other answer goes on to the removal.
    if (Prompt::question("确认要删除？", "提示") == QMessageBox::No) return;
    try {
        // An empty message means success; otherwise the database's message is shown and nothing
        // was removed.
        const QString error = OtherMoney::remove(side, id);
        if (!error.isEmpty()) Prompt::error("删除失败：" + error);
    } catch (const RecordEdit::Gone& gone) {
        Prompt::message(gone.message());
    }
    // The refresh runs after success, failure and Gone alike, so a row removed elsewhere also
    // leaves the grid.
    DBGridEh1->refresh();
}
