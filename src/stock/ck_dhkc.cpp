/*
 * Runs the 库存转换 window. The left grid lists stock rows, filtered by the category tree and the
 * warehouse combo. The right grid lists every jfsp gift row. Converting in either direction, from
 * a context menu or by activating a row, opens a modal quantity dialog and reads what was typed
 * once it is accepted. The numbers then go to GiftConversion, and afterConversion reports any
 * refusal and reloads both grids with the converted goods current. WarehouseCodes is read at the
 * combo's current index, so it must stay in the combo's order.
 */
#include "stock/ck_dhkc.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "stock/dhkc_xz.h"
#include "stock/giftconversion.h"
#include "stock/kcdh_xz.h"
#include "stock/stockquery.h"
#include "stock/warehousecombo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

Tck_dhkc_frm* ck_dhkc_frm = nullptr;
// Registers this window class under the name "ck_dhkc_frm", together with the global pointer
// above.
static Windows::Register<Tck_dhkc_frm> reg("ck_dhkc_frm", ck_dhkc_frm);

namespace {
// spbianhao is fetched but never shown as a column. N5Click and afterConversion read it back to
// link a gift row to its ordinary goods.
const char* const GiftsSql =
    "select id, mingcheng, guige, danwei, shuliang, jifen, spbianhao from jfsp order by id";

// Captions each field, then makes exactly the listed fields, in list order, the grid's columns.
void setCaptions(DataGrid* grid, const QList<QPair<QString, QString>>& columns) {
    QStringList fields;
    for (const auto& [field, caption] : columns) {
        fields << field;
        grid->setCaption(field, caption);
    }
    grid->setColumns(fields);
}
} // namespace

Tck_dhkc_frm::Tck_dhkc_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("ck_dhkc_frm");
    setWindowTitle("库存转换");
    // The gift grid saves and restores its layout under its own section, so the two grids of this
    // window never share one layout entry.
    m_giftSection = objectName() + "DBGridEh2";
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);

    auto* goodsBox = new QGroupBox("商品库", splitter);
    goodsBox->setObjectName("RzGroupBox1");
    auto* goodsLayout = new QVBoxLayout(goodsBox);
    auto* goodsTop = new QHBoxLayout;
    RzComboBox1 = new QComboBox(goodsBox);
    RzComboBox1->setObjectName("RzComboBox1");
    qb = NamedButton(goodsBox, "qb", "全部");
    RzEdit3 = NamedEdit(goodsBox, "RzEdit3");
    RzBitBtn1 = NamedButton(goodsBox, "RzBitBtn1", "检索");
    goodsTop->addWidget(new QLabel("仓库：", goodsBox));
    for (QWidget* w : QList<QWidget*>{RzComboBox1, qb, RzEdit3, RzBitBtn1})
        goodsTop->addWidget(w);
    goodsTop->addStretch(1);
    goodsLayout->addLayout(goodsTop);
    auto* goodsSplit = new QSplitter(goodsBox);
    tv = new TqzvDBTreeView(goodsSplit);
    tv->setObjectName("tv");
    DBGridEh1 = new DataGrid(goodsSplit);
    DBGridEh1->setObjectName("DBGridEh1");
    goodsSplit->addWidget(tv);
    goodsSplit->addWidget(DBGridEh1);
    goodsSplit->setStretchFactor(1, 1);
    goodsLayout->addWidget(goodsSplit, 1);

    auto* giftBox = new QGroupBox("赠品库", splitter);
    giftBox->setObjectName("RzGroupBox2");
    auto* giftLayout = new QVBoxLayout(giftBox);
    auto* giftTop = new QHBoxLayout;
    RzEdit1 = NamedEdit(giftBox, "RzEdit1");
    RzBitBtn2 = NamedButton(giftBox, "RzBitBtn2", "检索");
    giftTop->addWidget(RzEdit1);
    giftTop->addWidget(RzBitBtn2);
    giftTop->addStretch(1);
    giftLayout->addLayout(giftTop);
    DBGridEh2 = new DataGrid(giftBox);
    DBGridEh2->setObjectName("DBGridEh2");
    giftLayout->addWidget(DBGridEh2, 1);
    splitter->addWidget(goodsBox);
    splitter->addWidget(giftBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N3 = NamedAction(PopupMenu1, "N3", "转换到赠品库");
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    DBGridEh2->setPopupMenu(PopupMenu2);
    N5 = NamedAction(PopupMenu2, "N5", "转换到商品库");
    N4 = NamedAction(PopupMenu2, "N4", "保存布局");

    // The tree, the combo and WarehouseCodes are filled, and the first query run, before the
    // connects below. Filling them therefore cannot already trigger tvClick, and RefreshStock
    // finds both the tree and the combo ready.
    LoadCategoryTree(tv, adoq_tv);
    StockList::fillWarehouses(RzComboBox1, WarehouseCodes);
    RefreshStock();
    setCaptions(DBGridEh1, {{"spmingcheng", "商品名称"},
                            {"spguige", "规格"},
                            {"spxinghao", "型号"},
                            {"spyanse", "颜色"},
                            {"spdanwei", "单位"},
                            {"ckmingcheng", "仓库名称"},
                            {"kcshuliang", "库存数量"}});
    DBGridEh2->setQuery(GiftsSql);
    setCaptions(DBGridEh2, {{"mingcheng", "商品名称"},
                            {"guige", "规格"},
                            {"danwei", "单位"},
                            {"shuliang", "库存数量"},
                            {"jifen", "兑换消耗积分"}});

    connect(qb, &QPushButton::clicked, this, &Tck_dhkc_frm::qbClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tck_dhkc_frm::RzBitBtn1Click);
    connect(RzEdit3, &QLineEdit::returnPressed, this, &Tck_dhkc_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tck_dhkc_frm::RzBitBtn2Click);
    connect(RzEdit1, &QLineEdit::returnPressed, this, &Tck_dhkc_frm::RzBitBtn2Click);
    // A new category node and a new warehouse both rerun the stock query. The text search is a
    // separate quick filter on the loaded rows.
    connect(tv, &QTreeWidget::currentItemChanged, this, &Tck_dhkc_frm::tvClick);
    connect(RzComboBox1, &QComboBox::currentIndexChanged, this, &Tck_dhkc_frm::tvClick);
    connect(N1, &QAction::triggered, this, &Tck_dhkc_frm::N1Click);
    connect(N3, &QAction::triggered, this, &Tck_dhkc_frm::N3Click);
    connect(N4, &QAction::triggered, this, &Tck_dhkc_frm::N4Click);
    connect(N5, &QAction::triggered, this, &Tck_dhkc_frm::N5Click);
    // A double-click (or Enter) on a row converts it to the other side.
    connect(DBGridEh1, &QAbstractItemView::activated, this, &Tck_dhkc_frm::N3Click);
    connect(DBGridEh2, &QAbstractItemView::activated, this, &Tck_dhkc_frm::N5Click);
}

