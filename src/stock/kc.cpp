/*
 * Lists stock per goods and warehouse in a grid whose query RefreshStock builds from three inputs:
 * the category node of tv, the warehouse in RzComboBox1 and an attribute pair set from
 * RzTreeView1. Only one of the two trees is shown, chosen at construction from the ini. The text
 * search filters the loaded rows without a new query, while 全部 and 取消 reset filters and requery
 * where needed. The count dialog reads this grid's current row and, after saving, calls showRow to
 * select the counted row again.
 */
#include "stock/kc.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/goodsgrouptree.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "stock/kcpandian.h"
#include "stock/kcpd.h"
#include "stock/stockquery.h"
#include "stock/warehousecombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

Tkc_frm* kc_frm = nullptr;
static Windows::Register<Tkc_frm> reg("kc_frm", kc_frm);

namespace {
// The one template used by both 打印 and 打印设计 through StockReport.
const char* const Template = "report/库存";

// A null section means the caption is the fixed text as it stands; a set section hands section,
// key and caption to setCaptionFromIni.
struct Col {
    const char* field;
    const char* section; // caption from this section of "data/sys.ini", key
    const char* key;
    const char* caption;
};
// Model and colour beside the name tell the variants of one goods apart.
const Col Columns[] = {
    {"ckmingcheng", "ck", "mingcheng", "仓库名称"}, {"sptiaoxingma", "sp", "tiaoxingma", "条形码"},
    {"spmingcheng", "sp", "mingcheng", "商品名称"}, {"spxinghao", nullptr, nullptr, "型号"},
    {"spyanse", nullptr, nullptr, "颜色"},          {"spguige", nullptr, nullptr, "规格"},
    {"kcshuliang", "kc", "kcshuliang", "库存数量"}, {"spavgprice", "sp", "avgPrice", "移动平均价"},
    {"spdanwei", nullptr, nullptr, "单位"},         {"kcjine", nullptr, nullptr, "库存金额"},
    {"leixing", nullptr, nullptr, "类型"}};
} // namespace

