/*
 * A statistics window that groups sales or purchase lines by one grouping, shows the sums in a
 * grid on 查找, and draws a top-10 bar chart of one measure beside it. The constructor runs a first
 * 查找 over the month before today. Each 查找 records its grouping, dates and returns option in
 * m_shown, m_dates and m_shownLessReturns. The chart reuses the grid's rows only while the
 * controls still match that record and queries on its own otherwise. Printing always uses the
 * recorded dates. Sales windows also get 毛利, a print button and a design menu.
 */
#include "finance/reports/statswindow.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "core/ui/sqlpagemodel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

using namespace ReportLines;

StatsWindow::StatsWindow(const StatsSpec& spec, QWidget* parent) : WorkWindow(parent), m_spec(spec) {
    setObjectName(spec.form);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, spec.heading));

    auto* top = new QHBoxLayout;
    QStringList items;
    for (const Grouping& g : groupings())
        items << g.item;
    RzRadioGroup1 = new RadioGroup("统计方式：", items, this);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    // Index 0 is the first grouping of the list, 按客户 or 按供货商.
    RzRadioGroup1->setItemIndex(0);
    QStringList measures{"金额", "数量"};
    // Only sales lines carry a cost, so measure index 2 (Profit in measure()) exists only in sales
    // windows.
    if (spec.sales) measures << "毛利";
    RzRadioGroup2 = new RadioGroup("图表选择", measures, this);
    RzRadioGroup2->setObjectName("RzRadioGroup2");
    RzRadioGroup2->setItemIndex(0);
    top->addWidget(RzRadioGroup1);
    top->addWidget(RzRadioGroup2);

    auto* options = new QGroupBox("统计选项", this);
    auto* optionsLayout = new QVBoxLayout(options);
    CheckBox1 = new QCheckBox("减退货", options);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    optionsLayout->addWidget(CheckBox1);
    top->addWidget(options);

    auto* dates = new QGroupBox("统计时间：", this);
    auto* datesLayout = new QHBoxLayout(dates);
    AddDateRange(dates, datesLayout, DateTimePicker1, DateTimePicker2);
    DateTimePicker1->setDate(Clock::today().addMonths(-1));
    top->addWidget(dates);

    auto* buttons = new QVBoxLayout;
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "查找");
    buttons->addWidget(RzBitBtn2);
    if (spec.sales) {
        RzBitBtn1 = NamedButton(this, "RzBitBtn1", "打印");
        DesignMenu = new QMenu(this);
        DesignMenu->setObjectName("DesignMenu");
        // Design actions are numbered from 0, the grouping's index, which DesignClick passes on to
        // the template "report/销售统计qry<i>".
        for (int i = 0; i < groupings().size(); ++i) {
            QAction* a =
                NamedAction(DesignMenu, qPrintable(QString("Design%1").arg(i)), groupings()[i].designItem);
            connect(a, &QAction::triggered, this, [this, i] { DesignClick(i); });
        }
        DesignButton = ReportWindow::menuButton(this, "DesignButton", "打印设计", DesignMenu);
        buttons->addWidget(RzBitBtn1);
        buttons->addWidget(DesignButton);
        // RzBitBtn1 exists only in sales windows, so it is connected only here.
        connect(RzBitBtn1, &QPushButton::clicked, this, &StatsWindow::RzBitBtn1Click);
    }
    top->addLayout(buttons);
    top->addStretch(1);
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName("DBGridEh1");
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    ShowFilter = NamedAction(PopupMenu1, "ShowFilter", "显示过滤");
    Series1 = new QBarSeries(this);
    Series1->setObjectName("Series1");
    auto* chart = new QChart;
    chart->legend()->hide();
    QFont title = chart->titleFont();
    title.setPointSizeF(title.pointSizeF() + 2);
    title.setBold(true);
    chart->setTitleFont(title);
    DBChart1 = new QChartView(chart, split);
    DBChart1->setObjectName("DBChart1");
    DBChart1->setRenderHint(QPainter::Antialiasing);
    split->setObjectName("Splitter1");
    split->addWidget(DBGridEh1);
    split->addWidget(DBChart1);
    // The chart takes two fifths of the width unless the user moved the splitter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Initial widths 600 and 400 match the 3:2 stretch.
    split->setSizes({600, 400});
    KeepSplitterPosition(split, QString(spec.form) + ".Splitter1");
    layout->addWidget(split, 1);

    connect(RzBitBtn2, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn2Click(); // never a query of a date other than the one typed
    });
    // A change of measure redraws only the chart; the grid keeps its rows.
    connect(RzRadioGroup2->items(), &QButtonGroup::idClicked, this, &StatsWindow::RzRadioGroup2Click);
    connect(ShowFilter, &QAction::triggered, this, &StatsWindow::ShowFilterClick);

    // Running the first query here means the grid, the chart and m_shown are set before the window
    // is shown or anything is printed.
    RzBitBtn2Click();
}

