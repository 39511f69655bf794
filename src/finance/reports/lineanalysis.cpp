/*
 * Shows sales or purchase lines three ways, by goods, by counterpart and by staff member, each
 * page a tree beside its own grid, all three grids sharing one statement built by 查询.
 * RzBitBtn1Click builds that statement from the chosen kind, the dates and the condition of the
 * current page's selected node, forgets which grids already hold it and loads only the active
 * grid; PageChange loads another grid the first time its page is shown after that. The goods tree
 * is either a category tree or a tree of goods attributes, chosen by a setting, and buildTrees and
 * PageCondition test tv to know which one exists. Printing and layout saving act on the active
 * grid, with layouts keyed by window name plus grid name.
 */
#include "finance/reports/lineanalysis.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/dbtree.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "core/ui/sqlpagemodel.h"
#include "finance/reports/reportwindow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ReportLines;

namespace {
// On counterpart and staff nodes this role holds the code; on an attribute root it holds the sp
// column name.
constexpr int CodeRole = Qt::UserRole;

// A tree beside a grid on one page.
QWidget* page(QTabWidget* tabs, QWidget* tree, DataGrid* grid) {
    auto* w = new QWidget(tabs);
    auto* row = new QHBoxLayout(w);
    // Reparenting makes the page own the tree and the grid, which share the row one part to four.
    tree->setParent(w);
    grid->setParent(w);
    row->addWidget(tree, 1);
    row->addWidget(grid, 4);
    return w;
}

// "全部", then one node per row: its name, carrying its code.
void fillCodes(QTreeWidget* tree, const QString& table) {
    // 全部 carries no code and has no parent, so selecting it gives no condition, which means every
    // line.
    auto* root = new QTreeWidgetItem(tree, {"全部"});
    QList<QVariantList> rows;
    QString error;
    // On a failed read the tree keeps only 全部.
    if (!SqlPageModel::rowsOf("select bianhao, mingcheng, id from " + table + " order by id", &rows,
                              &error)) {
        Prompt::error(error);
        return;
    }
    for (const QVariantList& row : rows) {
        auto* node = new QTreeWidgetItem(root, {row.value(1).toString()});
        // Column 0 is bianhao, stored as the code; column 1, mingcheng, is shown; id only orders
        // the rows.
        node->setData(0, CodeRole, row.value(0).toString());
    }
    root->setExpanded(true);
}

DataGrid* namedGrid(const char* name) {
    // Created without a parent; page() gives it one.
    auto* g = new DataGrid;
    g->setObjectName(name);
    return g;
}
} // namespace

LineAnalysisWindow::LineAnalysisWindow(const LineAnalysisSpec& spec, QWidget* parent)
    : PrintingWindow(parent), m_spec(spec) {
    setObjectName(spec.form);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, spec.heading));

    auto* top = new QHBoxLayout;
    RzRadioGroup1 = new RadioGroup("选择类型", spec.kinds, this);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    RzRadioGroup1->setItemIndex(0);
    top->addWidget(RzRadioGroup1);
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "查询");
    PrintButton = NamedButton(this, spec.printButton, "打印");
    PrintMenu = groupedPrintMenu(spec.templateName, spec.counterpartItem);
    top->addWidget(RzBitBtn1);
    top->addWidget(PrintButton);
    top->addWidget(ReportWindow::menuButton(this, "PrintMenuButton", "统计打印", PrintMenu));
    top->addStretch(1);
    layout->addLayout(top);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    DBGridEh1 = namedGrid("DBGridEh1");
    DBGridEh2 = namedGrid("DBGridEh2");
    DBGridEh3 = namedGrid("DBGridEh3");
    QWidget* goodsTree;
    // A missing setting chooses the category tree; only one of tv and RzTreeView1 is created.
    if (dm->RzRegIniFile1.readBool("othertreeview", "tree2", true)) {
        tv = new TqzvDBTreeView;
        tv->setObjectName("tv");
        goodsTree = tv;
    } else {
        RzTreeView1 = NamedTree(nullptr, "RzTreeView1");
        goodsTree = RzTreeView1;
    }
    RzTreeView2 = NamedTree(nullptr, "RzTreeView2");
    RzTreeView3 = NamedTree(nullptr, "RzTreeView3");
    RzPageControl1->addTab(page(RzPageControl1, goodsTree, DBGridEh1), "按商品");
    RzPageControl1->addTab(page(RzPageControl1, RzTreeView2, DBGridEh2), spec.counterpartPage);
    RzPageControl1->addTab(page(RzPageControl1, RzTreeView3, DBGridEh3), "按经办人");
    layout->addWidget(RzPageControl1, 1);

    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    // One popup menu serves all three grids; its N1 saves the layout of whichever grid is active.
    DBGridEh2->setPopupMenu(PopupMenu1);
    DBGridEh3->setPopupMenu(PopupMenu1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    buildTrees();
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click(); // never a query of a date other than the one typed
    });
    connect(PrintButton, &QPushButton::clicked, this, &LineAnalysisWindow::PrintClick);
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &LineAnalysisWindow::PageChange);
    connect(N1, &QAction::triggered, this, &LineAnalysisWindow::N1Click);
    // A double-click on a value, counterpart or staff member queries; the category tree does not.
    for (QTreeWidget* t : {RzTreeView1, RzTreeView2, RzTreeView3})
        if (t) connect(t, &QTreeWidget::itemDoubleClicked, this, &LineAnalysisWindow::RzBitBtn1Click);

    // It opens on today's lines, every grid showing them.
    RzBitBtn1Click();
    // After the first 查询 only the active grid holds rows; these calls load the other two, and
    // showRows skips the one already loaded.
    for (DataGrid* g : {DBGridEh1, DBGridEh2, DBGridEh3})
        showRows(g);
    // The commission column appears only on the staff grid, and only for sales.
    setUpGrid(DBGridEh1, false);
    setUpGrid(DBGridEh2, false);
    setUpGrid(DBGridEh3, spec.sales);
}