Tkc_frm::Tkc_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kc_frm");
    setWindowTitle("商品库存");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName("RzComboBox1");
    ck = NamedButton(this, "ck", "查看");
    qb = NamedButton(this, "qb", "全部");
    RzEdit3 = new QLineEdit(this);
    RzEdit3->setObjectName("RzEdit3");
    RzBitBtn6 = NamedButton(this, "RzBitBtn6", "检索");
    RzBitBtn5 = NamedButton(this, "RzBitBtn5", "取消");
    RzButton1 = NamedButton(this, "RzButton1", "去除零库存商品");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "盘点明细");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "打印");
    RzBitBtn7 = NamedButton(this, "RzBitBtn7", "打印设计");
    RzBitBtn8 = NamedButton(this, "RzBitBtn8", "导出xls");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "退出");
    top->addWidget(new QLabel("仓库：", this));
    for (QWidget* w : QList<QWidget*>{RzComboBox1, ck, qb, RzEdit3, RzBitBtn6, RzBitBtn5})
        top->addWidget(w);
    top->addStretch(1);
    layout->addLayout(top);
    auto* actions = new QHBoxLayout;
    for (QWidget* w : QList<QWidget*>{RzButton1, RzBitBtn3, RzBitBtn4, RzBitBtn7, RzBitBtn8})
        actions->addWidget(w);
    actions->addStretch(1);
    actions->addWidget(RzBitBtn1);
    layout->addLayout(actions);

    auto* splitter = new QSplitter(this);
    TreePages = new QStackedWidget(splitter);
    tv = new TqzvDBTreeView(TreePages);
    tv->setObjectName("tv");
    RzTreeView1 = new QTreeWidget(TreePages);
    RzTreeView1->setObjectName("RzTreeView1");
    RzTreeView1->setToolTip("这只是显示过滤功能");
    TreePages->addWidget(tv);
    TreePages->addWidget(RzTreeView1);
    DBGridEh1 = new DataGrid(splitter);
    DBGridEh1->setObjectName("DBGridEh1");
    splitter->addWidget(TreePages);
    splitter->addWidget(DBGridEh1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "库存盘点");
    N2 = NamedAction(PopupMenu1, "N2", "保存布局");
    N4 = NamedAction(PopupMenu1, "N4", "取消过滤");
    N6 = NamedAction(PopupMenu1, "N6", "盘点明细");

    // With tree2 on, the category tree is loaded from adoq_tv; otherwise the attribute tree is
    // built, and RefreshStock never reads categories because it only looks at tv while tv's page
    // is current.
    if (dm->RzRegIniFile1.readBool("othertreeview", "tree2", true)) {
        TreePages->setCurrentWidget(tv);
        LoadCategoryTree(tv, adoq_tv);
    } else {
        TreePages->setCurrentWidget(RzTreeView1);
        GoodsGroupTree::build(RzTreeView1);
    }
    StockList::fillWarehouses(RzComboBox1, WarehouseCodes);
    // Read only here, so a change of rights shows only in a newly built window.
    m_mayShowValue = dm->HasRight("kcjine");

    RefreshStock();
    QStringList fields;
    // Each entry both adds its field to the column order and sets its caption, so the grid's
    // columns follow the order of Columns.
    for (const Col& c : Columns) {
        fields << c.field;
        if (c.section)
            DBGridEh1->setCaptionFromIni(c.field, c.section, c.caption);
        else
            DBGridEh1->setCaption(c.field, c.caption);
    }
    DBGridEh1->setColumns(fields);
    DBGridEh1->setHiddenByDefault("spavgprice");
    DBGridEh1->setFooter("ckmingcheng", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("spmingcheng", DataGrid::FooterKind::Count);
    // The footer row carries a text label, a count of goods names and a sum of stock quantity;
    // kcjine gets no sum.
    DBGridEh1->setFooter("kcshuliang", DataGrid::FooterKind::Sum);

    connect(ck, &QPushButton::clicked, this, [this] { ckClick(); });
    connect(qb, &QPushButton::clicked, this, [this] { qbClick(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzBitBtn6Click(); });
    connect(RzEdit3, &QLineEdit::returnPressed, this, [this] { RzBitBtn6Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { N6Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(RzBitBtn7, &QPushButton::clicked, this, [this] { RzBitBtn7Click(); });
    connect(RzBitBtn8, &QPushButton::clicked, this, [this] { RzBitBtn8Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N4, &QAction::triggered, this, [this] { RzBitBtn5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvClick(); });
    connect(RzTreeView1, &QTreeWidget::currentItemChanged, this, [this] { RzTreeView1Click(); });
}

void Tkc_frm::FormShow() {
    SizeAndCentre(this);
}

void Tkc_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
    // Whatever the saved layout says, the value stays hidden from a login without the right.
    if (!m_mayShowValue) DBGridEh1->setFieldVisible("kcjine", false);
}

void Tkc_frm::RefreshStock() {
    // Categories come only from tv and only while its page is current; with the attribute tree
    // showing, node stays null.
    QTreeWidgetItem* node = TreePages->currentWidget() == tv ? tv->currentItem() : nullptr;
    // No node, or the root node, gives an empty category list instead of the keys under the node.
    const QStringList categories = node && !tv->isRoot(node) ? GetCategoryKeyList(tv, node) : QStringList();
    // QList::value gives an empty code for an index out of range, such as -1 from an empty combo,
    // instead of failing.
    const StockQuery q = StockList::statement(categories, WarehouseCodes.value(RzComboBox1->currentIndex()),
                                              m_attributeColumn, m_attributeValue);
    QString error;
    if (!DBGridEh1->setQuery(q.sql, q.params, &error)) Prompt::error(error);
}

void Tkc_frm::ckClick() {
    RefreshStock();
}

void Tkc_frm::tvClick() {
    RefreshStock();
}

// A value node keeps the rows of the goods holding that value; a value no
// goods holds filters nothing.
void Tkc_frm::RzTreeView1Click() {
    QTreeWidgetItem* node = RzTreeView1->currentItem();
    const QString column = GoodsGroupTree::columnOf(node);
    // A node for which columnOf gives no column changes nothing, not even the list.
    if (column.isEmpty()) return;
    const bool found = StockList::attributeHasGoods(column, node->text(0));
    // Trace: a value held by no goods leaves both members empty, so RefreshStock lists as with no
    // attribute at all.
    m_attributeColumn = found ? column : QString();
    m_attributeValue = found ? node->text(0) : QString();
    RefreshStock();
}

void Tkc_frm::qbClick() {
    RzEdit3->clear();
    ApplyQuickFilter(DBGridEh1->filterModel(), {});
    m_attributeColumn.clear();
    m_attributeValue.clear();
    // Setting index 0 starts no refresh here, since no combo signal is connected; the single
    // requery is at the end.
    RzComboBox1->setCurrentIndex(0);
    {
        // Blocking tv's signals keeps the root selection from running tvClick, so RefreshStock
        // runs once, below, with every filter already reset.
        const QSignalBlocker block(tv);
        if (QTreeWidgetItem* root = tv->rootNode()) tv->setCurrentItem(root);
    }
    RefreshStock();
}

// Filters only the rows already in the grid, through its filter model; no new query runs, so
// warehouse and category stay as they were.
void Tkc_frm::RzBitBtn6Click() {
    ApplyQuickFilter(DBGridEh1->filterModel(), RzEdit3->text());
}

// 取消 drops the text search and the attribute filter alike.
void Tkc_frm::RzBitBtn5Click() {
    ApplyQuickFilter(DBGridEh1->filterModel(), {});
    // Only the attribute filter needs a new query; with none set, clearing the text filter is
    // enough.
    if (m_attributeColumn.isEmpty()) return;
    m_attributeColumn.clear();
    m_attributeValue.clear();
    RefreshStock();
}

void Tkc_frm::RzButton1Click() {
    try {
        StockList::removeEmptyRows();
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
    }
    // The grid refreshes whether or not the delete failed, showing what the database holds after
    // the attempt.
    DBGridEh1->refresh();
}

Report Tkc_frm::StockReport() {
    // Without the value right, listReport is given the value and average-price fields; with it, an
    // empty list.
    return GridReport::listReport(Template, DBGridEh1,
                                  m_mayShowValue ? QStringList() : QStringList{"kcjine", "spavgprice"});
}

void Tkc_frm::RzBitBtn4Click() {
    StockReport().preview(this);
}

void Tkc_frm::RzBitBtn7Click() {
    StockReport().design(this);
}

void Tkc_frm::RzBitBtn8Click() {
    GridExport::ask(DBGridEh1);
}

void Tkc_frm::N1Click() {
    if (DBGridEh1->isEmpty()) return;
    // The count dialog reads this grid's current row in its constructor, so with none current the
    // first shown row is selected before it opens.
    if (DBGridEh1->currentSourceRow() < 0) DBGridEh1->selectViewRow(0);
    Windows::showModal<Tkcpandian_frm>(kcpandian_frm, this);
}

void Tkc_frm::N2Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void Tkc_frm::N6Click() {
    Windows::showModal<Tkcpd_frm>(kcpd_frm, this);
}

// Matches on the codes ckbianhao and spbianhao, not on the names shown.
void Tkc_frm::showRow(const QString& warehouse, const QString& goods) {
    const int was = DBGridEh1->currentIndex().row();
    DBGridEh1->refresh();
    const auto matches = [&](int r) {
        return DBGridEh1->value(r, "ckbianhao").toString() == warehouse &&
               DBGridEh1->value(r, "spbianhao").toString() == goods;
    };
    // The rows come back in the same order, so the row is usually where it was.
    if (was >= 0 && DBGridEh1->selectViewRow(was) && matches(was)) return;
    // When the old index is gone or now holds another row, every row is fetched and scanned; if
    // none matches, the selection stays where the refresh left it. Example: row 7 was current and
    // the refresh drops an earlier row, so the scan finds the counted row at 6.
    DBGridEh1->fetchAll();
    for (int r = 0; r < DBGridEh1->rowCountShown(); ++r)
        if (matches(r)) {
            DBGridEh1->selectViewRow(r);
            return;
        }
}
