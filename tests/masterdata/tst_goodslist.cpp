// The goods list: the category tree and its menu, the grid, the delete with
// its guards and the bundle delete, opening stock, change of category, the
// picture and export.

#include "core/data/db.h"
#include "core/data/recordedit.h"
#include "core/ui/keptwork.h"
#include "core/ui/windows.h"
#include "goodsfixture.h"
#include "masterdata/openingstock.h"
#include "masterdata/sp_chushikc.h"
#include "masterdata/sp_jiben.h"
#include "masterdata/spcz_caozuo.h"
#include "otherpc.h"

#include <QFile>
#include <QLabel>
#include <QMenu>

using namespace GoodsFixture;

namespace {
// Opens the goods list and runs `steps` in it.
void inList(TestHome& home, const std::function<void(QDialog*)>& steps) {
    // The handler keeps its own copy of `steps`. Unlike the grid test's helper, nothing here
    // checks that the list appeared.
    home.prompts.onDialog("sp_jiben_frm", [steps](QDialog* d) {
        steps(d);
        return int(QDialog::Rejected);
    });
    Windows::open("sp_jiben_frm");
}

DataGrid* grid(QDialog* d) {
    return child<DataGrid>(d, "DBGridEh1");
}

// An empty key selects the first top-level item, the 全部分类 root, which lists every goods. Any other
// key is looked up with findKey.
void selectNode(QDialog* d, const QString& key) {
    auto* tv = child<TqzvDBTreeView>(d, "tv");
    tv->setCurrentItem(key.isEmpty() ? tv->topLevelItem(0) : tv->findKey(key));
}

// Reads every row after fetchAll and sorts the codes, so comparisons ignore the grid's order and
// paging.
QStringList shownCodes(QDialog* d) {
    QStringList out;
    grid(d)->fetchAll();
    for (int r = 0; r < grid(d)->rowCountShown(); ++r)
        out << grid(d)->value(r, "bianhao").toString();
    out.sort();
    return out;
}

// Opens the grid's pop-up, so that its items are enabled as they would be.
void popup(QDialog* d, const char* menu = "PopupMenu1") {
    // QMenu::popup emits aboutToShow, so whatever the form does there runs. hide() closes the menu
    // at once so the test can go on to read or trigger its actions.
    auto* m = child<QMenu>(d, menu);
    m->popup(QPoint(0, 0));
    m->hide();
}

// S2 and S3 lie under S1, since selecting S1 lists SP1 and SP2. S4 holds only SP3, and the tests
// below count on this layout.
void standardGoods() {
    categories();
    GoodsFixture::goods("SP1", "衬衫", "S2", "上衣");
    GoodsFixture::goods("SP2", "长裤", "S3", "裤子");
    GoodsFixture::goods("SP3", "面包", "S4", "食品");
}
} // namespace

class TestGoodsList : public QObject {
    Q_OBJECT
  private slots:
    void gridTreeAndSearch();
    void variantsToldApart_data();
    void variantsToldApart();
    void deleteRefusedWhenInUse_data();
    void deleteRefusedWhenInUse();
    void deleteRefusedWhenBookedWhileAsking();
    void deleteAsksAndMovesToTheNextRow();
    void bundleDeleteGivesPartsBackInOneTransaction();
    void categoryMenu();
    void categoryDeleteReadsTheDatabase_data();
    void categoryDeleteReadsTheDatabase();
    void categoryEditKeepsAnotherPcsChange();
    void chosenCategoryReadInsideTheSave_data();
    void chosenCategoryReadInsideTheSave();
    void openingStock();
    void changeCategoryAndPicture();
    void exportWritesTheChosenFilter_data();
    void exportWritesTheChosenFilter();
    void openingStockOfARecordGoneMeanwhile_data();
    void openingStockOfARecordGoneMeanwhile();
    void exportSaysWhyItCannotWrite_data();
    void exportSaysWhyItCannotWrite();
    void addNeedsACategory();
    void actionsTakeTheFirstRowWhenNoneIsClicked_data();
    void actionsTakeTheFirstRowWhenNoneIsClicked();
};