void LineAnalysisWindow::buildTrees() {
    if (tv) {
        LoadCategoryTree(tv, m_categories);
    } else {
        // One root per goods attribute, one node per value in use.
        const QList<std::pair<QString, QString>> roots{
            {"leixing", "类型"}, {"scchangjia", "厂家"}, {"candi", "厂家"}, {"danwei", "单位"}};
        // Each root stores its column in CodeRole; a child's condition pairs that column with the
        // child's own text.
        for (const auto& [column, def] : roots) {
            auto* root = new QTreeWidgetItem(RzTreeView1, {Captions::read("sp", column, def)});
            root->setData(0, CodeRole, column);
            QSqlQuery q =
                dm->OpenSQL(QString("select distinct %1 from sp where %1 <> '' order by %1").arg(column));
            while (q.next())
                new QTreeWidgetItem(root, {q.value(0).toString()});
        }
    }
    fillCodes(RzTreeView2, m_spec.counterpartTable);
    fillCodes(RzTreeView3, "yewuyuan");
}

void LineAnalysisWindow::FormShow() {
    SizeAndCentre(this);
}

DataGrid* LineAnalysisWindow::ActiveGrid() const {
    switch (RzPageControl1->currentIndex()) {
    case 1:
        return DBGridEh2;
    case 2:
        return DBGridEh3;
    default:
        return DBGridEh1;
    }
}

// An empty Condition, given for no selection or a root node, leaves the lines unfiltered.
Condition LineAnalysisWindow::PageCondition() const {
    switch (RzPageControl1->currentIndex()) {
    case 0:
        if (tv) {
            QTreeWidgetItem* node = tv->currentItem();
            if (!node || tv->isRoot(node)) return {};
            return goodsInCategories(GetCategoryKeyList(tv, node));
        } else {
            QTreeWidgetItem* node = RzTreeView1->currentItem();
            if (!node || !node->parent()) return {};
            return goodsWithAttribute(node->parent()->data(0, CodeRole).toString(), node->text(0));
        }
    case 1:
    case 2: {
        QTreeWidget* tree = RzPageControl1->currentIndex() == 1 ? RzTreeView2 : RzTreeView3;
        QTreeWidgetItem* node = tree->currentItem();
        if (!node || !node->parent()) return {};
        const QString code = node->data(0, CodeRole).toString();
        return RzPageControl1->currentIndex() == 1 ? counterpart(code) : staff(code);
    }
    default:
        return {};
    }
}

void LineAnalysisWindow::RzBitBtn1Click() {
    m_from = DateTimePicker1->date();
    m_to = DateTimePicker2->date();
    // qMax turns an index of -1, nothing chosen, into kind 0.
    const Kind kind = Kind(qMax(0, RzRadioGroup1->itemIndex()));
    const Condition c = PageCondition();
    // Without the category tree, the old customer returns still count.
    m_statement = m_spec.sales ? salesLines(kind, !CategoryMode(), c, m_from, m_to)
                               : purchaseLines(kind, c, m_from, m_to);
    // Clearing makes each grid run the new statement once when it is next shown; the condition
    // came only from the current page's tree, so every grid shows the same filtered rows.
    m_current.clear();
    showRows(ActiveGrid());
}