const QList<Grouping>& StatsWindow::groupings() const {
    return m_spec.sales ? salesGroupings() : purchaseGroupings();
}

void StatsWindow::FormShow() {
    SizeAndCentre(this);
}

Measure StatsWindow::measure() const {
    // Any index other than 1 or 2, including -1 for no selection, gives Amount.
    switch (RzRadioGroup2->itemIndex()) {
    case 1:
        return Measure::Quantity;
    case 2:
        return Measure::Profit;
    default:
        return Measure::Amount;
    }
}

QStringList StatsWindow::gridFields(int grouping) const {
    const Grouping& g = groupings()[grouping];
    // Date groupings have no name table, so their first column is the date column itself. E.g.
    // sales 按日期 gives {xsrq, 数量, 金额, 毛利}, and 按商品 gives {mingcheng, xinghao, yanse, 数量, 金额, 毛利}.
    QStringList fields{g.names.isEmpty() ? g.column : QString("mingcheng")};
    // Model and colour beside the goods name tell its variants apart.
    if (g.names == "sp") fields += QStringList{"xinghao", "yanse"};
    fields += QStringList{"数量", "金额"};
    if (m_spec.sales) fields << "毛利";
    return fields;
}

GroupedQuery StatsWindow::grouping(int n, bool lessReturns, const QDate& from, const QDate& to) const {
    const Grouping& g = groupings()[n];
    return m_spec.sales ? salesGroups(g, lessReturns, from, to) : purchaseGroups(g, lessReturns, from, to);
}

void StatsWindow::RzBitBtn2Click() {
    // qMax keeps a selection of -1 from indexing the groupings.
    const int n = qMax(0, RzRadioGroup1->itemIndex());
    const Grouping& g = groupings()[n];
    const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
    const bool less = CheckBox1->isChecked();
    // The old chart goes with the old rows, while the new ones are worked out.
    clearChart();
    QString error;
    if (!DBGridEh1->setGroupedQuery(grouping(n, less, from, to), &error)) Prompt::error(error);
    // These record what the grid now shows; drawChart compares against them, and the printouts use
    // them.
    m_shown = n;
    m_dates = {from, to, false};
    m_shownLessReturns = less;

    const QStringList fields = gridFields(n);
    DBGridEh1->setColumns(fields);
    DBGridEh1->setCaption(fields[0], g.caption);
    DBGridEh1->clearFooters();
    // The first column carries the label. Every other column is summed, except xinghao and yanse,
    // which instead get their captions from the sp captions with a fallback text.
    DBGridEh1->setFooter(fields[0], DataGrid::FooterKind::Text, "合计：");
    for (const QString& f : fields.mid(1)) {
        if (f == "xinghao" || f == "yanse")
            DBGridEh1->setCaption(f, Captions::read("sp", f, f == "xinghao" ? "商品型号" : "商品颜色"));
        else
            DBGridEh1->setFooter(f, DataGrid::FooterKind::Sum);
    }
    DBGridEh1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The chart is drawn after the grid is filled, so it can take its bars from the grid's rows.
    drawChart();
}

void StatsWindow::RzRadioGroup2Click() {
    drawChart();
}

void StatsWindow::clearChart() {
    QChart* chart = DBChart1->chart();
    // Series1 is reused across draws, so it is detached only when it is attached.
    if (chart->series().contains(Series1)) chart->removeSeries(Series1);
    // A removed axis is the caller's to delete.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // QBarSeries::clear deletes the old bar sets, so each draw starts with none.
    Series1->clear();
    chart->setTitle({});
}