void TestGoodsList::gridTreeAndSearch() {
    TestHome home;
    standardGoods();
    // Written before the list opens, so the grid's title for mingcheng comes from this setting.
    dm->RzRegIniFile1.writeString("sp", "mingcheng", "商品名称");
    inList(home, [](QDialog* d) {
        DataGrid* g = grid(d);
        QCOMPARE(d->windowTitle(), QString("商品信息"));
        QCOMPARE(g->fields().size(), 27);
        QCOMPARE(g->fields().mid(0, 6),
                 (QStringList{"bianhao", "zbianhao", "mingcheng", "xinghao", "yanse", "pinyin"}));
        QCOMPARE(g->caption("mingcheng"), QString("商品名称"));
        QCOMPARE(g->caption("pfjia2"), QString("批发价2"));
        QVERIFY(!g->isFieldVisible("bianhao"));
        QVERIFY(!g->isFieldVisible("mc"));
        // The code column's footer carries the label, and the name column's footer carries the row
        // count.
        QCOMPARE(g->footerText("bianhao"), QString("合计："));
        QCOMPARE(g->footerText("mingcheng"), QString("3"));

        selectNode(d, "S1"); // a category with sub-categories: its whole subtree
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP2"}));
        selectNode(d, "S4");
        QCOMPARE(shownCodes(d), QStringList{"SP3"});
        QVERIFY(!g->isFieldVisible("bianhao")); // the codes stay hidden when the list is read again
        QVERIFY(!g->isFieldVisible("mc"));
        selectNode(d, "");
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP2", "SP3"}));

        // A search by name, with no category chosen, finds only 长裤.
        User::type(d, "RzEdit1", "长裤");
        User::click(d, "RzBitBtn1");
        QCOMPARE(shownCodes(d), QStringList{"SP2"});
        selectNode(d, "S1");
        User::type(d, "RzEdit1", "sp"); // within the category, letters in any case
        User::click(d, "RzBitBtn1");
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP2"}));
        // Here 'all' means the goods of S1, which is still selected, since % matches no name as
        // text.
        User::type(d, "RzEdit1", "%"); // only text: nothing found shows all again
        User::click(d, "RzBitBtn1");
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP2"}));
        // RzBitBtn2 lifts the category choice as well as the search, so all three goods return.
        User::click(d, "RzBitBtn2");
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP2", "SP3"}));

        // SP2 has a stock row of 0 and still counts as set up. The stock row with a null code must
        // not empty the list, as a NOT IN over a column holding null would.
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP2', 0, 'CK1')");
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (null, 1, 'CK1')");
        User::click(d, "RzBitBtn5"); // 未期初建帐商品
        QCOMPARE(shownCodes(d), (QStringList{"SP1", "SP3"}));
    });
}

void TestGoodsList::variantsToldApart_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("goods list") << "sp_jiben_frm";
    QTest::newRow("goods picker") << "sp_jiben_frm1";
}

// Two colours of one T-shirt are two rows told apart without scrolling: model
// and colour stand in view beside the name.
void TestGoodsList::variantsToldApart() {
    QFETCH(QString, form);
    TestHome home;
    categories();
    GoodsFixture::goods("SP1", "圆领短袖T恤", "S2", "上衣");
    GoodsFixture::goods("SP2", "圆领短袖T恤", "S2", "上衣");
    dm->ExecSQL(
        "update sp set xinghao = 'XL', yanse = case bianhao when 'SP1' then '红色' else '藏青色' end");
    QStringList shown;
    // The handler itself reads the grid. If the form never shows, `shown` stays empty and the
    // comparison below fails.
    home.prompts.onDialog(form, [&](QDialog* d) {
        DataGrid* g = grid(d);
        g->fetchAll();
        for (int r = 0; r < g->rowCountShown(); ++r) {
            QStringList row;
            for (const char* f : {"mingcheng", "xinghao", "yanse"}) {
                // A cell counts only when its whole rectangle lies inside the viewport. A column
                // scrolled off gives '(out of view)', and the comparison fails.
                const QModelIndex cell = g->model()->index(r, g->viewColumn(f));
                const bool inView = g->viewport()->rect().contains(g->visualRect(cell));
                row << (inView ? cell.data().toString() : "(out of view)");
            }
            shown << row.join(" ");
        }
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QStringList expected{"圆领短袖T恤 XL 红色", "圆领短袖T恤 XL 藏青色"};
    expected.sort();
    shown.sort();
    QCOMPARE(shown, expected);
}

void TestGoodsList::deleteRefusedWhenInUse_data() {
    // Each row gives SP2 one reference in a different table. A stock row of quantity 0 is enough,
    // and in the bundle row SP2 is a part of SP3.
    QTest::addColumn<QString>("sql");
    QTest::newRow("stock row of 0")
        << "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP2', 0, 'CK1')";
    QTest::newRow("sales line") << "insert into yewuc (liushuihao, spbianhao) values ('XS1', 'SP2')";
    QTest::newRow("purchase line") << "insert into jhc (liushuihao, spbianhao) values ('JH1', 'SP2')";
    QTest::newRow("supplier return line") << "insert into gsthc (liushuihao, spbianhao) values ('G1', 'SP2')";
    QTest::newRow("customer return line") << "insert into thc (liushuihao, spbianhao) values ('T1', 'SP2')";
    QTest::newRow("part of a bundle")
        << "insert into dbsp (sp, spbianhao, spshuliang) values ('SP3', 'SP2', 1)";
}

void TestGoodsList::deleteRefusedWhenInUse() {
    QFETCH(QString, sql);
    TestHome home;
    standardGoods();
    dm->ExecSQL(sql);
    inList(home, [](QDialog* d) {
        grid(d)->locate("bianhao", "SP2");
        User::click(d, "RzToolButton2");
    });
    // Only the refusal is shown, so the check comes before the delete question.
    QCOMPARE(home.prompts.texts(), QStringList{"此商品有相关连接，不能删除"});
    QVERIFY(dm->Exists("select 1 from sp where bianhao = 'SP2'"));
}

void TestGoodsList::deleteRefusedWhenBookedWhileAsking() {
    TestHome home;
    standardGoods();
    // Another PC books the goods while this PC's delete question is open.
    home.prompts.whileAsking = [] {
        OtherPc::exec("insert into yewuc (liushuihao, spbianhao) values ('XS9', 'SP2')");
    };
    inList(home, [](QDialog* d) {
        grid(d)->locate("bianhao", "SP2");
        User::click(d, "RzToolButton2");
    });
    // The refusal after the question shows the check is made again after the answer.
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "此商品有相关连接，不能删除"}));
    QCOMPARE(home.prompts.shown.last().kind, Prompt::Kind::Information);
    QVERIFY(dm->Exists("select 1 from sp where bianhao = 'SP2'"));
}