void LineAnalysisWindow::showRows(DataGrid* grid) {
    // Each grid runs a given statement at most once.
    if (m_current.contains(grid)) return;
    m_current << grid;
    QString error;
    if (!grid->setQuery(m_statement.sql, m_statement.params, &error, {}, m_statement.shape))
        Prompt::error(error);
}

// The grid of the new page shows the rows of the last 查询.
void LineAnalysisWindow::PageChange() {
    showRows(ActiveGrid());
}

void LineAnalysisWindow::setUpGrid(DataGrid* g, bool commission) {
    const bool s = m_spec.sales;
    const QString price = s ? "danjia" : "jinjia";
    const QString date = s ? "xsrq" : "jhrq";
    // For purchase without commission this gives 13 columns, ending czkhmc, czckmc, jhrq,
    // spdanwei; for sales with commission 16, adding mltj, zdyms and khjf and using danjia and
    // xsrq.
    QStringList columns{"czywymc", "czspmc",   "czspguige", "czspxh", "czspyanse",
                        price,     "shuliang", "zhekou",    "xjjine"};
    if (s) columns << "mltj";
    columns << "czkhmc";
    if (s) columns << "zdyms";
    columns << "czckmc" << date;
    if (commission) columns << "khjf";
    columns << "spdanwei";
    g->setColumns(columns);
    g->setCaption("czywymc", "经办人");
    g->setCaption("czspmc", "商品名称");
    g->setCaption("czspguige", Captions::read("sp", "guige", "商品规格"));
    g->setCaption("czspxh", Captions::read("sp", "xinghao", "商品型号"));
    g->setCaption("czspyanse", Captions::read("sp", "yanse", "商品颜色"));
    g->setCaption(price, "单价");
    g->setCaption("shuliang", "数量");
    g->setCaption("zhekou", "折扣");
    g->setCaption("xjjine", "小计金额");
    // Captions are set for mltj, zdyms and khjf even on grids that lack those columns.
    g->setCaption("mltj", "毛利");
    g->setCaption("czkhmc", s ? "会员姓名" : "供货商");
    g->setCaption("zdyms", "描述");
    g->setCaption("czckmc", "仓库名称");
    g->setCaption(date, s ? "销售日期" : "日期");
    g->setCaption("khjf", "员工提成");
    g->setCaption("spdanwei", "单位");
    g->setFooter("czspmc", DataGrid::FooterKind::Text, "合计：");
    g->setFooter("xjjine", DataGrid::FooterKind::Sum);
    g->setFooter("shuliang", DataGrid::FooterKind::Sum);
    if (s) g->setFooter("mltj", DataGrid::FooterKind::Sum);
    if (commission) g->setFooter("khjf", DataGrid::FooterKind::Sum);
    // The restore key is the window name plus the grid name, matching N1Click's save.
    GridLayout::restore(g, objectName() + g->objectName());
}

QStringList LineAnalysisWindow::datasetFields() const {
    QStringList f =
        m_spec.sales ? QStringList{"sfpf",     "tcds",   "liushuihao", "spbianhao",  "ckbianhao", "danjia",
                                   "shuliang", "zhekou", "xjjine",     "ywybianhao", "khbianhao", "avgprice",
                                   "xsrq",     "mltj",   "zdyms",      "khjf"}
                     : QStringList{"liushuihao", "spbianhao", "ckbianhao",  "jinjia",    "shuliang",
                                   "zhekou",     "xjjine",    "ywybianhao", "khbianhao", "jhrq"};
    // The name fields common to both sides follow the side's own fields, giving 24 fields for
    // sales and 18 for purchases.
    return f + QStringList{"czywymc",   "czspmc",   "czspguige", "czspxh",
                           "czspyanse", "spdanwei", "czkhmc",    "czckmc"};
}

Report LineAnalysisWindow::printout(const QString& templateName) {
    // The rows come from the active grid, with the dates of the last 查询 and the single-day flag
    // always false, so the printout always names a range.
    return ReportWindow::printout(templateName, "frxDBDataset1",
                                  GridReport::fieldRows(ActiveGrid(), datasetFields()),
                                  {m_from, m_to, false});
}

void LineAnalysisWindow::PrintClick() {
    // 打印 prints the spec's own template from the report folder; the grouped templates come through
    // the 统计打印 menu.
    PrintTemplate("report/" + m_spec.templateName);
}

void LineAnalysisWindow::N1Click() {
    DataGrid* g = ActiveGrid();
    // Saved under the window name plus the grid name, which setUpGrid restores.
    GridLayout::save(g, objectName() + g->objectName());
}
