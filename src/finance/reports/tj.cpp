/*
 * Builds the member consumption report. MemberConsumption::lines writes the statement of yewuc
 * lines for a date range, and Ttj_frm hands that statement to DayRangeReport through statement,
 * with the kind chosen in the menu kept in m_kind. The constructor puts the base's page control
 * and grid on one untabbed sheet, wires the three menu items to setKind, and calls start only
 * after every widget it adds exists. statement records the dates it is asked for, so setKind can
 * rerun the last range with a new kind without a fresh 查找.
 */
#include "finance/reports/tj.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "finance/reports/reportwindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

Ttj_frm* tj_frm = nullptr;
static Windows::Register<Ttj_frm> reg("tj_frm", tj_frm);

namespace MemberConsumption {

ReportLines::Statement lines(const QDate& from, const QDate& to, Kind kind) {
    // Each call asks CodeNames::name for a column of table sp keyed by the line's l.spbianhao;
    // five of the name columns are built this way.
    const auto goods = [](const QString& column) { return CodeNames::name("sp", column, "l.spbianhao"); };
    // mltj is the amount less the average cost times the quantity: xjjine 100, avgprice 30 and
    // shuliang 2 give 100 - 60 = 40.
    QString sql = "select l.liushuihao, l.spbianhao, l.ckbianhao, l.danjia, l.shuliang, l.zhekou, l.xjjine, "
                  "l.ywybianhao, l.khbianhao, l.avgprice, l.xsrq, l.sfpf, l.id, "
                  "(l.xjjine - l.avgprice * l.shuliang) as mltj, " +
                  goods("mingcheng") + " as spmingcheng, " + goods("guige") + " as spguige, " +
                  goods("xinghao") + " as spxinghao, " + goods("yanse") + " as spyanse, " + goods("danwei") +
                  " as spdanwei, " + CodeNames::name("ck", "mingcheng", "l.ckbianhao") + " as ckmingcheng, " +
                  CodeNames::name("khinfo", "mingcheng", "l.khbianhao") +
                  " as khmingcheng from yewuc l where l.xsrq between ? and ?";
    // The two dates fill the two ? of the between clause, in order; a kind, when one is set, is
    // appended as the third.
    QVariantList params{Clock::dateText(from), Clock::dateText(to)};
    // Kind::All adds no sfpf condition, so lines of every sfpf value are kept, not only 销售 and 退货.
    if (kind != Kind::All) {
        sql += " and l.sfpf = ?";
        params << QString(kind == Kind::Sales ? "销售" : "退货");
    }
    // Ordering by date, then serial number, then id keeps lines of one date and one serial in a
    // fixed order.
    sql += " order by l.xsrq, l.liushuihao, l.id";
    return {sql, params};
}

} // namespace MemberConsumption

