/*
 * The goods list window: a category tree beside a goods grid, with the commands that act on goods.
 * Choosing a node loads the goods of that category's whole subtree. The toolbar and the grid menu
 * add, edit, copy, delete, import, export and recategorize goods, give them opening stock and show
 * their picture. The tree's own menu adds, edits and deletes categories. The grid's last query and
 * parameters are kept in m_sql and m_params, so the quick search narrows that query and can fall
 * back to it.
 */
#include "masterdata/sp_jiben.h"
#include "masterdata/sp_dr.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "masterdata/h_sp_fenlei.h"
#include "masterdata/sp_chushikc.h"
#include "masterdata/spcz_caozuo.h"
#include "masterdata/spfl.h"
#include "masterdata/sptp.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_jiben_frm* sp_jiben_frm = nullptr;
static Windows::Register<Tsp_jiben_frm> reg("sp_jiben_frm", sp_jiben_frm);

namespace {
// Model and colour stand beside the name, so that variants of one goods are
// told apart without scrolling.
const QStringList goodsColumns = {"bianhao", "zbianhao",   "mingcheng",  "xinghao",  "yanse",    "pinyin",
                                  "danwei",  "guige",      "miaoshu",    "jinjia",   "lsjia",    "pfjia",
                                  "leixing", "jifen",      "tiaoxingma", "avgPrice", "xianxian", "shangxian",
                                  "ygtc",    "scchangjia", "candi",      "sfjkc",    "sfkb",     "mc",
                                  "pfjia2",  "pfjia3",     "pfjia4"};

// Numbers are not searched.
const QStringList textlessColumns = {"jinjia",    "lsjia", "pfjia",  "jifen",  "avgPrice", "xianxian",
                                     "shangxian", "ygtc",  "pfjia2", "pfjia3", "pfjia4"};

// Inserts the button before the toolbar's fourth action. If there are fewer than four actions,
// value(3) is null and the button is appended at the end.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->insertWidget(bar->actions().value(3), b); // after 添加, 删除, 修改
    return b;
}
} // namespace

