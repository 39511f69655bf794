#include "finance/reports/tj_yybb.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Ttj_yybb_frm* tj_yybb_frm = nullptr;
static Windows::Register<Ttj_yybb_frm> reg("tj_yybb_frm", tj_yybb_frm);

namespace {
// The four sources of the sums in the order of their columns; a sale line's
// kind (`sfpf`) is bound with the dates.
struct Source {
    const char* table;
    const char* dateColumn;
    const char* kind; // empty: every line of the table
};
const Source Sources[] = {
    {"jhc", "jhrq", ""}, {"gsthc", "rq", ""}, {"yewuc", "xsrq", "销售"}, {"yewuc", "xsrq", "退货"}};

// The figures of the report, two of each source, in the order of their columns.
const QStringList Figures{"gsjh", "gsjhje", "gsth", "gsthje", "khxf", "khxfje", "khth", "khthje"};

// One source's lines by goods code, its two figures of the eight in place.
GroupedQuery::Part part(const Source& s, int slot, const QString& warehouse) {
    QStringList cols;
    const QString kind = QString::fromUtf8(s.kind);
    const QString sign = kind == "退货" ? "0 - " : "";
    for (int i = 0; i < Figures.size(); ++i)
        cols << (i == slot * 2       ? sign + "shuliang"
                 : i == slot * 2 + 1 ? sign + "xjjine"
                                     : QString("0")) +
                    " as " + Figures[i];
    GroupedQuery::Part p{
        s.table,
        s.dateColumn,
        QString("select spbianhao as gk, %1 from %2 where %3").arg(cols.join(", "), s.table, "%1"),
        {}};
    if (!kind.isEmpty()) {
        p.lines += " and sfpf = ?";
        p.params << kind;
    }
    if (!warehouse.isEmpty()) {
        p.lines += " and ckbianhao = ?";
        p.params << warehouse;
    }
    return p;
}
} // namespace

GroupedQuery BusinessReport::grouping(const QDate& from, const QDate& to, const QString& warehouse) {
    GroupedQuery q;
    q.rows = "select g.gk as cpbh, " + CodeNames::name("sp", "mingcheng", "g.gk") + " as czspmc, " +
             CodeNames::name("sp", "xinghao", "g.gk") + " as czspxh, " +
             CodeNames::name("sp", "yanse", "g.gk") +
             " as czspyanse, g.gsjh as 进货, g.gsjhje as 进货金额, g.gsth as 公司退货, g.gsthje as 退货金额, "
             "g.khxf as 销售, g.khxfje as 销售金额, g.khth as 客户退货, g.khthje as 客户退货金额, 0 as 库存 "
             "from %1 g order by cpbh";
    q.figures = Figures;
    for (int slot = 0; slot < 4; ++slot)
        q.parts << part(Sources[slot], slot, warehouse);
    q.from = Clock::dateText(from);
    q.to = Clock::dateText(to);
    return q;
}

Ttj_yybb_frm::Ttj_yybb_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("tj_yybb_frm");
    setWindowTitle("营业报表");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----营业报表-----"));
    auto* top = new QHBoxLayout;
    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName("RzComboBox1");
    top->addWidget(new QLabel("仓库：", this));
    top->addWidget(RzComboBox1);
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "查询");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "打印");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "打印设计");
    top->addWidget(RzBitBtn1);
    top->addWidget(RzBitBtn2);
    top->addWidget(RzBitBtn3);
    top->addStretch(1);
    layout->addLayout(top);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    N2 = NamedAction(PopupMenu1, "N2", "隐藏选中列");

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click(); // never a query of a date other than the one typed
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &Ttj_yybb_frm::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Ttj_yybb_frm::RzBitBtn3Click);
    connect(N1, &QAction::triggered, this, &Ttj_yybb_frm::N1Click);
    connect(N2, &QAction::triggered, this, &Ttj_yybb_frm::N2Click);

    // Only warehouses that have stock rows are offered.
    RzComboBox1->addItem("全部", BusinessReport::AllWarehouses);
    // The distinct warehouses of the stock rows, each found by the index from
    // the one before, so that the stock rows are not read one by one.
    QSqlQuery q = dm->OpenSQL("with recursive w(c) as (select min(ckbianhao) from kc union all "
                              "select (select min(ckbianhao) from kc where ckbianhao > w.c) from w "
                              "where w.c is not null) select c from w where c is not null");
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString name = CodeNames::of("ck", code);
        RzComboBox1->addItem(name.isEmpty() ? code : name, code);
    }
    RzComboBox1->setCurrentIndex(0);

    RzBitBtn1Click();
    // Model and colour beside the name tell the variants of one goods apart.
    const QList<QPair<QString, QString>> goods = {{"czspmc", "商品名称"},
                                                  {"czspxh", Captions::read("sp", "xinghao", "商品型号")},
                                                  {"czspyanse", Captions::read("sp", "yanse", "商品颜色")}};
    const QList<QPair<QString, QString>> sums = {
        {"进货", "进货数量"},         {"进货金额", "进货总额"},
        {"公司退货", "公司退货数量"}, {"退货金额", "公司退货总额"},
        {"销售", "销售数量"},         {"销售金额", "销售总额"},
        {"客户退货", "会员退货数量"}, {"客户退货金额", "会员退货总额"}};
    DBGridEh1->setTitledColumns(goods + sums);
    DBGridEh1->setFooter("czspmc", DataGrid::FooterKind::Text, "合计：");
    for (const auto& [field, caption] : sums)
        DBGridEh1->setFooter(field, DataGrid::FooterKind::Sum);
}

void Ttj_yybb_frm::FormShow() {
    SizeAndCentre(this);
}

void Ttj_yybb_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Ttj_yybb_frm::RzBitBtn1Click() {
    const QString chosen = RzComboBox1->currentData().toString();
    const bool one = chosen != BusinessReport::AllWarehouses;
    // The grid works the sums out in short reads.
    QString error;
    if (!DBGridEh1->setGroupedQuery(BusinessReport::grouping(DateTimePicker1->date(), DateTimePicker2->date(),
                                                             one ? chosen : QString()),
                                    &error))
        Prompt::error(error);
}

// What the grid shows prints; "公司名称" names the warehouse, not the company.
Report Ttj_yybb_frm::printout() {
    Report report("report/公司时段报表");
    report.setVariable("公司名称", "仓库：" + RzComboBox1->currentText());
    report.setDateRange(DateTimePicker1->date(), DateTimePicker2->date());
    report.setDataset("frxDBDataset1", GridReport::allRows(DBGridEh1));
    return report;
}

void Ttj_yybb_frm::RzBitBtn2Click() {
    LastPrintout = printout();
    LastPrintout.preview(this);
}

void Ttj_yybb_frm::RzBitBtn3Click() {
    LastPrintout = printout();
    LastPrintout.design(this);
}

void Ttj_yybb_frm::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void Ttj_yybb_frm::N2Click() {
    DBGridEh1->hideSelectedColumn();
}