void TestGoodsList::deleteAsksAndMovesToTheNextRow() {
    TestHome home;
    standardGoods();
    QString after;
    // Answers are taken in order: the first delete is declined and the second goes ahead.
    home.prompts.answers << QMessageBox::No << QMessageBox::Yes;
    inList(home, [&](QDialog* d) {
        grid(d)->locate("bianhao", "SP2");
        User::click(d, "RzToolButton2"); // No
        User::click(d, "RzToolButton2"); // Yes
        after = grid(d)->currentValue("bianhao").toString();
    });
    QCOMPARE(home.prompts.shown.size(), 2);
    for (const auto& s : home.prompts.shown) {
        QCOMPARE(s.text, QString("确实要删除所选中的数据么?"));
        QCOMPARE(s.caption, QString("提示框"));
    }
    QCOMPARE(queryRows("select bianhao from sp order by bianhao"), (QList<QStringList>{{"SP1"}, {"SP3"}}));
    // After the delete, the current row moves on to the next goods, SP3.
    QCOMPARE(after, QString("SP3"));

    // Deleted at another PC while the list still shows it: the delete here says so.
    home.prompts.clear();
    // The row goes at the other PC between locating it and clicking delete. The question is still
    // asked, and the delete then reports the record gone.
    inList(home, [&](QDialog* d) {
        grid(d)->locate("bianhao", "SP3");
        OtherPc::exec("delete from sp where bianhao = 'SP3'");
        User::click(d, "RzToolButton2");
    });
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "记录已不存在"}));
}

void TestGoodsList::bundleDeleteGivesPartsBackInOneTransaction() {
    TestHome home;
    standardGoods();
    // SP9 bundles 3 × SP1 from CK1 and 1.5 × SP3 from CK2, each with chushi 2. Deleting it gives
    // back spshuliang × chushi to kbchangku: SP1 goes from 4 to 4 + 3 × 2 = 10, and SP3 gets a new
    // CK2 row of 1.5 × 2 = 3.
    GoodsFixture::goods("SP9", "礼包", "S4", "食品", "是");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 4, 'CK1')");
    dm->ExecSQL(
        "insert into dbsp (sp, spbianhao, spshuliang, kbchangku, chushi) values ('SP9', 'SP1', 3, 'CK1', 2)");
    dm->ExecSQL("insert into dbsp (sp, spbianhao, spshuliang, kbchangku, chushi) values ('SP9', 'SP3', 1.5, "
                "'CK2', 2)");
    const auto stock = [] {
        return queryRows("select spbianhao, ckbianhao, kcshuliang from kc order by spbianhao");
    };

    // A failure half-way leaves the bundle, its rows and the stock as they were.
    dm->ExecSQL("CREATE TRIGGER refuse BEFORE DELETE ON sp BEGIN SELECT RAISE(ABORT, 'locked'); END");
    inList(home, [](QDialog* d) {
        grid(d)->locate("bianhao", "SP9");
        User::click(d, "RzToolButton2");
    });
    // The database's own message, here 'locked' from RAISE, reaches the user.
    QVERIFY(home.prompts.lastText().contains("locked"));
    QCOMPARE(stock(), (QList<QStringList>{{"SP1", "CK1", "4"}}));
    QCOMPARE(dm->Scalar("select count(*) from dbsp").toInt(), 2);
    QVERIFY(dm->Exists("select 1 from sp where bianhao = 'SP9'"));

    dm->ExecSQL("DROP TRIGGER refuse");
    inList(home, [](QDialog* d) {
        grid(d)->locate("bianhao", "SP9");
        User::click(d, "RzToolButton2");
    });
    QCOMPARE(stock(), (QList<QStringList>{{"SP1", "CK1", "10"}, {"SP3", "CK2", "3"}}));
    QCOMPARE(dm->Scalar("select count(*) from dbsp").toInt(), 0);
    QVERIFY(!dm->Exists("select 1 from sp where bianhao = 'SP9'"));
}

