/*
 * Lays out the two pages from a DayRangeSpec, connects both 查找 to RunQuery and both 打印 to
 * PrintClick, and leaves the statement, the columns and the printed fields to the heir. The heir's
 * constructor must end with start, which picks the opening page from the settings, connects page
 * changes, runs the first query, then sets up the grid and restores its layout. RunQuery stores
 * the dates and the single-day flag it queried with, and printout uses those stored values rather
 * than the pickers. ClickLabel makes the 设置成默认 labels act like links.
 */
#include "finance/reports/dayrange.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "finance/reports/reportwindow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace {
// A label that answers a click, like a link.
class ClickLabel : public QLabel {
  public:
    // The underline and the pointing cursor give the label the look of a link.
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // It fires only on a left release inside the label, so a press dragged out and released
        // outside does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_onClick();
    }

  private:
    std::function<void()> m_onClick;
};
} // namespace

DayRangeReport::DayRangeReport(const DayRangeSpec& spec, QWidget* parent)
    : PrintingWindow(parent), m_spec(spec) {
    setObjectName(spec.form);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, spec.heading));

    // One menu serves the 统计打印 buttons of both pages.
    PrintMenu = groupedPrintMenu(spec.templateName, spec.counterpartItem);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(spec.pageControl);
    auto* day = new QWidget(PageControl);
    auto* range = new QWidget(PageControl);
    DayRow = new QHBoxLayout(day);
    RangeRow = new QHBoxLayout(range);
    DateTimePicker1 = NamedDatePicker(day, "DateTimePicker1");
    DateTimePicker2 = NamedDatePicker(range, "DateTimePicker2");
    DateTimePicker3 = NamedDatePicker(range, "DateTimePicker3");
    // Only the range's start is moved back a month from today; the day and the range's end keep
    // the picker's default.
    DateTimePicker2->setDate(Clock::today().addMonths(-1));
    DateTimePicker2->setProperty("dateCaption", "起始日期");
    DateTimePicker3->setProperty("dateCaption", "截止日期");
    DayFind = NamedButton(day, spec.dayFind, "查找");
    DayPrint = NamedButton(day, spec.dayPrint, "打印");
    RangeFind = NamedButton(range, spec.rangeFind, "查找");
    RangePrint = NamedButton(range, spec.rangePrint, "打印");
    DayRow->addWidget(DateTimePicker1);
    DayRow->addWidget(DayFind);
    DayRow->addWidget(DayPrint);
    DayRow->addWidget(ReportWindow::menuButton(day, "DayPrintMenu", "统计打印", PrintMenu));
    RangeRow->addWidget(new QLabel("从：", range));
    RangeRow->addWidget(DateTimePicker2);
    RangeRow->addWidget(new QLabel("到：", range));
    RangeRow->addWidget(DateTimePicker3);
    RangeRow->addWidget(RangeFind);
    RangeRow->addWidget(RangePrint);
    RangeRow->addWidget(ReportWindow::menuButton(range, "RangePrintMenu", "统计打印", PrintMenu));
    // The label exists only when the spec names it; its click passes the index of its own page, 0
    // or 1.
    if (spec.dayDefault) {
        DayDefault = new ClickLabel("设置成默认", day, [this] { DefaultClick(0); });
        DayDefault->setObjectName(spec.dayDefault);
        DayRow->addWidget(DayDefault);
    }
    if (spec.rangeDefault) {
        RangeDefault = new ClickLabel("设置成默认", range, [this] { DefaultClick(1); });
        RangeDefault->setObjectName(spec.rangeDefault);
        RangeRow->addWidget(RangeDefault);
    }
    DayRow->addStretch(1);
    RangeRow->addStretch(1);
    PageControl->addTab(day, "日报表");
    PageControl->addTab(range, "月报表");
    // Fixing the tab height to its size hint leaves the rest of the window to the grid.
    PageControl->setMaximumHeight(PageControl->sizeHint().height());
    layout->addWidget(PageControl);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    connect(DayFind, &QPushButton::clicked, this, &DayRangeReport::RunQuery);
    connect(RangeFind, &QPushButton::clicked, this, &DayRangeReport::RunQuery);
    connect(DayPrint, &QPushButton::clicked, this, &DayRangeReport::PrintClick);
    connect(RangePrint, &QPushButton::clicked, this, &DayRangeReport::PrintClick);
    connect(N1, &QAction::triggered, this, &DayRangeReport::N1Click);
}

void DayRangeReport::start() {
    // Any stored value other than 1 opens the day page; for example 2, or a missing key read as 0,
    // both give page 0.
    const int page = dm->RzRegIniFile1.readInteger("tj_frm", m_spec.pageKey, 0);
    PageControl->setCurrentIndex(page == 1 ? 1 : 0);
    // Connected only after the opening page is set, so that setting the index does not run a query
    // of its own before the explicit one below.
    connect(PageControl, &QTabWidget::currentChanged, this, &DayRangeReport::RunQuery);
    RunQuery();
    // setUpGrid runs after the first query, and the saved layout is restored after the heir's
    // setup.
    setUpGrid();
    GridLayout::restore(DBGridEh1, objectName());
}

void DayRangeReport::FormShow() {
    SizeAndCentre(this);
}

void DayRangeReport::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void DayRangeReport::RunQuery() {
    if (DateEdit::Refused(this)) return; // no report for a date other than the one typed
    // On the day page both ends are the one day, e.g. 5 March gives from = to = 5 March, and the
    // printout names a single day.
    m_singleDay = PageControl->currentIndex() == 0;
    m_from = m_singleDay ? DateTimePicker1->date() : DateTimePicker2->date();
    m_to = m_singleDay ? DateTimePicker1->date() : DateTimePicker3->date();
    const ReportLines::Statement s = statement(m_from, m_to);
    QString error;
    if (!DBGridEh1->setQuery(s.sql, s.params, &error, {}, s.shape)) Prompt::error(error);
}

Report DayRangeReport::printout(const QString& templateName) {
    // The printed rows are the grid's rows cut to the heir's datasetFields, with the dates and the
    // flag of the last query.
    return ReportWindow::printout(templateName, "frxDBDataset1",
                                  GridReport::fieldRows(DBGridEh1, datasetFields()),
                                  {m_from, m_to, m_singleDay});
}

void DayRangeReport::PrintClick() {
    PrintTemplate("report/" + m_spec.templateName);
}

void DayRangeReport::DefaultClick(int page) {
    IniFile& ini = dm->RzRegIniFile1;
    // The page written is that of the clicked label; the result of writeInteger picks 修改成功 or the
    // ini file's failure message.
    Prompt::message(ini.writeInteger("tj_frm", m_spec.pageKey, page) ? QString("修改成功")
                                                                     : ini.writeFailure());
}

void DayRangeReport::N1Click() {
    // Saved under the object name, the same key start and FormActivate restore from.
    GridLayout::save(DBGridEh1, objectName());
}
