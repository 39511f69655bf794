// The data-aware category tree over `spfl`: which rows become which nodes,
// the key list of a subtree, and the manager's active state.

#include "core/data/db.h"
#include "core/ui/dbtree.h"
#include "testhome.h"

#include <QTest>

namespace {
// Binds the parent as a QVariant so a null, an empty string and a text key can each be stored;
// spzk is always written as 1.
void addCategory(const QString& key, const QVariant& parent, const QString& name) {
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                {key, parent, name});
}

// A subtree as text: one line per node, indented by level.
QStringList outline(QTreeWidgetItem* node) {
    QStringList out;
    // Held in a std::function so the lambda can call itself; it walks depth-first, writing each
    // node before its children, two spaces per level.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int level) {
        out << QString(level * 2, ' ') + n->text(0) + "[" + TqzvDBTreeView::keyOf(n) + "]";
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i), level + 1);
    };
    // A null node gives an empty list, so a key that findKey did not find fails the comparison
    // instead of crashing.
    if (node) walk(node, 0);
    return out;
}
} // namespace

class TestCategoryTree : public QObject {
    Q_OBJECT
  private slots:
    void buildsEveryGroup_data();
    void buildsEveryGroup();
    void keyListOfSubtree();
    void loadsOnceUntilSwitchedOff();
    void refusesUnopenedDataSet();
};

// Each row gives the parent values of the two top categories; every mix of null, empty text and
// "0" must still put both directly under the single root.
void TestCategoryTree::buildsEveryGroup_data() {
    QTest::addColumn<QVariant>("top1");
    QTest::addColumn<QVariant>("top2");
    // Null and empty text both mean "at the top"; so does a parent value that
    // no category has (an older database wrote 0).
    QTest::newRow("null") << QVariant() << QVariant();
    QTest::newRow("null and empty") << QVariant() << QVariant("");
    QTest::newRow("empty and null") << QVariant("") << QVariant();
    QTest::newRow("zero") << QVariant("0") << QVariant("0");
    QTest::newRow("zero and null") << QVariant("0") << QVariant();
}

void TestCategoryTree::buildsEveryGroup() {
    QFETCH(QVariant, top1);
    QFETCH(QVariant, top2);
    TestHome home;
    addCategory("S1", top1, "服装");
    addCategory("S2", top2, "食品");
    // S3 and S6 hang under S1, S4 under S3 and S5 under S2, so the tree is three levels deep below
    // S1 and two below S2.
    addCategory("S3", "S1", "上衣");
    addCategory("S4", "S3", "T恤");
    addCategory("S5", "S2", "饮料");
    addCategory("S6", "S1", "裤子");

    TqzvDBTreeView tree;
    QSqlQuery q;
    LoadCategoryTree(&tree, q);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    QCOMPARE(root->text(0), QString("全部分类"));
    QVERIFY(root->isExpanded());
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(tree.findKey("S1")->parent(), root);
    QCOMPARE(tree.findKey("S2")->parent(), root);
    QCOMPARE(outline(tree.findKey("S1")),
             (QStringList{"服装[S1]", "  上衣[S3]", "    T恤[S4]", "  裤子[S6]"}));
    QCOMPARE(outline(tree.findKey("S2")), (QStringList{"食品[S2]", "  饮料[S5]"}));
    // The cast relies on the loader building TqzvDBTreeNode items; the node's data carries its
    // parent's key, and -1 is the expected imageIndex.
    auto* s4 = static_cast<TqzvDBTreeNode*>(tree.findKey("S4"));
    QCOMPARE(s4->data()->ParentKey, QString("S3"));
    QCOMPARE(s4->data()->imageIndex(), -1);
}

void TestCategoryTree::keyListOfSubtree() {
    TestHome home;
    addCategory("S1", QVariant(), "服装");
    addCategory("S3", "S1", "上衣");
    addCategory("S4", "S3", "T恤");
    addCategory("S7", "S1", "裤子");
    addCategory("S2", QVariant(), "食品");
    TqzvDBTreeView tree;
    QSqlQuery q;
    LoadCategoryTree(&tree, q);
    // A subtree's key list starts with the node itself and follows the outline order; a leaf such
    // as S4 yields only its own key.
    QCOMPARE(GetCategoryKeyList(&tree, tree.findKey("S1")), (QStringList{"S1", "S3", "S4", "S7"}));
    QCOMPARE(GetCategoryKeyList(&tree, tree.findKey("S4")), QStringList{"S4"});
    // One "?" per value, joined by commas with no blanks.
    QCOMPARE(InPlaceholders(3), QString("?,?,?"));
}

void TestCategoryTree::loadsOnceUntilSwitchedOff() {
    TestHome home;
    addCategory("S1", QVariant(), "服装");
    TqzvDBTreeView tree;
    QSqlQuery q;
    LoadCategoryTree(&tree, q);
    addCategory("S2", QVariant(), "食品");
    // While the manager is active a second load reads nothing, so S2 stays out until the manager
    // is switched off.
    LoadCategoryTree(&tree, q); // already active: nothing happens
    QCOMPARE(tree.topLevelItem(0)->childCount(), 1);
    // Switching off empties the tree, which the next load then fills again with both categories.
    tree.DBTreeMan->SetActive(false);
    QCOMPARE(tree.topLevelItemCount(), 0);
    LoadCategoryTree(&tree, q);
    QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
}

void TestCategoryTree::refusesUnopenedDataSet() {
    TestHome home;
    TqzvDBTreeView tree;
    tree.setObjectName("tv");
    // The query is bound to the connection but never executed, so it counts as a data set that is
    // not open.
    QSqlQuery closed(dm->ADOConnection1());
    tree.DBTreeMan->DataSet = &closed;
    try {
        tree.DBTreeMan->SetActive(true);
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        // The message starts with the view's object name, which is why setObjectName("tv") is
        // called first.
        QCOMPARE(QString::fromStdString(e.what()), QString("tv.DBTreeMan 没有连接到数据或者数据没有打开！"));
    }
    // A refused activation leaves the manager inactive.
    QVERIFY(!tree.DBTreeMan->active());
}

QTEST_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