void TestGoodsList::categoryMenu() {
    TestHome home;
    standardGoods();
    GoodsFixture::goods("SP4", "套装", "S1", "服装"); // an older row filed under a group
    // Names are typed in turn until the dialog accepts: the empty name is refused, then ' 鞋 ' is
    // saved as a root category. `discount` stays empty until the rename below.
    QStringList names = {"", " 鞋 ", "衣服"};
    QString discount;
    home.prompts.onDialog("spfl_frm", [&](QDialog* d) {
        // The loop stops when the dialog accepts or the names run out, and the handler hands back
        // whatever result the dialog holds.
        while (!names.isEmpty() && d->result() != QDialog::Accepted) {
            User::type(d, "RzEdit1", names.takeFirst());
            if (!discount.isEmpty()) User::type(d, "RzEdit2", discount);
            User::click(d, "RzBitBtn1");
            if (d->result() != QDialog::Accepted && names.isEmpty()) break;
        }
        return d->result();
    });
    QStringList label3;
    inList(home, [&](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        selectNode(d, "");
        User::trigger(d, "N11"); // "" refused, then " 鞋 "
        // The new category is the root's last child.
        QTreeWidgetItem* shoes = tv->topLevelItem(0)->child(tv->topLevelItem(0)->childCount() - 1);
        QCOMPARE(shoes->text(0), QString(" 鞋 "));
        // S2 holds goods, so adding a category under it is refused with a message.
        selectNode(d, "S2"); // holds goods
        User::trigger(d, "N11");

        // With this setting on, the discount typed in RzEdit2 is saved with the rename; 0.9 is
        // checked below.
        dm->RzRegIniFile1.writeBool("sp_zk_frm", "spzk", true);
        names = {"衣服"};
        discount = "0.9";
        selectNode(d, "S1");
        User::trigger(d, "N12");
        QCOMPARE(tv->findKey("S1")->text(0), QString("衣服"));

        // One answer for each delete question: Cancel for S4, then Ok for the root, S1, S3 and S4
        // again. Each delete first asks, naming the category, and only then checks. The root and
        // S1 are refused as root or as having sub-categories, S3 as holding SP2, and S4 goes
        // through once its goods are removed.
        home.prompts.answers << QMessageBox::Cancel << QMessageBox::Ok << QMessageBox::Ok << QMessageBox::Ok
                             << QMessageBox::Ok;
        selectNode(d, "S4");
        User::trigger(d, "N13"); // cancelled
        selectNode(d, "");
        User::trigger(d, "N13");
        selectNode(d, "S1");
        User::trigger(d, "N13");
        selectNode(d, "S3");
        User::trigger(d, "N13");
        dm->ExecSQL("delete from sp where spfl = 'S4'");
        selectNode(d, "S4");
        User::trigger(d, "N13");
        QVERIFY(!tv->findKey("S4"));
    });
    // The two refusals of adding come first, then each delete's question followed by its refusal
    // or success, in order.
    QCOMPARE(
        home.prompts.texts(),
        (QStringList{"分类名称不能为空！", "不能在叶子节点添加分类", "分类名称：食品", "分类名称：全部分类",
                     "根或者有子类的不能删除", "分类名称：衣服", "根或者有子类的不能删除", "分类名称：裤子",
                     "该分类下还有产品，如果要删除，请先删除该分类下面的产品！", "分类名称：食品",
                     "删除分类，成功!"}));
    // The question's caption differs from its text, which names the category.
    QCOMPARE(home.prompts.shown[2].caption, QString("询问：真的要删除此分类名称吗？"));
    // The root category is stored with a null parent and a discount of 1.
    QCOMPARE(queryRows("select parentid is null, spzk from spfl where CataName = '鞋'").value(0),
             (QStringList{"1", "1"}));
    QCOMPARE(queryRows("select CataName, spzk from spfl where keyid = 'S1'").value(0),
             (QStringList{"衣服", "0.9"}));
    // The rename reaches the goods of that category only, not those below it.
    QCOMPARE(queryRows("select bianhao, leixing from sp order by bianhao"),
             (QList<QStringList>{{"SP1", "上衣"}, {"SP2", "裤子"}, {"SP4", "衣服"}}));
    QVERIFY(!dm->Exists("select 1 from spfl where keyid = 'S4'"));
}

void TestGoodsList::categoryDeleteReadsTheDatabase_data() {
    QTest::addColumn<QString>("meanwhile"); // at another PC while the question is open
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");
    QTest::newRow("sub-category added") << "insert into spfl (keyid, parentid, CataName, spzk) values "
                                           "('S9', 'S4', '饮料', 1)"
                                        << "根或者有子类的不能删除" << true;
    QTest::newRow("goods added") << "insert into sp (bianhao, mingcheng, spfl, leixing) values "
                                    "('SP9', '果汁', 'S4', '食品')"
                                 << "该分类下还有产品，如果要删除，请先删除该分类下面的产品！" << true;
    QTest::newRow("deleted") << "delete from spfl where keyid = 'S4'"
                             << "记录已不存在" << false;
    QTest::newRow("nothing") << ""
                             << "删除分类，成功!" << false;
}

void TestGoodsList::categoryDeleteReadsTheDatabase() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    TestHome home;
    categories(); // S4 食品: a leaf without goods
    // One Ok answers the delete question, and whileAsking changes the database while it is open.
    // An empty `meanwhile` sets no hook.
    home.prompts.answers << QMessageBox::Ok;
    if (!meanwhile.isEmpty()) home.prompts.whileAsking = [meanwhile] { OtherPc::exec(meanwhile); };
    bool nodeKept = false;
    inList(home, [&](QDialog* d) {
        selectNode(d, "S4");
        User::trigger(d, "N13");
        // findKey's pointer is turned into a bool: whether the tree still shows S4 after the
        // delete.
        nodeKept = child<TqzvDBTreeView>(d, "tv")->findKey("S4");
    });
    // The second message follows the database as it stands after the question, and the tree keeps
    // the node exactly when the row is kept.
    QCOMPARE(home.prompts.texts(), (QStringList{"分类名称：食品", message}));
    QCOMPARE(home.prompts.shown.last().kind, Prompt::Kind::Information);
    QCOMPARE(dm->Exists("select 1 from spfl where keyid = 'S4'"), kept);
    QCOMPARE(nodeKept, kept);
}