Tsp_jiben_frm::Tsp_jiben_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("sp_jiben_frm");
    setWindowTitle("商品信息");
    RzToolButton4 = toolButton(RzToolbar1, "RzToolButton4", "导出");
    // This is inserted before the 导出 button just placed at the fourth position, so 导入 ends up
    // ahead of 导出.
    RzToolButton5 = toolButton(RzToolbar1, "RzToolButton5", "导入");
    RzToolButton5->setToolTip("首先选择要导入到的商品分类。然后根据提示继续操作");
    // Unlike the tool buttons, this one is appended after every existing toolbar item.
    RzBitBtn5 = NamedButton(RzToolbar1, "RzBitBtn5", "未期初建帐商品");
    RzToolbar1->addWidget(RzBitBtn5);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* treeLayout = new QVBoxLayout(TabSheet2);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    tv = new TqzvDBTreeView(TabSheet2);
    tv->setObjectName("tv");
    treeLayout->addWidget(tv);
    RzPageControl1->addTab(TabSheet2, "树2");
    // The tree page is added as a tab and made current, so the category tree is what shows first.
    RzPageControl1->setCurrentWidget(TabSheet2);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    N11 = NamedAction(PopupMenu2, "N11", "   新增分类");
    N12 = NamedAction(PopupMenu2, "N12", "   修改分类");
    PopupMenu2->addSeparator();
    N13 = NamedAction(PopupMenu2, "N13", "   删除分类");
    tv->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree reports the click in viewport coordinates, so the position is mapped from the
    // viewport to the screen.
    connect(tv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(tv->viewport()->mapToGlobal(p)); });

    N2->setVisible(false);
    N5 = NamedAction(PopupMenu1, "N5", "复制");
    N6 = NamedAction(PopupMenu1, "N6", "创建期初库存");
    N7 = NamedAction(PopupMenu1, "N7", "更改分类");
    N8 = NamedAction(PopupMenu1, "N8", "查看图片");
    DBGridEh1->addFilterItems(PopupMenu1, "N9", "N10"); // 显示过滤, 取消过滤

    RzStatusPane1 = new QLabel("选择分类击右键，修改分类进行商品折扣添加", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    layout()->addWidget(RzStatusPane1);

    // Loads the default query, the same one the root node and RzBitBtn2 fall back to, before the
    // columns and captions are set on the grid.
    RefreshGoods();
    DBGridEh1->setColumns(goodsColumns);
    setCaptions();
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);

    connect(RzToolButton4, &QToolButton::clicked, this, [this] { RzToolButton4Click(); });
    // Commands that change data are registered through ChangingCommand. Export, the list of goods
    // without stock and the picture view are connected directly.
    ChangingCommand(RzToolButton5, [this] { RzToolButton5Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    ChangingCommand(N5, [this] { N5Click(); });
    ChangingCommand(N6, [this] { N6Click(); });
    ChangingCommand(N7, [this] { N7Click(); });
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    ChangingCommand(N11, [this] { N11Click(); });
    ChangingCommand(N12, [this] { N12Click(); });
    ChangingCommand(N13, [this] { N13Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    // Reloads on any change of the current node, including moves made with the keyboard.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvClick(); });
}

void Tsp_jiben_frm::setCaptions() {
    for (const QString& f : goodsColumns)
        DBGridEh1->setCaptionFromIni(f, "sp");
}

void Tsp_jiben_frm::RefreshGoods(const QString& sql, const QVariantList& params) {
    // Kept so that the quick search narrows the current query and restores it when nothing is
    // found.
    m_sql = sql;
    m_params = params;
    QString error;
    if (!DBGridEh1->setQuery(sql, params, &error)) Prompt::error(error);
}

void Tsp_jiben_frm::showSaved(const QString& goods) {
    // The grid is reloaded first, so that a goods new to the query's rows can then be found by its
    // code.
    DBGridEh1->refresh();
    DBGridEh1->locate("bianhao", goods);
}

QString Tsp_jiben_frm::currentCode() const {
    return DBGridEh1->currentValue("bianhao").toString();
}

void Tsp_jiben_frm::FormShow() {
    TB_jiben_frm::FormShow();
    if (!tv->DBTreeMan->active()) LoadCategoryTree(tv, adoq_tv);
}

void Tsp_jiben_frm::FormActivate() {
    TB_jiben_frm::FormActivate();
    DBGridEh1->setFieldVisible("mc", false);
    DBGridEh1->setFieldVisible("bianhao", false);
}

// A category shows the goods of its whole subtree; the root shows all.
void Tsp_jiben_frm::tvClick() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node || tv->isRoot(node)) {
        RefreshGoods();
        return;
    }
    // The node's key and its descendants' keys form an IN list with one ? each. For example, a
    // category with two sub-categories gives spfl in (?, ?, ?) with its three keys.
    const QStringList keys = GetCategoryKeyList(tv, node);
    RefreshGoods(QString("select * from sp where spfl in (%1) order by id").arg(InPlaceholders(keys.size())),
                 QVariantList(keys.begin(), keys.end()));
}

// The database searches the text columns of the goods shown, so that a list
// of many goods answers at once; nothing found shows them all again.
void Tsp_jiben_frm::RzBitBtn1Click() {
    const QString text = RzEdit1->text().trimmed();
    QStringList columns;
    for (const QString& f : goodsColumns)
        if (!textlessColumns.contains(f)) columns << f;
    const QuickSearch search = QuickSearchSql(m_sql, m_params, columns, text);
    // Falls back to the unfiltered query when the text is empty, when the search query fails, or
    // when it finds no row. Because || stops at the first true test, the search query runs only
    // for non-empty text.
    if (text.isEmpty() || !DBGridEh1->setQuery(search.sql, search.params) || DBGridEh1->isEmpty())
        DBGridEh1->setQuery(m_sql, m_params);
}

void Tsp_jiben_frm::RzBitBtn2Click() {
    TB_jiben_frm::RzBitBtn2Click();
    RefreshGoods();
}

void Tsp_jiben_frm::RzBitBtn5Click() {
    // The search text is cleared, since this list replaces the query it would have searched.
    RzEdit1->clear();
    // not exists rather than not in: a stock row without goods code must not hide every goods
    RefreshGoods(
        "select * from sp where not exists (select 1 from kc where kc.spbianhao = sp.bianhao) order by id");
}

void Tsp_jiben_frm::openEditor(int editMode, int copyMode) {
    QTreeWidgetItem* node = tv->currentItem();
    const QString code = currentCode();
    Windows::showModal<Tspcz_caozuo_frm>(spcz_caozuo_frm, this, [&](Tspcz_caozuo_frm* e) {
        e->EditMode = editMode;
        e->CopyMode = copyMode;
        // GoodsCode is set for edit (1, 0) and copy (0, 1); a new goods (0, 0) gets an empty code.
        e->GoodsCode = editMode == 1 || copyMode == 1 ? code : QString();
        // A new goods is filed in advance under the current category only when that category is a
        // leaf. The category's key travels in the field's tool tip and its name in the text.
        if (editMode == 0 && copyMode == 0 && node && !tv->isRoot(node) && node->childCount() == 0) {
            e->leixing->setText(node->text(0));
            e->leixing->setToolTip(TqzvDBTreeView::keyOf(node));
        }
    });
}

void Tsp_jiben_frm::RzToolButton1Click() {
    // A goods needs a category, so adding is refused while spfl has no rows.
    if (!dm->Exists("select 1 from spfl limit 1")) {
        Prompt::message("全部分类，点右键，添加商品的分类信息");
        return;
    }
    openEditor(0, 0);
}

void Tsp_jiben_frm::RzToolButton3Click() {
    if (HasCurrentRow()) openEditor(1, 0);
}

void Tsp_jiben_frm::N5Click() {
    if (HasCurrentRow()) openEditor(0, 1);
}

void Tsp_jiben_frm::RzToolButton2Click() {
    DeleteCurrent(GoodsList::deletion());
}

void Tsp_jiben_frm::RzToolButton4Click() {
    GridExport::ask(DBGridEh1);
}

void Tsp_jiben_frm::RzToolButton5Click() {
    QString key, name;
    // An import first needs a leaf category from the picker; cancelling the picker opens no
    // import.
    if (!Th_sp_fenlei::choose(this, "商品分类", "选择商品分类", &key, &name)) return;
    Windows::showModal<Tsp_dr_frm>(sp_dr_frm, this, [&](Tsp_dr_frm* w) { w->setCategory(key, name); });
    // Refreshes after the import window returns, so the rows it appended show.
    DBGridEh1->refresh();
}

void Tsp_jiben_frm::N4Click() {
    Windows::open("spzd_caozuo_frm", this);
    setCaptions();
}

void Tsp_jiben_frm::PopupMenu1Popup() {
    const QString code = HasCurrentRow() ? currentCode() : QString();
    N6->setEnabled(GoodsList::canCreateOpeningStock(code));
    // The picture is read from the database each time the menu opens. With no current row the code
    // is empty and 查看图片 is disabled.
    N8->setEnabled(!code.isEmpty() && !GoodsPicture::read(code).isNull());
}

void Tsp_jiben_frm::N6Click() {
    if (!HasCurrentRow()) return;
    const QString code = currentCode();
    const QString name = DBGridEh1->currentValue("mingcheng").toString();
    Windows::showModal<Tsp_chushikc_frm>(sp_chushikc_frm, this, [&](Tsp_chushikc_frm* w) {
        w->GoodsCode = code;
        w->GoodsName = name;
    });
}

void Tsp_jiben_frm::N7Click() {
    if (!HasCurrentRow()) return;
    const QString code = currentCode();
    QString key, name;
    if (!Th_sp_fenlei::choose(this, "修改商品分类", "更改所属分类", &key, &name)) return;
    // If RunSave reports failure, the grid is left as it is. On success, tvClick reloads the
    // current category's goods, where the moved goods may no longer appear.
    if (!RunSave([&] { GoodsList::changeCategory(code, key, name); })) return;
    tvClick();
}

void Tsp_jiben_frm::N8Click() {
    if (!HasCurrentRow()) return;
    const QString code = currentCode();
    const GoodsPicture::Stored picture = GoodsPicture::read(code);
    if (picture.isNull()) return;
    // The returned file is not checked: if the cache write fails, the picture is still shown from
    // the bytes in memory.
    GoodsPicture::writeCache(code, picture);
    QPixmap pixmap;
    pixmap.loadFromData(picture.bytes);
    Tsptp_frm::showPicture(this, pixmap);
}

void Tsp_jiben_frm::N11Click() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node) return;
    const bool root = tv->isRoot(node);
    // The root gives an empty parent key, so the new category goes to the top level.
    const QString parentKey = root ? QString() : TqzvDBTreeView::keyOf(node);
    // Checked here to refuse before the dialog opens. Categories::add checks again inside its
    // save, since goods may have been added at another PC meanwhile.
    if (!root && Categories::hasGoods(parentKey)) {
        Prompt::message(Categories::LeafRefusal);
        return;
    }
    Tspfl_frm::Entry entry{{}, "1"};
    if (!Tspfl_frm::ask(this, "产品分类", node->text(0), entry)) return;
    QString key;
    if (!RunSave([&] { key = Categories::add({parentKey, node->text(0)}, entry.name, entry.discount); }))
        return;
    // The node is added to this tree only after the save, with the key that add returned.
    tv->addNode(node, key, entry.name);
}

void Tsp_jiben_frm::N12Click() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node || tv->isRoot(node)) return;
    QString name;
    if (!Tspfl_frm::edit(this, TqzvDBTreeView::keyOf(node), name)) return;
    // The grid refreshes because the goods carry the category name, which the save renames along
    // with the category.
    DBGridEh1->refresh();
    node->setText(0, name);
}

void Tsp_jiben_frm::N13Click() {
    QTreeWidgetItem* node = tv->currentItem();
    if (Prompt::question("分类名称：" + (node ? node->text(0) : QString()), "询问：真的要删除此分类名称吗？",
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The question comes first, so a click on the root or on no node is asked about and only then
    // refused.
    if (!node || tv->isRoot(node)) {
        Prompt::message("根或者有子类的不能删除");
        return;
    }
    // Sub-categories and goods are read from the database inside the delete,
    // since another PC may have added some that this tree does not show.
    try {
        Categories::remove(TqzvDBTreeView::keyOf(node));
    } catch (const RecordEdit::Gone& gone) {
        // A category already deleted at another PC is removed from this tree as well.
        Prompt::message(gone.message());
        delete node;
        return;
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.message());
        return;
    }
    delete node;
    Prompt::message("删除分类，成功!");
}