void Tck_dhkc_frm::FormShow() {
    SizeAndCentre(this);
}

// Layouts are restored on each activation, from the same two sections that N1Click and N4Click
// save to.
void Tck_dhkc_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
    GridLayout::restore(DBGridEh2, m_giftSection);
}

// Builds the stock statement from the current tree node and the warehouse at the combo's index. No
// node, or the root node, gives an empty category list, meaning no category restriction.
// QStringList::value returns an empty code for an index out of range, such as -1 on an empty
// combo. A failing query is shown in a prompt and the old rows stay as they were.
void Tck_dhkc_frm::RefreshStock() {
    QTreeWidgetItem* node = tv->currentItem();
    const QStringList categories = node && !tv->isRoot(node) ? GetCategoryKeyList(tv, node) : QStringList();
    const StockQuery q = StockList::statement(categories, WarehouseCodes.value(RzComboBox1->currentIndex()));
    QString error;
    if (!DBGridEh1->setQuery(q.sql, q.params, &error)) Prompt::error(error);
}

void Tck_dhkc_frm::tvClick() {
    RefreshStock();
}

// Clears every stock filter: the search text and its quick filter, the combo back to its first
// entry, and the tree back to its root.
void Tck_dhkc_frm::qbClick() {
    RzEdit3->clear();
    ApplyQuickFilter(DBGridEh1->filterModel(), {});
    {
        // Without these blockers, each reset would fire tvClick and rerun the query. The blockers
        // release at the end of this block, so the stock query runs just once, below.
        const QSignalBlocker blockCombo(RzComboBox1);
        const QSignalBlocker blockTree(tv);
        RzComboBox1->setCurrentIndex(0);
        if (QTreeWidgetItem* root = tv->rootNode()) tv->setCurrentItem(root);
    }
    RefreshStock();
}

// Works on the grid's filter model only, so the query is not rerun. For example, searching twice
// narrows the same loaded rows.
void Tck_dhkc_frm::RzBitBtn1Click() {
    ApplyQuickFilter(DBGridEh1->filterModel(), RzEdit3->text());
}

void Tck_dhkc_frm::RzBitBtn2Click() {
    ApplyQuickFilter(DBGridEh2->filterModel(), RzEdit1->text());
}

void Tck_dhkc_frm::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void Tck_dhkc_frm::N4Click() {
    GridLayout::save(DBGridEh2, m_giftSection);
}

