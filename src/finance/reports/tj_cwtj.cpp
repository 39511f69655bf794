/*
 * Builds the finance analysis over the gsccmx movements. FinanceAnalysis::sql writes the statement
 * for a filter, and Ttj_cwtj_frm fills three trees (kinds of movement, counterparts, staff) whose
 * selected node picks the filter and its value. The constructor fills the trees first, then loads
 * the grid with the Empty filter, so columns and footers exist before any 查询. On 查询,
 * RzBitBtn1Click reads the current page's node and calls runQuery, which binds the two dates and,
 * for any filter but None, one value. N1Click saves the grid layout under the same section the
 * constructor restores from.
 */
#include "finance/reports/tj_cwtj.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/prompt.h"
#include "core/ui/sqlpagemodel.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

Ttj_cwtj_frm* tj_cwtj_frm = nullptr;
static Windows::Register<Ttj_cwtj_frm> reg("tj_cwtj_frm", tj_cwtj_frm);

// Kind, Party and Staff each add one ? after the two date marks; None and Empty add none.
QString FinanceAnalysis::sql(Filter filter) {
    QString sql = "select m.kahao, m.khmc, m.jine, " +
                  CodeNames::name("yewuyuan", "mingcheng", "m.ywybianhao") +
                  " as czywymc, m.rq, m.mx, m.lsh, m.ywybianhao, m.gl, m.\"编号\" from gsccmx m "
                  "where m.rq between ? and ?";
    switch (filter) {
    case Filter::None:
        break;
    case Filter::Kind:
        sql += " and m.mx = ?";
        break;
    case Filter::Party:
        // By name, as the movements carry the name shown by their document.
        sql += " and m.khmc = ?";
        break;
    case Filter::Staff:
        sql += " and m.ywybianhao = ?";
        break;
    case Filter::Empty:
        // 1 = 0 keeps the statement valid, with its columns known, while it matches no row.
        sql += " and 1 = 0";
        break;
    }
    // Ordering by date and then by 编号 keeps the movements of one day in booking order.
    return sql + " order by m.rq, m.\"编号\"";
}

// For example, a code holding "ghs" anywhere counts as a supplier's: the test looks only at the
// code, not at which table the row came from.
bool FinanceAnalysis::isSupplierCode(const QString& code) {
    return code.contains("GHS", Qt::CaseInsensitive);
}

namespace {
// "全部", then a node per row of the statement (name, then code when it has
// one), read in short reads of one moment so the file is not held meanwhile.
void fillTree(QTreeWidget* tree, const QString& sql, bool markSuppliers = false) {
    // Updates stay off during the rebuild, so the tree repaints once at the end.
    tree->setUpdatesEnabled(false);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("全部")});
    // The root carries an empty code, and RzBitBtn1Click treats any parentless node as no filter.
    root->setData(0, Qt::UserRole, QString());
    QList<QVariantList> rows;
    QString error;
    if (!SqlPageModel::rowsOf(sql, &rows, &error)) Prompt::error(error);
    for (const QVariantList& row : rows) {
        auto* node = new QTreeWidgetItem(root, {row.value(0).toString()});
        // The code is the second column when the row has more than one, else the first. The kinds
        // query selects only mx, so each kind node's code is its own text.
        const QString code = row.value(row.size() > 1 ? 1 : 0).toString();
        node->setData(0, Qt::UserRole, code);
        // Only the counterpart tree passes markSuppliers, so supplier codes show red only there,
        // matching that tree's tooltip.
        if (markSuppliers && FinanceAnalysis::isSupplierCode(code)) node->setForeground(0, QColor(Qt::red));
    }
    tree->expandAll();
    tree->setUpdatesEnabled(true);
}
} // namespace