void TestGoodsList::chosenCategoryReadInsideTheSave_data() {
    QTest::addColumn<QString>("command"); // 新增分类 under 食品, 更改分类 of 衬衫 to 食品, 添加 under 食品
    QTest::addColumn<QString>("meanwhile"); // at another PC while its dialog is open
    QTest::addColumn<QString>("message");
    // The message names the category and its key.
    const QString gone = "商品分类“食品”（S4）已不存在，请重新选择";
    const QString deleted = "delete from spfl where keyid = 'S4'";
    QTest::newRow("sub-category, parent deleted") << "N11" << deleted << gone;
    QTest::newRow("sub-category, goods filed under the parent")
        << "N11"
        << "insert into sp (bianhao, mingcheng, spfl, leixing) values ('SP9', '果汁', 'S4', '食品')"
        << "不能在叶子节点添加分类";
    QTest::newRow("change of category, category deleted") << "N7" << deleted << gone;
    QTest::newRow("change of category, sub-category added")
        << "N7"
        << "insert into spfl (keyid, parentid, CataName, spzk) values ('S9', 'S4', '饮料', 1)"
        << "商品分类“食品”已有下层的分类，请选择其中的一类";
    QTest::newRow("change of category, goods deleted") << "N7"
                                                       << "delete from sp where bianhao = 'SP1'"
                                                       << "记录已不存在";
    QTest::newRow("new goods, category deleted") << "RzToolButton1" << deleted << gone;
}

// What the user chose in a category dialog is read again when it is saved:
// a category or goods deleted, or goods filed under the parent, at another
// PC meanwhile is refused and nothing is written.
void TestGoodsList::chosenCategoryReadInsideTheSave() {
    QFETCH(QString, command);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    TestHome home;
    categories(); // 食品 (S4): a leaf without goods
    GoodsFixture::goods("SP1", "衬衫", "S2", "上衣");
    // Three handlers are set, one for each dialog the commands open, and only the one the command
    // brings up runs. Each types or chooses first, lets the other PC change the database, then
    // confirms, so the change lands between choosing and saving.
    home.prompts.onDialog("spfl_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", "饮料");
        OtherPc::exec(meanwhile);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // The category picker of 更改分类: S4 is chosen before the other PC acts.
    home.prompts.onDialog("h_sp_fenlei", [&](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->findKey("S4"));
        OtherPc::exec(meanwhile);
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    bool editorStayed = false;
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        User::type(d, "mingcheng", "果汁");
        OtherPc::exec(meanwhile);
        User::click(d, "RzBitBtn1");
        // Whether the goods editor still shows after its save was refused.
        editorStayed = d->isVisible();
        return int(QDialog::Rejected);
    });
    int subCategories = -1;
    inList(home, [&](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        if (command == "N7") {
            grid(d)->locate("bianhao", "SP1");
            popup(d);
            User::trigger(d, "N7");
        } else {
            selectNode(d, "S4");
            if (command == "N11") User::trigger(d, "N11");
            if (command == "RzToolButton1") User::click(d, "RzToolButton1");
        }
        // Sub-categories the tree shows under S4 after the command, or 0 when S4 is gone.
        subCategories = tv->findKey("S4") ? tv->findKey("S4")->childCount() : 0;
    });
    QCOMPARE(home.prompts.texts(), QStringList{message});
    // A row is left only in the cases where the other PC added S9 饮料. Otherwise neither a child of
    // S4 nor a category named 饮料 was written.
    const bool added = meanwhile.contains("into spfl");
    if (!added) QCOMPARE(subCategories, 0); // none shown
    QCOMPARE(dm->Scalar("select count(*) from spfl where parentid = 'S4' or CataName = '饮料'").toInt(),
             added ? 1 : 0);
    // No 果汁 was saved from the editor; SP9 is the other PC's own row.
    QCOMPARE(dm->Scalar("select count(*) from sp where mingcheng = '果汁' and bianhao <> 'SP9'").toInt(), 0);
    if (command == "RzToolButton1") QVERIFY(editorStayed);
    // SP1 keeps category S2 and its 上衣 unless the other PC deleted it.
    if (!meanwhile.contains("delete from sp"))
        QCOMPARE(queryRows("select spfl, leixing from sp where bianhao = 'SP1'").value(0),
                 (QStringList{"S2", "上衣"}));
}

