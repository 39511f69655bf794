/*
 * A modal picker over the category tree that returns one leaf category. choose puts a fresh window
 * in the shared h_sp_fenlei slot, sets its caption and panel text, and runs it. 确认 closes the
 * window only on a leaf. choose then reads the key and name of the tree's current item.
 */
#include "masterdata/h_sp_fenlei.h"

#include "core/ui/dbtree.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Th_sp_fenlei* h_sp_fenlei = nullptr;
static Windows::Register<Th_sp_fenlei> reg("h_sp_fenlei", h_sp_fenlei);

Th_sp_fenlei::Th_sp_fenlei(QWidget* parent) : WorkWindow(parent) {
    setObjectName("h_sp_fenlei");
    setWindowTitle("商品分类");
    resize(300, 420);
    auto* layout = new QVBoxLayout(this);
    RzPanel1 = new QLabel("选择商品分类", this);
    RzPanel1->setObjectName("RzPanel1");
    layout->addWidget(RzPanel1);
    tv = new TqzvDBTreeView(this);
    tv->setObjectName("tv");
    layout->addWidget(tv, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确认");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "放弃");
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Th_sp_fenlei::FormShow() {
    WorkWindow::FormShow();
    // The tree is loaded only while it holds no active data, so a later show of the same window
    // does not load it a second time.
    if (!tv->DBTreeMan->active()) LoadCategoryTree(tv, m_query);
    tv->setFocus();
}

// Only a leaf category can be chosen.
void Th_sp_fenlei::RzBitBtn1Click() {
    QTreeWidgetItem* node = tv->currentItem();
    // No item, the root (全部分类), or any node with children is refused. The window stays open for
    // another pick.
    if (!node || tv->isRoot(node) || node->childCount() > 0) {
        Prompt::message("不能选择\"全部分类\"或者有下层的分类，请选择其中的一类");
        return;
    }
    accept();
}

bool Th_sp_fenlei::choose(QWidget* parent, const QString& caption, const QString& panelText, QString* key,
                          QString* name) {
    Windows::Slot<Th_sp_fenlei> slot(h_sp_fenlei, new Th_sp_fenlei(parent));
    h_sp_fenlei->setWindowTitle(caption);
    h_sp_fenlei->RzPanel1->setText(panelText);
    // 放弃 or closing the window returns false and leaves key and name untouched.
    if (Prompt::exec(h_sp_fenlei) != QDialog::Accepted) return false;
    QTreeWidgetItem* node = h_sp_fenlei->tv->currentItem();
    if (!node) return false;
    // Either output may be null to skip it. The key comes from the tree node and the name from its
    // first column.
    if (key) *key = TqzvDBTreeView::keyOf(node);
    if (name) *name = node->text(0);
    return true;
}
