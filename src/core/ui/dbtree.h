#pragma once
// The data-aware category tree: a tree view that builds itself from the rows
// of a query holding a self-referencing parent column, and the two helpers the
// goods windows and reports use on the goods categories (`spfl`): loading the
// tree, and the keys of a category with everything below it.

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <memory>

// What a node made from a row carries: where the row stood and its keys.
class TTreeData {
  public:
    QString Position;  // the row's place in the data set
    QString Key;       // the row's key as text
    QString ParentKey; // its parent's key as text
    int Reserved = 0;
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int i) { m_imageIndex = i < -1 ? -1 : i; }

  private:
    int m_imageIndex = -1;
};

// A tree node that owns its data (the root node has none).
class TqzvDBTreeNode : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    TTreeData* data() const { return m_data.get(); }
    void setData(std::unique_ptr<TTreeData> d) { m_data = std::move(d); }
    using QTreeWidgetItem::setData;

  private:
    std::unique_ptr<TTreeData> m_data;
};

class TqzvDBTreeView;

// Holds the column names and loads the nodes of its tree view.
class TqzvDBTreeMan : public QObject {
    Q_OBJECT
  public:
    explicit TqzvDBTreeMan(TqzvDBTreeView* owner);

    QSqlQuery* DataSet = nullptr; // the rows to load; must be an open select
    QString KeyField;
    QString NameField;
    QString ParentField;
    bool AddRootNode = true;
    QString RootNodeText = QStringLiteral("所有");

    QString imageIndexField() const { return m_imageIndexField; }
    void setImageIndexField(const QString& f) { m_imageIndexField = f.trimmed(); }

    bool active() const { return m_active; }
    // Off clears the tree; on loads it (once, until switched off again).
    // Throws std::runtime_error when the data set is missing or not open.
    void SetActive(bool on);
    void ClearTree();

  private:
    void build();
    TqzvDBTreeView* m_tree;
    QString m_imageIndexField;
    bool m_active = false;
};

class TqzvDBTreeView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TqzvDBTreeView(QWidget* parent = nullptr);
    TqzvDBTreeMan* DBTreeMan;

    // Sets the manager's columns and switches it on.
    void LoadFromDataSet(QSqlQuery* dataSet, const QString& keyField, const QString& rootText, bool addRoot,
                         const QString& imageField, const QString& nameField, const QString& parentField);

    // The root node ("全部分类"), or nullptr when the tree has none.
    QTreeWidgetItem* rootNode() const;
    // The key of a node made from a row; empty for the root.
    static QString keyOf(const QTreeWidgetItem* node);
    // The node of that key, or nullptr.
    QTreeWidgetItem* findKey(const QString& key) const;
    bool isRoot(const QTreeWidgetItem* node) const { return node && node == rootNode(); }
    // Adds a node for a row written after the load, under `parent` (the root
    // or a category).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
};

// Loads the goods categories of `spfl` into `tree` under the root "全部分类",
// through `query` (which it runs), and expands the root one level.
void LoadCategoryTree(TqzvDBTreeView* tree, QSqlQuery& query);
// The keys of a category node and of every node below it, in tree order.
QStringList GetCategoryKeyList(const TqzvDBTreeView* tree, const QTreeWidgetItem* node);