// The chart follows "统计方式：" as it is set now, which may differ from the
// grouping the grid shows: the ten largest groups by the measure, largest
// first, equal ones by their key. Of the grid's grouping they are taken from
// the grid's rows, of their moment; of another, worked out alone.
void StatsWindow::drawChart() {
    const int n = qMax(0, RzRadioGroup1->itemIndex());
    const Grouping& g = groupings()[n];
    const Measure m = measure();
    const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
    const bool less = CheckBox1->isChecked();
    clearChart();
    DBChart1->chart()->setTitle(g.chartTitle);

    SqlPageModel alone;
    const QAbstractItemModel* rows = DBGridEh1->sourceModel();
    const auto* shown = qobject_cast<const SqlPageModel*>(rows);
    // The grid's rows are reused only when the model is a SqlPageModel and the grouping, both
    // dates and the returns option equal those of the last 查找. E.g. switching 统计方式 to 按仓库 without
    // 查找 makes n differ from m_shown, so the groups are queried here instead.
    if (!shown || n != m_shown || from != m_dates.from || to != m_dates.to || less != m_shownLessReturns) {
        const GroupedQuery q = grouping(n, less, from, to);
        QString error;
        // `alone` lives only for this call, which is enough because the bars copy their values
        // before it returns.
        if (!alone.setQuery(q.sql(), q.params(), {}, &error, &q)) {
            Prompt::error(error);
            return;
        }
        shown = &alone;
    }
    const QSqlRecord& record = shown->record();
    const int key = record.indexOf(g.column), name = record.indexOf("mingcheng"),
              figure = record.indexOf(measureField(m));
    // Goods carry their model and colour, so variants of one name read apart.
    QList<int> variants;
    for (const char* variant : {"xinghao", "yanse"})
        if (const int i = record.indexOf(variant); i >= 0) variants << i;
    struct Bar {
        double value;
        QString key;
        QStringList parts;
    };
    QList<Bar> bars;
    for (int r = 0; r < shown->rowCount(); ++r) {
        const auto at = [&](int c) { return shown->index(r, c).data(Qt::EditRole); };
        // A label's parts are the name first, then model and colour when the rows have them.
        Bar bar{at(figure).toDouble(), at(key).toString(), {at(name).toString()}};
        for (int i : variants)
            bar.parts << at(i).toString();
        bars << bar;
    }
    const auto larger = [](const Bar& a, const Bar& b) {
        // Equal values fall back to the key in ascending order, so ties always come out in the
        // same order.
        return a.value != b.value ? a.value > b.value : a.key < b.key;
    };
    // E.g. 7 groups give 7 bars; 25 groups give 10.
    const qsizetype top = qMin<qsizetype>(10, bars.size());
    // Only the first `top` entries are sorted; the rest stay in unspecified order and are not
    // drawn.
    std::partial_sort(bars.begin(), bars.begin() + top, bars.end(), larger);

    auto* set = new QBarSet(measureField(m));
    QStringList labels;
    for (qsizetype i = 0; i < top; ++i) {
        addChartLabel(labels, bars[i].parts);
        set->append(bars[i].value);
    }
    QChart* chart = DBChart1->chart();
    // The series takes ownership of the set, and clearChart's Series1->clear() deletes it on the
    // next draw.
    Series1->append(set);
    chart->addSeries(Series1);
    auto* x = new QBarCategoryAxis;
    x->setTitleText(g.caption);
    x->append(labels);
    if (labels.size() > 4) x->setLabelsAngle(-45); // long names stay whole side by side
    // The chart owns the axis from here on; clearChart removes and deletes it before the next
    // draw.
    chart->addAxis(x, Qt::AlignBottom);
    Series1->attachAxis(x);
    auto* y = new QValueAxis;
    y->setTitleText(measureField(m));
    chart->addAxis(y, Qt::AlignLeft);
    Series1->attachAxis(y);
}

Report StatsWindow::printoutOf(int grouping) {
    const Grouping& g = groupings()[grouping];
    // What the grid shows of the grouping (goods with model and colour) and its code.
    QStringList fields = QStringList{g.column, "mingcheng"} + gridFields(grouping);
    fields.removeDuplicates();
    const ReportDataset rows =
        grouping == m_shown ? GridReport::fieldRows(DBGridEh1, fields) : ReportDataset(fields);
    // The dates are those of the last 查找, not what the pickers show now.
    return ReportWindow::printout(QString("report/销售统计qry%1").arg(grouping),
                                  QString("frxDBDataset%1").arg(grouping), rows, m_dates);
}

// Prints the grouping of the last 查找, whatever "统计方式：" shows now.
void StatsWindow::RzBitBtn1Click() {
    // m_shown is set by the constructor's first 查找, so there is always a grouping to print.
    LastPrintout = printoutOf(m_shown);
    LastPrintout.preview(this);
}

void StatsWindow::DesignClick(int grouping) {
    // Any grouping can be designed, not only the shown one; see printoutOf for the empty dataset
    // it then gets.
    LastPrintout = printoutOf(grouping);
    LastPrintout.design(this);
}

void StatsWindow::ShowFilterClick() {
    // The filter row belongs to the grid only; the chart keeps every group.
    ReportWindow::showFilterRow(DBGridEh1);
}