Ttj_cwtj_frm::Ttj_cwtj_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("tj_cwtj_frm");
    setWindowTitle("财务往来分析");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----财务往来分析-----"));

    auto* top = new QHBoxLayout;
    auto* dates = new QGroupBox("日期", this);
    dates->setObjectName("RzGroupBox1");
    auto* datesRow = new QHBoxLayout(dates);
    AddDateRange(dates, datesRow, DateTimePicker1, DateTimePicker2);
    top->addWidget(dates);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "查询");
    top->addWidget(RzBitBtn1);
    top->addStretch(1);
    layout->addLayout(top);

    auto* body = new QSplitter(this);
    RzPageControl1 = new QTabWidget(body);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    RzTreeView1 = NamedTree(TabSheet1, "RzTreeView1");
    (new QVBoxLayout(TabSheet1))->addWidget(RzTreeView1);
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    RzTreeView2 = NamedTree(TabSheet2, "RzTreeView2");
    RzTreeView2->setToolTip("黑字显示会员姓名，红字显示供货商名称");
    (new QVBoxLayout(TabSheet2))->addWidget(RzTreeView2);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    RzTreeView3 = NamedTree(TabSheet3, "RzTreeView3");
    (new QVBoxLayout(TabSheet3))->addWidget(RzTreeView3);
    RzPageControl1->addTab(TabSheet1, "帐户");
    RzPageControl1->addTab(TabSheet2, "往来单位");
    RzPageControl1->addTab(TabSheet3, "经办人");
    DBGridEh1 = new DataGrid(body);
    body->addWidget(RzPageControl1);
    body->addWidget(DBGridEh1);
    // The stretch goes to the grid at index 1, so the tree pages keep their width when the window
    // grows.
    body->setStretchFactor(1, 1);
    layout->addWidget(body, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click(); // never a query of a date other than the one typed
    });
    connect(N1, &QAction::triggered, this, &Ttj_cwtj_frm::N1Click);

    // The kinds tree gets one node per distinct mx value, and 查询 filters on the node's text.
    fillTree(RzTreeView1, "select distinct mx from gsccmx order by mx");
    // The members, then the suppliers, read at one moment.
    fillTree(RzTreeView2,
             "select mingcheng, bianhao, 0 as part, id from khinfo union all "
             "select mingcheng, bianhao, 1, id from gy order by part, id",
             true);
    // Staff are listed by id; each node carries bianhao, which Filter::Staff compares with
    // ywybianhao.
    fillTree(RzTreeView3, "select mingcheng, bianhao, id from yewuyuan order by id");
    // The counterpart page starts in front, so it is the page 查询 reads unless another page is
    // chosen.
    RzPageControl1->setCurrentWidget(TabSheet2);

    const QDate today = Clock::today();
    // The default range runs from one month before today to today, for example from 15 February to
    // 15 March.
    DateTimePicker1->setDate(today.addMonths(-1));
    DateTimePicker2->setDate(today);

    // Empty until 查询, but with its columns and zero footers.
    QString error;
    // The two empty strings only fill the date marks; with Filter::Empty no row matches whatever
    // they hold.
    if (!DBGridEh1->setQuery(FinanceAnalysis::sql(FinanceAnalysis::Filter::Empty), {QString(), QString()},
                             &error))
        Prompt::error(error);
    DBGridEh1->setColumns({"kahao", "khmc", "jine", "czywymc", "rq", "mx", "lsh"});
    DBGridEh1->setCaption("kahao", "财务");
    DBGridEh1->setCaption("khmc", "往来单位");
    DBGridEh1->setCaption("jine", "金额");
    DBGridEh1->setCaption("czywymc", "经办人");
    DBGridEh1->setCaption("rq", "日期");
    DBGridEh1->setCaption("mx", "明细");
    DBGridEh1->setCaption("lsh", "业务流水号");
    DBGridEh1->setFooter("kahao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("jine", DataGrid::FooterKind::Sum);
    // The 明细 footer counts rows instead of summing them.
    DBGridEh1->setFooter("mx", DataGrid::FooterKind::Count);
    // The layout is restored last, after the columns exist, from the same section N1Click saves
    // to.
    GridLayout::restore(DBGridEh1, layoutSection());
}

// This is the object name followed by the grid name, giving "tj_cwtj_frmDBGridEh1".
QString Ttj_cwtj_frm::layoutSection() const {
    return objectName() + "DBGridEh1";
}

// A null node gives an empty code, just as a root does.
QString Ttj_cwtj_frm::NodeCode(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void Ttj_cwtj_frm::FormShow() {
    SizeAndCentre(this);
}

void Ttj_cwtj_frm::runQuery(FinanceAnalysis::Filter filter, const QVariant& value) {
    // Dates are read from the pickers at query time, so each 查询 uses what they show at that
    // moment.
    QVariantList params{Clock::dateText(DateTimePicker1->date()), Clock::dateText(DateTimePicker2->date())};
    // None binds nothing beyond the dates; every other filter passed here binds value to its one
    // extra mark.
    if (filter != FinanceAnalysis::Filter::None) params << value;
    QString error;
    if (!DBGridEh1->setQuery(FinanceAnalysis::sql(filter), params, &error)) Prompt::error(error);
}

void Ttj_cwtj_frm::RzBitBtn1Click() {
    using FinanceAnalysis::Filter;
    const QWidget* page = RzPageControl1->currentWidget();
    // Any page other than the first two falls back to the staff tree.
    const QTreeWidget* tree = page == TabSheet1 ? RzTreeView1 : page == TabSheet2 ? RzTreeView2 : RzTreeView3;
    const QTreeWidgetItem* node = tree->currentItem();
    // With no selection, or with the root 全部 selected, no filter is applied and every movement of
    // the range shows.
    if (!node || !node->parent()) {
        runQuery(Filter::None, {});
        return;
    }
    // Kinds and counterparts filter by the node's text, since mx and khmc hold names; staff filter
    // by the node's code.
    if (page == TabSheet1)
        runQuery(Filter::Kind, node->text(0));
    else if (page == TabSheet2)
        runQuery(Filter::Party, node->text(0));
    else
        runQuery(Filter::Staff, NodeCode(node));
}

void Ttj_cwtj_frm::N1Click() {
    GridLayout::save(DBGridEh1, layoutSection());
}