void TestGoodsList::categoryEditKeepsAnotherPcsChange() {
    TestHome home;
    standardGoods();
    dm->RzRegIniFile1.writeBool("sp_zk_frm", "spzk", true);
    // Opens S4's edit dialog from the list with `steps`. A dialog still showing after its steps
    // had its save refused, and is rejected.
    auto edit = [&](const std::function<void(QDialog*)>& steps) {
        home.prompts.onDialog("spfl_frm", [steps](QDialog* d) {
            steps(d);
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        });
        inList(home, [](QDialog* d) {
            selectNode(d, "S4");
            User::trigger(d, "N12");
        });
    };
    auto row = [] { return queryRows("select CataName, spzk from spfl where keyid = 'S4'").value(0); };
    // The discount changed there, the name here: both stay, and the goods take the name.
    edit([](QDialog* d) {
        // The other PC changes only the discount and this PC only the name. Both stay, so the save
        // writes only the fields changed here.
        OtherPc::exec("update spfl set spzk = 0.8 where keyid = 'S4'");
        User::type(d, "RzEdit1", "副食");
        User::click(d, "RzBitBtn1");
    });
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(row(), (QStringList{"副食", "0.8"}));
    // Every goods of S4 takes the new name as its leixing.
    QCOMPARE(dm->Scalar("select count(*) from sp where spfl = 'S4' and leixing <> '副食'").toInt(), 0);
    // The name changed at both PCs: told, nothing written, the dialog shows
    // the stored name and keeps the discount typed.
    QString shown;
    edit([&](QDialog* d) {
        // When both PCs change the name, one message names the field. The dialog reloads the
        // stored 零食 and keeps the typed 0.7, while the row stays 零食 / 0.8.
        OtherPc::exec("update spfl set CataName = '零食' where keyid = 'S4'");
        User::type(d, "RzEdit1", "粮油");
        User::type(d, "RzEdit2", "0.7");
        User::click(d, "RzBitBtn1");
        shown =
            d->findChild<QLineEdit*>("RzEdit1")->text() + "/" + d->findChild<QLineEdit*>("RzEdit2")->text();
    });
    QCOMPARE(home.prompts.texts(), (QStringList{KeptWork::message(RecordEdit::ChangedText, {"分类名称"})}));
    QCOMPARE(shown, QString("零食/0.7"));
    QCOMPARE(row(), (QStringList{"零食", "0.8"}));
}

