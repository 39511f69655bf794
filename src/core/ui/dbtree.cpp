/*
 * Builds a QTreeWidget from the rows of an open select query whose parent column refers to the key
 * column of other rows. TqzvDBTreeView owns a TqzvDBTreeMan that holds the column names. Switching
 * the manager on reads every row into Row values, and Builder turns them into TqzvDBTreeNode items
 * under an optional root node. Each item owns a TTreeData with its key, parent key and row
 * position. The view's helpers then find nodes by key and add nodes later, and the category
 * helpers load `spfl` and collect the keys of a subtree.
 */
#include "core/ui/dbtree.h"

#include "core/data/dm.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <stdexcept>

TqzvDBTreeMan::TqzvDBTreeMan(TqzvDBTreeView* owner) : QObject(owner), m_tree(owner) {}

void TqzvDBTreeMan::SetActive(bool on) {
    // A call with the state already set does nothing, so calling on again while loaded does not
    // reread the rows; the manager has to be switched off first.
    if (on == m_active) return;
    if (!on) {
        ClearTree();
        m_active = false;
        return;
    }
    // The check comes before any change, so on a throw the tree is left as it was and the manager
    // stays off.
    if (!DataSet || !DataSet->isActive() || !DataSet->isSelect())
        throw std::runtime_error(QString("%1 没有连接到数据或者数据没有打开！")
                                     .arg(m_tree->objectName() + ".DBTreeMan")
                                     .toStdString());
    build();
    m_active = true;
}

void TqzvDBTreeMan::ClearTree() {
    m_tree->clear();
}

namespace {
TqzvDBTreeNode* newNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text,
                        std::unique_ptr<TTreeData> data) {
    auto* node = parent ? new TqzvDBTreeNode(parent) : new TqzvDBTreeNode(tree);
    node->setText(0, text);
    node->setData(std::move(data));
    return node;
}

struct Row {
    QString key, name, parent, position;
    int image = -1;
};

// Every row becomes a node: top level are the rows without a parent (Null or
// empty text alike) and those whose parent is no row of the set, so a group is
// never dropped whatever its top-level rows hold as parent. Siblings keep the
// order of the data set.
class Builder {
  public:
    Builder(QList<Row> rows, bool withImages) : m_rows(std::move(rows)), m_images(withImages) {
        QSet<QString> keys;
        for (const Row& r : m_rows)
            keys.insert(r.key);
        // A row whose parent is empty or names no key of the set becomes top level; every other
        // row is listed under its parent's key, in data set order.
        for (int i = 0; i < m_rows.size(); ++i) {
            const QString& p = m_rows[i].parent;
            if (p.isEmpty() || !keys.contains(p))
                m_top << i;
            else
                m_children[p] << i;
        }
    }

    // For rows A (parent B) and B (parent A), neither is top level; the second pass adds A at the
    // top with B under it. A row that is its own parent likewise lands at the top.
    void build(QTreeWidget* tree, QTreeWidgetItem* root) {
        for (int i : m_top)
            add(tree, root, i);
        // Rows that only reach each other through their parents (a loop)
        // still show, at the top level.
        for (int i = 0; i < m_rows.size(); ++i)
            if (!m_done.contains(i)) add(tree, root, i);
    }

  private:
    // Each row is added once. A later row reusing a key finds that key's children already done, so
    // they stay under the first row of that key reached.
    void add(QTreeWidget* tree, QTreeWidgetItem* parent, int i) {
        if (m_done.contains(i)) return;
        m_done.insert(i);
        const Row& r = m_rows[i];
        auto data = std::make_unique<TTreeData>();
        data->Key = r.key;
        data->ParentKey = r.parent;
        data->Position = r.position;
        if (m_images) data->setImageIndex(r.image);
        TqzvDBTreeNode* node = newNode(tree, parent, r.name, std::move(data));
        for (int c : m_children.value(r.key))
            add(tree, node, c);
    }

    QList<Row> m_rows;
    bool m_images;
    QList<int> m_top;
    QHash<QString, QList<int>> m_children;
    QSet<int> m_done;
};
} // namespace