Ttj_frm::Ttj_frm(QWidget* parent)
    : DayRangeReport({.form = "tj_frm",
                      .caption = "会员消费报表",
                      .heading = "------会员消费报表------",
                      .pageControl = "RzPageControl2",
                      .dayFind = "RzBitBtn1",
                      .dayPrint = "RzBitBtn5",
                      .rangeFind = "RzBitBtn2",
                      .rangePrint = "RzBitBtn4",
                      .pageKey = "pageindex",
                      .templateName = "统计天月销售",
                      .counterpartItem = "按客户"},
                     parent) {
    // The day and range pages and the grid sit on the one page "实际销售".
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    // With the tab bar hidden, the single sheet shows as a plain panel.
    RzPageControl1->tabBar()->hide();
    auto* sheet = new QWidget(RzPageControl1);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // PageControl and DBGridEh1 belong to DayRangeReport and are placed on this sheet, the grid
    // taking the spare height through stretch 1.
    sheetLayout->addWidget(PageControl);
    sheetLayout->addWidget(DBGridEh1, 1);
    RzPageControl1->addTab(sheet, "实际销售");
    // The static_cast needs the window's layout to be a QVBoxLayout; the cast itself does not
    // check this.
    static_cast<QVBoxLayout*>(layout())->addWidget(RzPageControl1, 1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    MenuItem1 = NamedAction(PopupMenu2, "MenuItem1", "销售和退货");
    MenuItem2 = NamedAction(PopupMenu2, "MenuItem2", "销售");
    MenuItem3 = NamedAction(PopupMenu2, "MenuItem3", "退货");
    connect(MenuItem1, &QAction::triggered, this, &Ttj_frm::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &Ttj_frm::MenuItem2Click);
    connect(MenuItem3, &QAction::triggered, this, &Ttj_frm::MenuItem3Click);
    // Both buttons open the same PopupMenu2, so a choice made from either page sets the kind for
    // both pages.
    DayKindMenu = ReportWindow::menuButton(PageControl->widget(0), "DayKindMenu", "销售和退货", PopupMenu2);
    RangeKindMenu =
        ReportWindow::menuButton(PageControl->widget(1), "RangeKindMenu", "销售和退货", PopupMenu2);
    // Before the stretch that ends each row.
    DayRow->insertWidget(DayRow->count() - 1, DayKindMenu);
    RangeRow->insertWidget(RangeRow->count() - 1, RangeKindMenu);
    start();
}

// m_from and m_to are mutable so this const override can store the range, which setKind later
// reuses together with m_kind.
ReportLines::Statement Ttj_frm::statement(const QDate& from, const QDate& to) const {
    m_from = from;
    m_to = to;
    return MemberConsumption::lines(from, to, m_kind);
}

void Ttj_frm::setKind(MemberConsumption::Kind kind, const QAction* item) {
    m_kind = kind;
    // Both buttons take the chosen item's text, so each page shows the kind in force.
    DayKindMenu->setText(item->text());
    RangeKindMenu->setText(item->text());
    // The rows on screen, those of the last query, narrowed or widened.
    const ReportLines::Statement s = statement(m_from, m_to);
    QString error;
    // On failure the error text is shown, but m_kind and the button texts keep the new choice.
    if (!DBGridEh1->setQuery(s.sql, s.params, &error, {}, s.shape)) Prompt::error(error);
}

// Each item passes itself, so setKind can copy the item's text onto the buttons.
void Ttj_frm::MenuItem1Click() {
    setKind(MemberConsumption::Kind::All, MenuItem1);
}

void Ttj_frm::MenuItem2Click() {
    setKind(MemberConsumption::Kind::Sales, MenuItem2);
}

void Ttj_frm::MenuItem3Click() {
    setKind(MemberConsumption::Kind::Returns, MenuItem3);
}

// Column order here is display order. Warehouse, goods and member captions go through
// Captions::read with the Chinese text as the third argument, and the footer sums quantity, amount
// and gross profit.
void Ttj_frm::setUpGrid() {
    DataGrid* g = DBGridEh1;
    g->setColumns({"ckmingcheng", "spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "shuliang",
                   "zhekou", "xjjine", "mltj", "khmingcheng", "xsrq", "sfpf", "spdanwei"});
    g->setCaption("ckmingcheng", Captions::read("ck", "mingcheng", "仓库名称"));
    g->setCaption("spmingcheng", Captions::read("sp", "mingcheng", "商品名称"));
    g->setCaption("spguige", Captions::read("sp", "guige", "商品规格"));
    g->setCaption("spxinghao", Captions::read("sp", "xinghao", "商品型号"));
    g->setCaption("spyanse", Captions::read("sp", "yanse", "商品颜色"));
    g->setCaption("danjia", "单价");
    g->setCaption("shuliang", "数量");
    g->setCaption("zhekou", "折扣");
    g->setCaption("xjjine", "小计金额");
    g->setCaption("mltj", "毛利");
    g->setCaption("khmingcheng", Captions::read("sjk", "mingcheng", "姓名"));
    g->setCaption("xsrq", "日期");
    g->setCaption("sfpf", "类型");
    g->setCaption("spdanwei", "单位");
    // The 合计： label sits in the goods name column, left of the summed columns.
    g->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    g->setFooter("xjjine", DataGrid::FooterKind::Sum);
    g->setFooter("shuliang", DataGrid::FooterKind::Sum);
    g->setFooter("mltj", DataGrid::FooterKind::Sum);
}

// Lists every field of the select except id, with ckmingcheng placed before the goods names rather
// than after them as in the select.
QStringList Ttj_frm::datasetFields() const {
    return {"liushuihao",  "spbianhao", "ckbianhao", "danjia",  "shuliang", "zhekou",     "xjjine",
            "ywybianhao",  "khbianhao", "avgprice",  "xsrq",    "sfpf",     "mltj",       "ckmingcheng",
            "spmingcheng", "spguige",   "spxinghao", "spyanse", "spdanwei", "khmingcheng"};
}