void TestGoodsList::openingStock() {
    TestHome home;
    standardGoods();
    GoodsFixture::goods("SP4", "果汁", "S4", "食品");
    warehouses();
    // SP3 set to 否 and SP2 given a stock row are both refused N6. SP1 has neither, so only SP1
    // enables it.
    dm->ExecSQL("update sp set sfjkc = '否' where bianhao = 'SP3'");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP2', 0, 'CK1')");
    QStringList entries;
    home.prompts.onDialog("sp_chushikc_frm", [&](QDialog* d) {
        // Each entry as the user sees it: code, its label, whether both can be seen.
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
            QLabel* label = nullptr;
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->buddy() == e) label = l;
            entries << e->objectName() + "|" + (label ? label->text() : QString()) + "|" +
                           (User::reachable(e) && label && label->isVisible() ? "shown" : "hidden");
        }
        // CK1 gets 2.5, while the blank CK2 and the untouched CK3 write no row, so SP1 ends with
        // one stock row.
        User::type(d, "CK1", "2.5");
        User::type(d, "CK2", " ");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QList<bool> enabled;
    inList(home, [&](QDialog* d) {
        // Locates each code and reads N6 after the pop-up. The last one located, SP1, is the goods
        // the final N6 opens.
        for (const char* code : {"SP3", "SP2", "SP1"}) {
            grid(d)->locate("bianhao", code);
            popup(d);
            enabled << child<QAction>(d, "N6")->isEnabled();
        }
        User::trigger(d, "N6");
    });
    QCOMPARE(enabled, (QList<bool>{false, false, true}));
    entries.sort();
    // The gift warehouse is offered like any other.
    QCOMPARE(entries, (QStringList{"CK1|北区仓库|shown", "CK2|南区仓库|shown", "CK3|赠品仓库|shown"}));
    QCOMPARE(queryRows("select ckbianhao, kcshuliang from kc where spbianhao = 'SP1'"),
             (QList<QStringList>{{"CK1", "2.5"}}));
    QCOMPARE(dm->Scalar("select count(*) from kc where spbianhao <> 'SP2'").toInt(), 1);

    // All warehouses or none: a refused row takes the others back with it.
    dm->ExecSQL("CREATE TRIGGER refuse BEFORE INSERT ON kc WHEN NEW.ckbianhao = 'CK2' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, OpeningStock::write("SP4", {{"CK1", "1.234"}, {"CK2", "2"}}));
    QVERIFY(!dm->Exists("select 1 from kc where spbianhao = 'SP4'"));
    dm->ExecSQL("DROP TRIGGER refuse");
    // Without the trigger both rows are written and 2 is returned. 1.234 is kept as 1.23, and x as
    // 0.
    QCOMPARE(OpeningStock::write("SP4", {{"CK1", "1.234"}, {"CK2", "x"}}), 2);
    QCOMPARE(queryRows("select ckbianhao, kcshuliang from kc where spbianhao = 'SP4' order by ckbianhao"),
             (QList<QStringList>{{"CK1", "1.23"}, {"CK2", "0"}}));
}

void TestGoodsList::openingStockOfARecordGoneMeanwhile_data() {
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the warehouse") << "delete from ck where bianhao = 'CK1'"
                                   << "仓库“北区仓库”（CK1）已不存在，请重新选择";
    QTest::newRow("the goods") << "delete from sp where bianhao = 'SP1'"
                               << "商品“衬衫”（SP1）已不存在，请重新选择";
}

// Another PC deletes the warehouse or the goods while the opening stock is
// typed: 确定 is refused naming it, the window stays open, no stock row is made.
void TestGoodsList::openingStockOfARecordGoneMeanwhile() {
    QFETCH(QString, deleted);
    QFETCH(QString, refusal);
    TestHome home;
    standardGoods();
    warehouses();
    bool stayed = false;
    // The handler deletes first, then types and confirms, so the record is gone before 确定.
    home.prompts.onDialog("sp_chushikc_frm", [&](QDialog* d) {
        OtherPc::exec(deleted);
        User::type(d, "CK1", "2.5");
        User::type(d, "CK2", "1");
        User::click(d, "RzBitBtn1");
        stayed = d->isVisible();
        return int(QDialog::Rejected);
    });
    inList(home, [&](QDialog* d) {
        grid(d)->locate("bianhao", "SP1");
        User::trigger(d, "N6");
    });
    QCOMPARE(home.prompts.texts(), QStringList{refusal});
    QVERIFY(stayed);
    // Not even CK2's row is written, since the refusal stops the whole entry.
    QVERIFY(!dm->Exists("select 1 from kc"));
}

void TestGoodsList::changeCategoryAndPicture() {
    TestHome home;
    standardGoods();
    QFile f(picture(home, "p.jpg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // SP2 gets a picture with extension .jpg; SP1 has none.
    dm->ExecSQL("insert into myole (spid, spimage, tpgs) values ('SP2', ?, '.jpg')", {f.readAll()});
    // Set before the list opens, so the category dialog of 更改分类 answers with S4.
    chooseCategory(home, "S4");
    QSize viewer;
    home.prompts.onDialog("sptp_frm", [&](QDialog* d) {
        viewer = d->size();
        return int(QDialog::Rejected);
    });
    QList<bool> enabled;
    inList(home, [&](QDialog* d) {
        grid(d)->locate("bianhao", "SP1");
        popup(d);
        // N8 is read after each pop-up: it is off for SP1, which has no picture, and on for SP2.
        enabled << child<QAction>(d, "N8")->isEnabled();
        User::trigger(d, "N7"); // 更改分类
        grid(d)->locate("bianhao", "SP2");
        popup(d);
        enabled << child<QAction>(d, "N8")->isEnabled();
        User::trigger(d, "N8");
    });
    QCOMPARE(enabled, (QList<bool>{false, true}));
    QCOMPARE(queryRows("select spfl, leixing from sp where bianhao = 'SP1'").value(0),
             (QStringList{"S4", "食品"}));
    QCOMPARE(viewer, QSize(50, 65));
    // Showing the picture also writes it under picture/, named by the code and the stored
    // extension.
    QVERIFY(QFile::exists(home.path("picture/SP2.jpg")));
}

void TestGoodsList::exportWritesTheChosenFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter"); // xls, txt, html
    QTest::addColumn<QString>("written");
    // Traced rules: a name without a known ending gets the filter's ending (list with 2 gives
    // list.htm). A known ending wins over the filter (list.txt with 0 stays text). An .xls name
    // becomes .xlsx under either filter. Case is ignored (list.HTML), and list.2024 has no known
    // ending, so .htm is appended.
    QTest::newRow("text") << "list.txt" << 1 << "list.txt";
    QTest::newRow("text, no extension") << "list" << 1 << "list.txt";
    QTest::newRow("html") << "list.html" << 2 << "list.html";
    QTest::newRow("html, no extension") << "list" << 2 << "list.htm";
    QTest::newRow("sheet") << "list.xlsx" << 0 << "list.xlsx";
    QTest::newRow("sheet, no extension") << "list" << 0 << "list.xlsx";
    // A name with an extension of the export's asks for its format, once.
    QTest::newRow("sheet, text name") << "list.txt" << 0 << "list.txt";
    QTest::newRow("text, page name") << "list.htm" << 1 << "list.htm";
    QTest::newRow("sheet, old workbook name") << "list.xls" << 0 << "list.xlsx";
    QTest::newRow("text, old workbook name") << "list.xls" << 1 << "list.xlsx";
    QTest::newRow("sheet, page name in capitals") << "list.HTML" << 0 << "list.HTML";
    QTest::newRow("html, a dot in the name") << "list.2024" << 2 << "list.2024.htm";
}

// The filter chosen in the dialog decides the format of a name without one
// of the export's extensions, which is then appended; a name with one keeps it.
void TestGoodsList::exportWritesTheChosenFilter() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    TestHome home;
    standardGoods();
    // The two queues answer the save dialog with the path typed and the filter chosen.
    home.prompts.files.enqueue(home.path(typed));
    home.prompts.saveFilters.enqueue(filter);
    inList(home, [](QDialog* d) { User::click(d, "RzToolButton4"); });
    // Exactly one file matches list*, so nothing was written under a second name.
    QCOMPARE(QDir(home.dir()).entryList({"list*"}), QStringList{written});
    QFile f(home.path(written));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (written.endsWith(".xlsx")) {
        QVERIFY(bytes.startsWith("PK\x03\x04")); // a workbook is a zip package
    } else if (written.endsWith(".txt")) {
        const QStringList lines = QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 3 + 1);                    // titles, the goods, footer
        QCOMPARE(lines[0].count('\t'), lines[1].count('\t')); // tab-separated cells
        QVERIFY(lines[1].contains("\t衬衫\t"));
    } else {
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(QString::fromUtf8(bytes).contains("<td>衬衫</td>"));
    }
}