void TqzvDBTreeMan::build() {
    QList<Row> rows;
    QSqlQuery& q = *DataSet;
    // Rows are read from the first one onward, whatever the query's current row was. Position
    // counts from 0, so it records each row's place. A Null column reads as empty text, which
    // Builder takes as no parent.
    if (q.first()) {
        int position = 0;
        do {
            const QSqlRecord rec = q.record();
            Row r;
            r.key = rec.value(KeyField).toString();
            r.name = rec.value(NameField).toString();
            r.parent = rec.value(ParentField).toString();
            r.position = QString::number(position++);
            // Without an image column, image stays -1 and is never set on the data.
            if (!m_imageIndexField.isEmpty()) r.image = rec.value(m_imageIndexField).toInt();
            rows << r;
        } while (q.next());
    }

    // Signals are blocked and painting suspended while the nodes go in. Afterwards the earlier
    // blocked state is restored rather than simply unblocked.
    const bool signalsWereBlocked = m_tree->blockSignals(true);
    m_tree->setUpdatesEnabled(false);
    QTreeWidgetItem* root = nullptr;
    if (AddRootNode) {
        // The root is made before any row node, so it is the first top-level item, which rootNode
        // relies on. It carries no TTreeData, so its key is empty.
        root = new TqzvDBTreeNode(m_tree);
        root->setText(0, RootNodeText);
    }
    Builder(std::move(rows), !m_imageIndexField.isEmpty()).build(m_tree, root);
    if (root) root->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
    m_tree->blockSignals(signalsWereBlocked);
}

TqzvDBTreeView::TqzvDBTreeView(QWidget* parent) : QTreeWidget(parent), DBTreeMan(new TqzvDBTreeMan(this)) {
    setHeaderHidden(true);
    setColumnCount(1);
}

void TqzvDBTreeView::LoadFromDataSet(QSqlQuery* dataSet, const QString& keyField, const QString& rootText,
                                     bool addRoot, const QString& imageField, const QString& nameField,
                                     const QString& parentField) {
    DBTreeMan->DataSet = dataSet;
    DBTreeMan->KeyField = keyField;
    DBTreeMan->RootNodeText = rootText;
    DBTreeMan->AddRootNode = addRoot;
    DBTreeMan->setImageIndexField(imageField);
    DBTreeMan->NameField = nameField;
    DBTreeMan->ParentField = parentField;
    DBTreeMan->SetActive(true);
}

QTreeWidgetItem* TqzvDBTreeView::rootNode() const {
    if (!DBTreeMan->AddRootNode || topLevelItemCount() == 0) return nullptr;
    return topLevelItem(0);
}

QString TqzvDBTreeView::keyOf(const QTreeWidgetItem* node) {
    // Items that are no TqzvDBTreeNode, or that carry no data, yield an empty key.
    const auto* n = dynamic_cast<const TqzvDBTreeNode*>(node);
    return n && n->data() ? n->data()->Key : QString();
}

QTreeWidgetItem* TqzvDBTreeView::findKey(const QString& key) const {
    // An empty key returns nullptr at once, so the root and data-less nodes never match. Otherwise
    // every item is walked in tree order and the first match wins.
    if (key.isEmpty()) return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<TqzvDBTreeView*>(this)); *it; ++it)
        if (keyOf(*it) == key) return *it;
    return nullptr;
}

QTreeWidgetItem* TqzvDBTreeView::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    auto data = std::make_unique<TTreeData>();
    data->Key = key;
    // With a null parent the node becomes a top-level item with an empty parent key, placed after
    // the root, so topLevelItem(0) stays the root. Position is left empty.
    data->ParentKey = keyOf(parent);
    QTreeWidgetItem* node = newNode(this, parent, text, std::move(data));
    if (parent) parent->setExpanded(true);
    return node;
}

void LoadCategoryTree(TqzvDBTreeView* tree, QSqlQuery& query) {
    // Ordering by ParentID then keyid gives siblings in key order, since Builder keeps the data
    // set's order among siblings.
    query = dm->OpenSQL(" SELECT * FROM spfl order by  ParentID,keyid ");
    tree->LoadFromDataSet(&query, "keyID", "全部分类", true, {}, "CataName", "ParentID");
    if (QTreeWidgetItem* first = tree->topLevelItem(0)) first->setExpanded(true);
}

namespace {
// Walks depth first, each node before its children. The root adds no key of its own, so starting
// from it yields every category key.
void appendKeys(const QTreeWidgetItem* node, QStringList& out) {
    const QString key = TqzvDBTreeView::keyOf(node);
    if (!key.isEmpty()) out << key;
    for (int i = 0; i < node->childCount(); ++i)
        appendKeys(node->child(i), out);
}
} // namespace

QStringList GetCategoryKeyList(const TqzvDBTreeView* /*tree*/, const QTreeWidgetItem* node) {
    // A null node gives an empty list; the tree argument is not used.
    QStringList out;
    if (node) appendKeys(node, out);
    return out;
}