// Converts the current stock row into gift stock. The goods and warehouse codes are read before
// the dialog opens and used after it closes. The names are read from the grid again when the
// conversion is called.
void Tck_dhkc_frm::N3Click() {
    if (DBGridEh1->isEmpty()) return;
    if (DBGridEh1->currentSourceRow() < 0) DBGridEh1->selectViewRow(0);
    const QString goods = DBGridEh1->currentValue("spbianhao").toString();
    const QString warehouse = DBGridEh1->currentValue("ckbianhao").toString();
    QString quantityText, pointsText;
    {
        // dhkc_xz_frm is used only inside this block, so the typed texts are copied into locals
        // before the block ends.
        Windows::Slot<Tdhkc_xz_frm> slot(dhkc_xz_frm, new Tdhkc_xz_frm(this));
        dhkc_xz_frm->spmc->setText(DBGridEh1->currentValue("spmingcheng").toString());
        dhkc_xz_frm->spguige->setText(DBGridEh1->currentValue("spguige").toString());
        {
            // Read and let go before the dialog waits for the user: an open
            // read would hold the shared file against every other PC's save.
            QSqlQuery gift = dm->OpenSQL(
                "select shuliang, jifen from jfsp where spbianhao = ? order by id limit 1", {goods});
            // Only the lowest-id gift row for this goods is shown. With none, the stock label
            // carries a notice instead of a number, and the points field is left for the user to
            // type.
            if (gift.next()) {
                dhkc_xz_frm->kcsl->setText(floatText(gift.value(0).toDouble()));
                dhkc_xz_frm->jf->setText(floatText(gift.value(1).toDouble()));
            } else {
                dhkc_xz_frm->kcsl->setText("赠品库里无此商品");
            }
        }
        // Cancelling returns before any conversion or reload.
        if (Prompt::exec(dhkc_xz_frm) != QDialog::Accepted) return;
        quantityText = dhkc_xz_frm->sl->text();
        pointsText = dhkc_xz_frm->jf->text();
    }
    QString refusal;
    // A refusal arrives either as returned text or as a thrown RecordEdit::Refused, and both land
    // in refusal. Any DbError becomes the fixed message 转换失败.
    try {
        refusal = GiftConversion::toGift({goods, DBGridEh1->currentValue("spmingcheng").toString()},
                                         {warehouse, DBGridEh1->currentValue("ckmingcheng").toString()},
                                         GiftConversion::parseQuantity(quantityText),
                                         GiftConversion::parsePoints(pointsText));
    } catch (const RecordEdit::Refused& refused) {
        refusal = refused.message();
    } catch (const DbError&) {
        refusal = "转换失败";
    }
    // Called whether the conversion succeeded or was refused, so both grids are always reloaded.
    afterConversion(refusal, goods, warehouse);
}

// Converts the current gift row back into ordinary stock, into the warehouse chosen in the left
// combo, not the one the gift came from.
void Tck_dhkc_frm::N5Click() {
    if (DBGridEh2->isEmpty()) return;
    if (DBGridEh2->currentSourceRow() < 0) DBGridEh2->selectViewRow(0);
    const int gift = DBGridEh2->currentValue("id").toInt();
    const QString goods = DBGridEh2->currentValue("spbianhao").toString();
    const QString warehouse = WarehouseCodes.value(RzComboBox1->currentIndex());
    // A gift with no spbianhao has no goods to return to, so it is refused before any dialog
    // opens.
    if (goods.isEmpty()) {
        Prompt::message("该商品不是从商品库里边转到赠品库里边的，不能转换回去");
        return;
    }
    // An empty code covers a combo index that has no code in WarehouseCodes.
    if (warehouse.isEmpty()) {
        Prompt::message("请选择要转换进去的仓库");
        return;
    }
    QString quantityText;
    {
        Windows::Slot<Tkcdh_xz_frm> slot(kcdh_xz_frm, new Tkcdh_xz_frm(this));
        // The dialog receives the gift row's stock quantity before it is shown.
        kcdh_xz_frm->GiftQuantity = DBGridEh2->currentValue("shuliang").toDouble();
        if (Prompt::exec(kcdh_xz_frm) != QDialog::Accepted) return;
        quantityText = kcdh_xz_frm->sl->text();
    }
    QString refusal;
    try {
        // The gift is named by its jfsp id, and the target warehouse by both its code and the
        // combo's shown text.
        refusal = GiftConversion::toGoods(gift, {warehouse, RzComboBox1->currentText()},
                                          GiftConversion::parseQuantity(quantityText));
    } catch (const RecordEdit::Refused& refused) {
        refusal = refused.message();
    } catch (const DbError&) {
        refusal = "转换失败";
    }
    afterConversion(refusal, goods, warehouse);
}

// Shows a non-empty refusal, then reloads both grids. The gift grid is positioned by goods code.
// For the stock grid, fetchAll loads every row first, so the loop can reach a row past the first
// fetch. The first row matching both the goods and the warehouse becomes current; with no match,
// the selection stays as the refresh left it.
void Tck_dhkc_frm::afterConversion(const QString& refusal, const QString& goods, const QString& warehouse) {
    if (!refusal.isEmpty()) Prompt::message(refusal);
    DBGridEh1->refresh();
    DBGridEh2->refresh();
    DBGridEh2->locate("spbianhao", goods);
    DBGridEh1->fetchAll();
    for (int r = 0; r < DBGridEh1->rowCountShown(); ++r)
        if (DBGridEh1->value(r, "spbianhao").toString() == goods &&
            DBGridEh1->value(r, "ckbianhao").toString() == warehouse) {
            DBGridEh1->selectViewRow(r);
            break;
        }
}