void TestGoodsList::exportSaysWhyItCannotWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::newRow("text") << "gone/list.txt" << 1;
    QTest::newRow("sheet") << "gone/list.xlsx" << 0;
}

// A folder that is not there: the message names the file and says why in the
// shop's words, not the system's English.
void TestGoodsList::exportSaysWhyItCannotWrite() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    TestHome home;
    standardGoods();
    // The folder gone does not exist, and the export must leave it so.
    home.prompts.files.enqueue(home.path(typed));
    home.prompts.saveFilters.enqueue(filter);
    inList(home, [](QDialog* d) { User::click(d, "RzToolButton4"); });
    QCOMPARE(home.prompts.texts(),
             QStringList{"导出失败：不能写入文件 " + home.path(typed) + "（文件或文件夹不存在）"});
    QVERIFY(!QDir(home.path("gone")).exists());
}

void TestGoodsList::addNeedsACategory() {
    TestHome home;
    // With no category in the database, 添加 gives its message and opens no dialog.
    inList(home, [](QDialog* d) { User::click(d, "RzToolButton1"); });
    QCOMPARE(home.prompts.texts(), QStringList{"全部分类，点右键，添加商品的分类信息"});
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestGoodsList::actionsTakeTheFirstRowWhenNoneIsClicked_data() {
    QTest::addColumn<QString>("category"); // clicked before; empty: the list as opened
    QTest::addColumn<QString>("first");
    // In the whole list SP1 comes first. After clicking S4, whose goods are SP3 and SP4, SP3 comes
    // first.
    QTest::newRow("list as opened") << ""
                                    << "SP1";
    QTest::newRow("after a category click") << "S4"
                                            << "SP3";
}

// 修改, 复制, 创建期初库存, 更改分类 and 删除 act on the first row when the user
// has clicked none.
void TestGoodsList::actionsTakeTheFirstRowWhenNoneIsClicked() {
    QFETCH(QString, category);
    QFETCH(QString, first);
    TestHome home;
    standardGoods();
    GoodsFixture::goods("SP4", "果汁", "S4", "食品");
    warehouses();
    const QString firstName = dm->Scalar("select mingcheng from sp where bianhao = ?", {first}).toString();
    auto inFreshList = [&](const std::function<void(QDialog*)>& steps) {
        inList(home, [&](QDialog* d) {
            if (!category.isEmpty()) selectNode(d, category);
            // The lambda called at once keeps a failing QCOMPARE inside itself, so `steps` still
            // runs after it.
            [&] { QCOMPARE(grid(d)->currentSourceRow(), -1); }(); // no row clicked
            steps(d);
        });
    };

    QStringList editors;
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        auto* e = static_cast<Tspcz_caozuo_frm*>(d);
        // Each editor records its EditMode, its CopyMode, its goods code and the name shown: 1 0
        // for 修改 and 0 1 for 复制.
        editors << QString("%1 %2 %3 %4")
                       .arg(e->EditMode)
                       .arg(e->CopyMode)
                       .arg(e->GoodsCode, child<QLineEdit>(d, "mingcheng")->text());
        return int(QDialog::Rejected);
    });
    inFreshList([](QDialog* d) { User::click(d, "RzToolButton3"); }); // 修改
    inFreshList([](QDialog* d) {                                      // 复制
        popup(d);
        User::trigger(d, "N5");
    });
    QCOMPARE(editors, (QStringList{"1 0 " + first + " " + firstName, "0 1 " + first + " " + firstName}));

    QString stockFor;
    home.prompts.onDialog("sp_chushikc_frm", [&](QDialog* d) {
        stockFor = static_cast<Tsp_chushikc_frm*>(d)->GoodsCode;
        return int(QDialog::Rejected);
    });
    inFreshList([](QDialog* d) {
        popup(d);
        User::trigger(d, "N6"); // 创建期初库存
    });
    QCOMPARE(stockFor, first);

    // The category dialog of 更改分类 now answers with S3.
    chooseCategory(home, "S3");
    inFreshList([](QDialog* d) {
        popup(d);
        User::trigger(d, "N7"); // 更改分类
    });
    QCOMPARE(dm->Scalar("select spfl from sp where bianhao = ?", {first}).toString(), QString("S3"));
    // Puts the goods back in its own category, so with S4 chosen it is again the first row for the
    // delete.
    dm->ExecSQL("update sp set spfl = ?, leixing = ? where bianhao = ?",
                {first == "SP1" ? "S2" : "S4", first == "SP1" ? "上衣" : "食品", first});

    // No keeps the goods and Yes deletes it, leaving 3 of the 4.
    home.prompts.answers << QMessageBox::No << QMessageBox::Yes;
    inFreshList([](QDialog* d) { User::click(d, "RzToolButton2"); }); // 删除, No
    QVERIFY(dm->Exists("select 1 from sp where bianhao = ?", {first}));
    inFreshList([](QDialog* d) { User::click(d, "RzToolButton2"); }); // 删除, Yes
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "确实要删除所选中的数据么?"}));
    QVERIFY(!dm->Exists("select 1 from sp where bianhao = ?", {first}));
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 3);
}

QTEST_MAIN(TestGoodsList)
#include "tst_goodslist.moc"
