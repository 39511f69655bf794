/*
 * Builds the document-list window: a top panel with the date range, 查询 and 全部, then a grid with
 * its pop-up menu. Heirs use the helpers here to add filters before 查询, list a query, print the
 * grid and delete a document. `DeleteDocument` catches refusals and database errors itself, and
 * every outcome reads the grid again. The grid's column layout is restored on activation and saved
 * by 保存布局 under the window's object name.
 */
#include "core/ui/b_ck.h"
#include "core/ui/dateedit.h"

#include "core/data/clock.h"
#include "core/data/dberror.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/gridreport.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TB_ck_frm::TB_ck_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("B_ck_frm");
    auto* layout = new QVBoxLayout(this);
    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    TopLayout = new QHBoxLayout(TopPanel);
    TopLayout->setContentsMargins(0, 0, 0, 0);
    AddDateRange(TopPanel, TopLayout, DateTimePicker1, DateTimePicker2);
    RzBitBtn3 = NamedButton(TopPanel, "RzBitBtn3", "查询");
    RzBitBtn1 = NamedButton(TopPanel, "RzBitBtn1", "全部");
    TopLayout->addWidget(RzBitBtn3);
    TopLayout->addWidget(RzBitBtn1);
    // The stretch stays last, because `AddFilters` inserts before 查询 and so never after it.
    TopLayout->addStretch(1);
    layout->addWidget(TopPanel);

    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "查看");
    N2 = NamedAction(PopupMenu1, "N2", "删除");
    N3 = NamedAction(PopupMenu1, "N3", "保存布局");

    // No list for a date other than the one typed.
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzButton1Click();
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
}

QLineEdit* TB_ck_frm::AddChoiceFilter(const QString& caption, const char* editName, const char* pickName,
                                      const char* clearName, const std::function<void()>& open) {
    QLineEdit* edit;
    QToolButton *pick, *clear;
    // The pick and clear buttons are only handed out here; afterwards they can be reached by the
    // names given.
    AddFilters(ChoiceFilter(caption, editName, pickName, clearName, open, edit, pick, clear));
    return edit;
}

QString TB_ck_frm::FromDate() const {
    return Clock::dateText(DateTimePicker1->date());
}

QString TB_ck_frm::ToDate() const {
    return Clock::dateText(DateTimePicker2->date());
}

void TB_ck_frm::ShowDocuments(const QString& sql, const QVariantList& params,
                              const QList<QPair<QString, QString>>& columns) {
    QString error;
    // The columns are still set when the statement fails; the failure is only reported.
    if (!DBGridEh1->setQuery(sql, params, &error)) Prompt::error(error);
    DBGridEh1->setTitledColumns(columns);
}

QList<QWidget*> TB_ck_frm::ChoiceFilter(const QString& caption, const char* editName,
                                        const std::function<void(QLineEdit*)>& open, QLineEdit*& edit,
                                        QToolButton*& pick, QToolButton*& clear) {
    // `held` is the address of the caller's variable passed as `edit`, not of the new edit. So
    // `open` gets whatever that variable holds at click time, and the variable must outlive the
    // button.
    QLineEdit** held = &edit;
    return ChoiceFilter(
        caption, editName, "SpeedButton3", "SpeedButton1", [held, open] { open(*held); }, edit, pick, clear);
}

QList<QWidget*> TB_ck_frm::ChoiceFilter(const QString& caption, const char* editName, const char* pickName,
                                        const char* clearName, const std::function<void()>& open,
                                        QLineEdit*& edit, QToolButton*& pick, QToolButton*& clear) {
    edit = new QLineEdit(TopPanel);
    edit->setObjectName(editName);
    edit->setReadOnly(true);
    pick = new QToolButton(TopPanel);
    pick->setObjectName(pickName);
    pick->setText("…");
    clear = new QToolButton(TopPanel);
    clear->setObjectName(clearName);
    clear->setText("×");
    connect(pick, &QToolButton::clicked, this, open);
    // The pointer is copied out of the reference, so the clear button keeps this edit even if the
    // caller's variable changes later.
    QLineEdit* e = edit;
    connect(clear, &QToolButton::clicked, this, [e] { Picker::clear(e); });
    // The order here is caption, edit, pick, clear; `AddFilters` places them in exactly this
    // order.
    return {new QLabel(caption, TopPanel), edit, pick, clear};
}

Report TB_ck_frm::ListPrintout(const QString& templateName, bool allDates) {
    // The chosen dates are passed even when `allDates` is true.
    return Report::listing(templateName, GridReport::allRows(DBGridEh1), allDates, DateTimePicker1->date(),
                           DateTimePicker2->date());
}

void TB_ck_frm::AddFilters(const QList<QWidget*>& controls) {
    int at = TopLayout->indexOf(RzBitBtn3);
    // `at` grows with each insert, so the controls keep their order. If 查询 is at 4, three controls
    // land at 4, 5 and 6, and 查询 moves to 7.
    for (QWidget* w : controls)
        TopLayout->insertWidget(at++, w);
}

void TB_ck_frm::FormShow() {
    SizeAndCentre(this);
}

void TB_ck_frm::FormActivate() {
    // The layout is restored under `objectName()`, the same key `N3Click` saves under.
    GridLayout::restore(DBGridEh1, objectName());
}

bool TB_ck_frm::DeleteDocument(const std::function<bool()>& remove) {
    bool removed = false;
    try {
        // Exceptions other than Refused and DbError pass on to the caller, with no refresh.
        removed = remove();
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.message()); // booked at another PC while the question was open
        DBGridEh1->refresh();
        return false;
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
        DBGridEh1->refresh();
        return false;
    }
    // Every path refreshes the grid exactly once; for a missing document the refresh happens in
    // `DocumentGone`.
    if (!removed) {
        DocumentGone();
        return false;
    }
    DBGridEh1->refresh();
    return true;
}

void TB_ck_frm::DocumentGone() {
    Prompt::message(RecordEdit::GoneText);
    DBGridEh1->refresh();
}

void TB_ck_frm::N3Click() {
    GridLayout::save(DBGridEh1, objectName());
}
