/*
 * Shows stock per goods in a grid whose query RefreshStockView builds from the category node of tv
 * and the warehouse chosen in rzcbbck. Choosing a tree node requeries at once, while a new
 * warehouse takes effect only on 查看 or 全部. The gift-stock column shows only while index 0 or no
 * index is chosen. The search text filters the loaded rows after each 查看.
 */
#include "stock/kc2.h"

#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "stock/stockquery.h"
#include "stock/warehousecombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

Tkc2_frm* kc2_frm = nullptr;
static Windows::Register<Tkc2_frm> reg("kc2_frm", kc2_frm);

Tkc2_frm::Tkc2_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kc2_frm");
    setWindowTitle("库存查看");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    rzcbbck = new QComboBox(this);
    rzcbbck->setObjectName("rzcbbck");
    edtsearch = new QLineEdit(this);
    edtsearch->setObjectName("edtsearch");
    ck = NamedButton(this, "ck", "查看");
    qb = NamedButton(this, "qb", "全部");
    top->addWidget(new QLabel("仓库：", this));
    top->addWidget(rzcbbck);
    top->addWidget(new QLabel("检索：", this));
    top->addWidget(edtsearch);
    top->addWidget(ck);
    top->addWidget(qb);
    top->addStretch(1);
    layout->addLayout(top);

    auto* splitter = new QSplitter(this);
    tv = new TqzvDBTreeView(splitter);
    tv->setObjectName("tv");
    DBGridEh1 = new DataGrid(splitter);
    DBGridEh1->setObjectName("DBGridEh1");
    splitter->addWidget(tv);
    splitter->addWidget(DBGridEh1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    LoadCategoryTree(tv, adoq_tv);
    StockList::fillWarehouses(rzcbbck, WarehouseCodes);
    RefreshStockView();
    // These goods fields take their captions from the sp section of the ini and lead the column
    // order set below.
    const QStringList goodsFields = {"tiaoxingma", "mingcheng", "danwei",  "guige",
                                     "xinghao",    "yanse",     "avgprice"};
    for (const QString& f : goodsFields)
        DBGridEh1->setCaptionFromIni(f, "sp");
    DBGridEh1->setCaptionFromIni("kcsl", "kc", "库存数量");
    DBGridEh1->setCaption("zkc", "总库存");
    DBGridEh1->setCaption("zpkc", "赠品库存");
    DBGridEh1->setCaption("kcjine", "库存金额");
    DBGridEh1->setColumns(goodsFields + QStringList{"kcsl", "zkc", "zpkc", "kcjine"});
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    DBGridEh1->setFooter("zkc", DataGrid::FooterKind::Sum);

    connect(ck, &QPushButton::clicked, this, [this] { ckClick(); });
    connect(qb, &QPushButton::clicked, this, [this] { qbClick(); });
    connect(N1, &QAction::triggered, this, [this] { GridLayout::save(DBGridEh1, objectName()); });
    // A change of tree node requeries at once; the search text is applied only by ckClick.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { RefreshStockView(); });
}

void Tkc2_frm::FormShow() {
    SizeAndCentre(this);
}

void Tkc2_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
    // The gift stock belongs to no warehouse: shown only over all of them.
    DBGridEh1->setFieldVisible("zpkc", rzcbbck->currentIndex() <= 0);
}

void Tkc2_frm::RefreshStockView() {
    QTreeWidgetItem* node = tv->currentItem();
    // No node, or the root node, gives an empty category list instead of the keys under the node.
    const QStringList categories = node && !tv->isRoot(node) ? GetCategoryKeyList(tv, node) : QStringList();
    // An index out of range, such as -1 from an empty combo, gives an empty code through
    // QList::value.
    const StockQuery q = StockView::statement(categories, WarehouseCodes.value(rzcbbck->currentIndex()));
    QString error;
    if (!DBGridEh1->setQuery(q.sql, q.params, &error)) Prompt::error(error);
    // Repeated after each query so the gift column follows the warehouse just queried, not only
    // the one chosen at activation.
    DBGridEh1->setFieldVisible("zpkc", rzcbbck->currentIndex() <= 0);
}

void Tkc2_frm::ckClick() {
    RefreshStockView();
    // The text filter is applied after the new query, to the rows it loaded.
    ApplyQuickFilter(DBGridEh1->filterModel(), edtsearch->text());
}

void Tkc2_frm::qbClick() {
    edtsearch->clear();
    ApplyQuickFilter(DBGridEh1->filterModel(), {});
    // Changing the index starts no refresh here, since no combo signal is connected.
    rzcbbck->setCurrentIndex(0);
    {
        // Blocking tv's signals keeps the root selection from running RefreshStockView early; the
        // query runs once below, after every reset.
        const QSignalBlocker block(tv);
        if (QTreeWidgetItem* root = tv->rootNode()) tv->setCurrentItem(root);
    }
    RefreshStockView();
}
