// The stock list: its rows, filters, search, value column, clean-up, print
// and export; stocktaking and its history.

#include "core/data/db.h"
#include "core/data/steppedread.h"
#include "core/ui/workwindow.h"
#include "filereaders.h"
#include "otherpc.h"
#include "stock/kc.h"
#include "stock/kcpandian.h"
#include "stock/stockquery.h"
#include "stockfixture.h"
#include "testdata.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace StockFixture;

namespace {
const QStringList RowFields{"ckbianhao", "spbianhao", "kcshuliang"};

// Returns the combo's item texts in their order, to compare the choices offered.
QStringList comboItems(QWidget* w, const char* name) {
    auto* c = child<QComboBox>(w, name);
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Makes the row of (warehouse, goods) current, as a click on it does.
void selectRow(QDialog* d, const QString& warehouse, const QString& goods) {
    // A failing QVERIFY here ends only this helper. The calling test then goes on with the row
    // that was current before.
    const int r = rowOf(grid(d), "ckbianhao", warehouse, "spbianhao", goods);
    QVERIFY(r >= 0);
    grid(d)->selectViewRow(r);
}

// Counts the current row through 库存盘点 of the pop-up: types `count` and
// picks `date`, presses 确定; returns the dialog's labels.
QStringList countRow(TestHome& home, QDialog* list, const QString& count, const QDate& date, bool* closed) {
    // The handler is registered before N1 fires, because the count dialog opens inside that call.
    // The labels and the edit's text are read before anything is typed, so they show the figures
    // offered.
    QStringList labels;
    home.prompts.onDialog("kcpandian_frm", [&](QDialog* d) {
        for (const char* l : {"RzLabel1", "RzLabel2", "RzLabel3"})
            labels << child<QLabel>(d, l)->text();
        labels << child<QLineEdit>(d, "RzEdit1")->text();
        // A null count pastes non-numeric text instead of typing, so the pasted path is checked as
        // well.
        if (count.isNull())
            User::paste(User::control(d, "RzEdit1"), "七个");
        else
            User::type(d, "RzEdit1", count);
        pickDay(d, "DateTimePicker1", date);
        User::click(d, "RzBitBtn1");
        *closed = !d->isVisible();
        return d->result();
    });
    User::trigger(list, "N1");
    return labels;
}
// The history of the count of 2024-03-08, from 2024-03-01 on.
void checkHistory(QDialog* h) {
    DataGrid* hg = grid(h);
    // The history opens on today's date, so the count of 2024-03-08 appears only after the start
    // date is moved back.
    QCOMPARE(hg->footerText("ckmingcheng"), QString("0")); // today's counts only
    pickDay(h, "DateTimePicker1", QDate(2024, 3, 1));
    User::click(h, "RzBitBtn1");
    QCOMPARE(shown(hg, {"rq", "ckmingcheng", "spmingcheng", "sl1", "sl2", "slcha", "pdjine"}),
             QStringList{"2024-03-08|一号仓|毛巾|10|7|-3|-96"});
    QCOMPARE(hg->caption("pdjine"), QString("金额"));
    QCOMPARE(hg->caption("sl1"), QString("帐面库存"));
    QCOMPARE(hg->footerText("rq"), QString("合计："));
    QCOMPARE(hg->footerText("ckmingcheng"), QString("1"));
    QCOMPARE(hg->footerSum("sl1"), Currency::fromInt(10));
    QCOMPARE(hg->footerSum("sl2"), Currency::fromInt(7));
    QCOMPARE(hg->footerSum("slcha"), Currency::fromInt(-3));
    QCOMPARE(hg->footerSum("pdjine"), Currency::fromInt(-96));
}
} // namespace

class TestStockList : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { WorkArea::setSource({}); }
    void listsEveryStockRow();
    void warehouseAndCategoryFilters();
    void valueHiddenWithoutTheRight();
    void attributeTree();
    void searchAndCancel();
    void stocktakingSetsTheStockAndKeepsTheRow();
    void stocktakingRefusesABadCount_data();
    void stocktakingRefusesABadCount();
    void stocktakingWritesBothOrNeither();
    void stocktakingOfGoodsGoneMeanwhile();
    void stocktakingAfterAnotherPcsSale_data();
    void stocktakingAfterAnotherPcsSale();
    void removeEmptyRowsAsksNothing();
    void printAndExport();
    void exportsOfOneMomentWhileStockGoesOut();
};

void TestStockList::listsEveryStockRow() {
    TestHome home;
    setUp();
    WorkArea::setSource([] { return QRect(0, 0, 1024, 738); });
    inWindow(home, "kc_frm", [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("商品库存"));
        QCOMPARE(QRect(d->pos(), d->size()), QRect(51, 55, 921, 627));
        DataGrid* g = grid(d);
        // spavgprice is among the fields but hidden. kcjine is shown because the default login
        // holds the right to see it.
        QCOMPARE(g->fields(),
                 (QStringList{"ckmingcheng", "sptiaoxingma", "spmingcheng", "spxinghao", "spyanse", "spguige",
                              "kcshuliang", "spavgprice", "spdanwei", "kcjine", "leixing"}));
        QCOMPARE(g->caption("ckmingcheng"), QString("仓库名称"));
        QCOMPARE(g->caption("kcjine"), QString("库存金额"));
        QVERIFY(!g->isFieldVisible("spavgprice"));
        QVERIFY(g->isFieldVisible("kcjine"));
        // The gift warehouse's row is listed although the combo never offers it.
        QCOMPARE(comboItems(d, "RzComboBox1"), (QStringList{"全部库存", "一号仓", "二号仓"}));
        // The footer's 5 is this row count. The quantity sum is 10 + 0 + 5 + 12000 + 3 = 12018.
        QCOMPARE(shown(g, RowFields),
                 (QStringList{"CK1|SP10|10", "CK1|SP11|0", "CK2|SP10|5", "CK2|SP12|12000", "CK9|SP13|3"}));
        QCOMPARE(shown(g, {"ckbianhao", "spmingcheng", "spxinghao", "spyanse", "spguige"}).first(),
                 QString("CK1|毛巾|M|白|大"));
        QCOMPARE(g->footerText("ckmingcheng"), QString("合计："));
        QCOMPARE(g->footerText("spmingcheng"), QString("5"));
        QCOMPARE(g->footerSum("kcshuliang"), Currency::fromInt(12018));
        // Each value is quantity × average price: 10 × 32 = 320 and 12000 × 5 = 60000.
        QCOMPARE(g->value(rowOf(g, "ckbianhao", "CK1", "spbianhao", "SP10"), "kcjine").toDouble(), 320.0);
        QCOMPARE(g->value(rowOf(g, "ckbianhao", "CK2", "spbianhao", "SP12"), "kcjine").toDouble(), 60000.0);
    });
}

void TestStockList::warehouseAndCategoryFilters() {
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        // Choosing a warehouse alone filters nothing; the click on "ck" applies the choice.
        User::choose(d, "RzComboBox1", "二号仓");
        User::click(d, "ck");
        QCOMPARE(shown(g, RowFields), (QStringList{"CK2|SP10|5", "CK2|SP12|12000"}));
        selectCategory(d, "S1"); // a category with everything below it, within the warehouse
        QCOMPARE(shown(g, RowFields), QStringList{"CK2|SP10|5"});
        User::choose(d, "RzComboBox1", "全部库存");
        User::click(d, "ck");
        // The category S1 stays selected when the warehouse goes back to all. Its rows now span
        // the warehouses, and SP12 stays out.
        QCOMPARE(shown(g, RowFields), (QStringList{"CK1|SP10|10", "CK1|SP11|0", "CK2|SP10|5", "CK9|SP13|3"}));
        selectCategory(d, "S2");
        QCOMPARE(shown(g, RowFields), (QStringList{"CK1|SP10|10", "CK2|SP10|5"}));
        User::choose(d, "RzComboBox1", "一号仓");
        User::click(d, "qb"); // 全部: every warehouse, the root
        QCOMPARE(child<QComboBox>(d, "RzComboBox1")->currentText(), QString("全部库存"));
        QVERIFY(child<TqzvDBTreeView>(d, "tv")->isRoot(child<TqzvDBTreeView>(d, "tv")->currentItem()));
        QCOMPARE(g->footerText("spmingcheng"), QString("5"));
    });
}

void TestStockList::valueHiddenWithoutTheRight() {
    TestHome home;
    setUp();
    // A layout saved by a login that sees the value does not bring it back.
    inWindow(home, "kc_frm", [](QDialog* d) {
        QVERIFY(grid(d)->isFieldVisible("kcjine"));
        // N2 saves the column layout while kcjine is visible, which is the layout the next login
        // inherits.
        User::trigger(d, "N2");
    });
    QCOMPARE(home.prompts.texts(), QStringList{"列状态保存成功!"});
    dm->LoginId = 2;
    // Login 2 gets the right behind kcjine with enable 0, so the saved layout must not show that
    // column.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {dm->RightId("kcjine")});
    inWindow(home, "kc_frm", [](QDialog* d) {
        QVERIFY(!grid(d)->isFieldVisible("kcjine"));
        auto* list = static_cast<Tkc_frm*>(d);
        const Report r = list->StockReport();
        const ReportDataset* rows = r.dataset("frxDBDataset1");
        QVERIFY(rows);
        // The report keeps all 5 rows, but every kcjine is null, so the printout does not show the
        // value either.
        QCOMPARE(rows->rowCount(), 5);
        for (int i = 0; i < rows->rowCount(); ++i)
            QVERIFY(rows->value(i, "kcjine").isNull());
    });
}

void TestStockList::attributeTree() {
    TestHome home;
    setUp();
    // SP14 has a type but no stock row. Its type still appears in the tree, but choosing it lists
    // nothing.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, leixing, sfjkc) values ('SP14', '空杯', '杯具', '是')");
    // With this ini value the attribute tree is the one offered and the category tree is not
    // reachable.
    dm->RzRegIniFile1.writeBool("othertreeview", "tree2", false);
    inWindow(home, "kc_frm", [](QDialog* d) {
        auto* tree = child<QTreeWidget>(d, "RzTreeView1");
        QVERIFY(User::reachable(tree));
        QVERIFY(!User::reachable(child<TqzvDBTreeView>(d, "tv")));
        QCOMPARE(tree->toolTip(), QString("这只是显示过滤功能"));
        QStringList groups;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            groups << tree->topLevelItem(i)->text(0);
        QCOMPARE(groups, (QStringList{"产品类型", "厂家", "产地", "单位"}));
        // Returns the child of a top-level group whose text matches, or null, which makes the
        // QVERIFY below fail.
        const auto valueNode = [tree](int group, const QString& text) {
            QTreeWidgetItem* g = tree->topLevelItem(group);
            for (int i = 0; i < g->childCount(); ++i)
                if (g->child(i)->text(0) == text) return g->child(i);
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
        QVERIFY(valueNode(0, "杯具"));
        tree->setCurrentItem(valueNode(1, "华纺")); // the maker of SP10 and SP12
        QCOMPARE(shown(grid(d), RowFields), (QStringList{"CK1|SP10|10", "CK2|SP10|5", "CK2|SP12|12000"}));
        tree->setCurrentItem(valueNode(2, "浙江"));
        QCOMPARE(shown(grid(d), RowFields), QStringList{"CK9|SP13|3"});
        // Choosing a group node keeps the filter of the value chosen before.
        tree->setCurrentItem(tree->topLevelItem(3)); // a group filters nothing new
        QCOMPARE(shown(grid(d), RowFields), QStringList{"CK9|SP13|3"});
        // 取消 lifts the attribute filter and all 5 rows return.
        User::click(d, "RzBitBtn5"); // 取消
        QCOMPARE(grid(d)->footerText("spmingcheng"), QString("5"));
        tree->setCurrentItem(valueNode(0, "杯具")); // goods without stock rows: none listed
        QCOMPARE(grid(d)->footerText("spmingcheng"), QString("0"));
        User::click(d, "qb");
        QCOMPARE(grid(d)->footerText("spmingcheng"), QString("5"));
    });
}

void TestStockList::searchAndCancel() {
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [](QDialog* d) {
        DataGrid* g = grid(d);
        // RzBitBtn6 searches by goods name. The two 毛巾 rows sum to 10 + 5 = 15.
        User::type(d, "RzEdit3", "毛巾");
        User::click(d, "RzBitBtn6");
        QCOMPARE(shown(g, RowFields), (QStringList{"CK1|SP10|10", "CK2|SP10|5"}));
        QCOMPARE(g->footerSum("kcshuliang"), Currency::fromInt(15));
        User::click(d, "RzBitBtn5");
        QCOMPARE(g->footerText("spmingcheng"), QString("5"));
        User::type(d, "RzEdit3", "二号"); // Enter searches too, over the warehouse name
        User::key(User::control(d, "RzEdit3"), Qt::Key_Return);
        QCOMPARE(shown(g, RowFields), (QStringList{"CK2|SP10|5", "CK2|SP12|12000"}));
        User::click(d, "qb");
        QCOMPARE(g->footerText("spmingcheng"), QString("5"));
        // "qb" also empties the search text, so the next search starts from nothing.
        QVERIFY(child<QLineEdit>(d, "RzEdit3")->text().isEmpty());
    });
}

void TestStockList::stocktakingSetsTheStockAndKeepsTheRow() {
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [&](QDialog* d) {
        DataGrid* g = grid(d);
        selectRow(d, "CK1", "SP10");
        bool closed = false;
        // Counts CK1/SP10 from 10 down to 7 on 2024-03-08. The dialog must close on success.
        const QStringList labels = countRow(home, d, "7", QDate(2024, 3, 8), &closed);
        QVERIFY(closed);
        QCOMPARE(labels, (QStringList{"商品名称：毛巾", "仓库名称：一号仓", "库存：10", "10"}));
        // After the save the same row stays current with its new quantity, and the footer drops by
        // 3 to 12015.
        QCOMPARE(g->currentValue("ckbianhao").toString(), QString("CK1"));
        QCOMPARE(g->currentValue("spbianhao").toString(), QString("SP10"));
        QCOMPARE(g->currentValue("kcshuliang").toDouble(), 7.0);
        QCOMPARE(g->footerSum("kcshuliang"), Currency::fromInt(12015));

        // The history, opened by its button, shows the count of the picked date.
        home.prompts.onDialog("kcpd_frm", [](QDialog* h) {
            checkHistory(h);
            return int(QDialog::Rejected);
        });
        User::click(d, "RzBitBtn3");
    });
    QCOMPARE(count("select count(*) from kcpd"), 1);
    QSqlQuery q = dm->OpenSQL("select ckbianhao, spbianhao, sl1, sl2, slcha, jine, rq from kcpd");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("CK1"));
    QCOMPARE(q.value(1).toString(), QString("SP10"));
    QCOMPARE(q.value(2).toDouble(), 10.0);
    QCOMPARE(q.value(3).toDouble(), 7.0);
    QCOMPARE(q.value(4).toDouble(), -3.0);
    // jine holds the average price of 32, not the difference's value. The history's -96 is the
    // difference times that price.
    QCOMPARE(q.value(5).toDouble(), 32.0);
    QCOMPARE(q.value(6).toString(), QString("2024-03-08"));
    QCOMPARE(
        dm->Scalar("select kcshuliang from kc where ckbianhao = 'CK1' and spbianhao = 'SP10'").toDouble(),
        7.0);
    // A successful count shows no message at all.
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestStockList::stocktakingRefusesABadCount_data() {
    QTest::addColumn<QString>("typed"); // null: pasted text that is no number
    QTest::addColumn<QStringList>("messages");
    const QStringList wrong{"请填写正确的实际库存"};
    // An empty field and pasted words get the same message.
    QTest::newRow("empty") << "" << wrong;
    QTest::newRow("pasted words") << QString() << wrong;
    // 毛巾 at its average 32: a count whose value money cannot hold.
    QTest::newRow("value beyond money")
        << "9999999999999" << QStringList{"实际库存的金额将超过金额的上限9999999999999.9999"};
    // The fourteenth digit is told, and the thirteen left are no count typed.
    QTest::newRow("fourteen digits") << "12345678901234"
                                     << QStringList{"数字不能超过9999999999999.9999，多出的数字没有输入",
                                                    "请填写正确的实际库存"};
}

void TestStockList::stocktakingRefusesABadCount() {
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [&](QDialog* d) {
        selectRow(d, "CK1", "SP10");
        // closed starts true, so only a refusal that keeps the dialog open sets it false.
        bool closed = true;
        countRow(home, d, typed, Day, &closed);
        QVERIFY(!closed); // the dialog stays open for a proper count
    });
    QCOMPARE(home.prompts.texts(), messages);
    // A refused count writes no history row and leaves CK1/SP10 at 10.
    QCOMPARE(count("select count(*) from kcpd"), 0);
    QCOMPARE(
        dm->Scalar("select kcshuliang from kc where ckbianhao = 'CK1' and spbianhao = 'SP10'").toDouble(),
        10.0);
}

// A stock row that cannot be written takes the history row with it.
void TestStockList::stocktakingWritesBothOrNeither() {
    TestHome home;
    setUp();
    // The trigger makes every stock update abort with "kc locked", so the stock write fails after
    // the history row could have gone in.
    dm->ExecSQL("create trigger kc_locked before update on kc begin select raise(abort, 'kc locked'); end");
    inWindow(home, "kc_frm", [&](QDialog* d) {
        selectRow(d, "CK2", "SP12");
        bool closed = true;
        countRow(home, d, "11990", Day, &closed);
        QVERIFY(!closed);
    });
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY(home.prompts.lastText().startsWith("保存失败："));
    QVERIFY(home.prompts.lastText().contains("kc locked"));
    // No history row is left, so the history insert was undone together with the failed stock
    // update.
    QCOMPARE(count("select count(*) from kcpd"), 0);
    // Dropping the trigger lets the rest of the test write to kc.
    dm->ExecSQL("drop trigger kc_locked");

    // A row removed meanwhile (an empty row cleaned up) counts as 0 and is made again by the count.
    dm->ExecSQL("delete from kc where ckbianhao = 'CK2' and spbianhao = 'SP12'");
    // The book figure given is 12000, but the missing row counts as 0. The save is refused as
    // BookChanged, and no history row is written.
    QVERIFY_THROWS_EXCEPTION(Stocktaking::BookChanged,
                             Stocktaking::save({"CK2", "SP12", 12000, 11990, Currency::fromInt(5), Day}));
    QCOMPARE(count("select count(*) from kcpd"), 0);
    // Given the book figure 0, the save creates the row at 11990. It books a difference of 11990 −
    // 0 = 11990.
    Stocktaking::save({"CK2", "SP12", 0, 11990, Currency::fromInt(5), Day});
    QCOMPARE(
        dm->Scalar("select kcshuliang from kc where ckbianhao = 'CK2' and spbianhao = 'SP12'").toDouble(),
        11990.0);
    QCOMPARE(count("select count(*) from kcpd where sl1 = 0 and slcha = 11990"), 1);
}

// The empty row of 牙刷 on the screen while another PC cleans up the empty
// rows and deletes the goods: the count is refused naming it, nothing written.
void TestStockList::stocktakingOfGoodsGoneMeanwhile() {
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [&](QDialog* d) {
        selectRow(d, "CK1", "SP11");
        // These deletes run on another connection while the list still shows SP11's row, so the
        // dialog opens on goods that are already gone.
        OtherPc::exec("delete from kc where kcshuliang = 0");
        OtherPc::exec("delete from sp where bianhao = 'SP11'");
        bool closed = true;
        countRow(home, d, "1", Day, &closed);
        QVERIFY(!closed);
    });
    QCOMPARE(home.prompts.texts(), QStringList{"商品“牙刷”（SP11）已不存在，请重新选择"});
    QCOMPARE(count("select count(*) from kcpd"), 0);
    // No stock row for SP11 is made again by the refused count.
    QCOMPARE(count("select count(*) from kc where spbianhao = 'SP11'"), 0);
}

void TestStockList::stocktakingAfterAnotherPcsSale_data() {
    QTest::addColumn<QString>("typed"); // the count typed; empty: confirmed as offered
    QTest::addColumn<QString>("offeredAgain");
    QTest::addColumn<QStringList>("history"); // sl1, sl2, slcha, jine
    // jine is 33 in every row, the average the other PC sets, so the price is read at save time.
    // With nothing typed, the field follows the new book figure 8 and the difference is 0.
    QTest::newRow("count as offered") << ""
                                      << "8" << QStringList{"8", "8", "0", "33"};
    QTest::newRow("count typed") << "9"
                                 << "9" << QStringList{"8", "9", "1", "33"};
    // Typed, though the same as the old figure: the user counted 10.
    QTest::newRow("old figure typed") << "10"
                                      << "10" << QStringList{"8", "10", "2", "33"};
}

// The list open at 10 while another PC sells 2: the first 确定 tells the new
// book figure. A count the user left as offered follows it, so confirming it
// again books no difference and leaves the stock at 8; a count typed stays.
void TestStockList::stocktakingAfterAnotherPcsSale() {
    QFETCH(QString, typed);
    QFETCH(QString, offeredAgain);
    QFETCH(QStringList, history);
    TestHome home;
    setUp();
    QStringList labels;
    // closedFirst starts true and closed false, so each check proves the click set it.
    bool closedFirst = true, closed = false;
    inWindow(home, "kc_frm", [&](QDialog* d) {
        selectRow(d, "CK1", "SP10");
        QCOMPARE(grid(d)->currentValue("kcshuliang").toDouble(), 10.0);
        OtherPc::exec(
            "update kc set kcshuliang = kcshuliang - 2 where ckbianhao = 'CK1' and spbianhao = 'SP10'");
        OtherPc::exec("update sp set avgPrice = 33 where bianhao = 'SP10'");
        home.prompts.onDialog("kcpandian_frm", [&](QDialog* p) {
            labels << child<QLabel>(p, "RzLabel3")->text() << child<QLineEdit>(p, "RzEdit1")->text();
            if (!typed.isEmpty()) User::type(p, "RzEdit1", typed);
            User::click(p, "RzBitBtn1");
            // The first 确定 must be refused, because the book moved from 10 to 8. The labels read
            // after it show what the dialog offers next.
            closedFirst = !p->isVisible();
            labels << child<QLabel>(p, "RzLabel3")->text() << child<QLineEdit>(p, "RzEdit1")->text();
            // The second 确定 saves against the new book figure of 8 and closes the dialog.
            User::click(p, "RzBitBtn1");
            closed = !p->isVisible();
            return p->result();
        });
        User::trigger(d, "N1");
    });
    QVERIFY(!closedFirst);
    QVERIFY(closed);
    QCOMPARE(labels, (QStringList{"库存：10", "10", "库存：8", offeredAgain}));
    QCOMPARE(home.prompts.texts(),
             QStringList{"库存已被其他电脑修改，现在的帐面库存为8，请核对实际库存后重新确定"});
    QCOMPARE(
        dm->Scalar("select kcshuliang from kc where ckbianhao = 'CK1' and spbianhao = 'SP10'").toDouble(),
        history[1].toDouble());
    QCOMPARE(TestData::queryRows("select sl1, sl2, slcha, jine from kcpd"), QList<QStringList>{history});
}

void TestStockList::removeEmptyRowsAsksNothing() {
    TestHome home;
    setUp();
    inWindow(home, "kc_frm", [](QDialog* d) {
        // RzButton1 removes the zero rows without any question, leaving 4 rows. SP11's row is gone
        // from the database as well.
        User::click(d, "RzButton1");
        QCOMPARE(shown(grid(d), RowFields),
                 (QStringList{"CK1|SP10|10", "CK2|SP10|5", "CK2|SP12|12000", "CK9|SP13|3"}));
    });
    QCOMPARE(home.prompts.texts(), QStringList());
    QCOMPARE(count("select count(*) from kc where spbianhao = 'SP11'"), 0);
}

void TestStockList::printAndExport() {
    TestHome home;
    setUp();
    dm->ExecSQL("delete from company");
    dm->ExecSQL("insert into company (userunitname) values ('东方小店')");
    // The company query is refreshed so that the report's 公司名称 reads the replaced name.
    dm->qrycompany.refresh();
    Printouts printed(home);
    home.prompts.files.enqueue(home.path("stock"));
    // The name is queued without an extension; filter 1 writes stock.txt.
    home.prompts.saveFilters.enqueue(1); // text
    inWindow(home, "kc_frm", [&](QDialog* d) {
        const Report r = static_cast<Tkc_frm*>(d)->StockReport();
        QVERIFY(r.templateExists());
        QVERIFY(r.exportXlsx(home.path("printed.xlsx")));
        QCOMPARE(r.variable("公司名称").toString(), QString("东方小店"));
        // The report holds the same 5 rows as the list.
        QCOMPARE(r.dataset("frxDBDataset1")->rowCount(), 5);
        User::click(d, "RzBitBtn4");
        User::click(d, "RzBitBtn7");
        User::click(d, "RzBitBtn8");
    });
    QCOMPARE(printed.pages, 1);
    QVERIFY(printed.designed);
    // The printout tells the variants apart as the list does: model and colour beside the name.
    const QString xlsx = home.path("printed.xlsx");
    QCOMPARE(FileReaders::sheetRowsWith(xlsx, "仓库名称"),
             QStringList{"仓库名称 条形码 商品名称 型号 颜色 规格 库存数量 单位 库存金额"});
    // The trailing space ends the quantity cell, so 10 cannot be matched as the start of a longer
    // number.
    QVERIFY2(FileReaders::sheetRowsWith(xlsx, "毛巾").first().contains("毛巾 M 白 大 10 "),
             qPrintable(FileReaders::sheetRowsWith(xlsx, "毛巾").join('|')));
    QFile f(home.path("stock.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lines are split on CRLF with empty parts dropped, so a final line break adds no line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 5 + 1); // titles, the rows, footer
    QVERIFY(lines[0].contains("库存金额"));
    // The hidden average-price column is left out of the text export, while the value column
    // stays.
    QVERIFY(!lines[0].contains("移动平均价"));
}

// The column letters of a cell's reference ("G" of "G5").
QString columnOf(const QString& ref) {
    QString letters = ref;
    while (!letters.isEmpty() && letters.back().isDigit())
        letters.chop(1);
    return letters;
}

// The list of 16,000 rows exported with 导出xls six times while another PC
// takes stock out every 50 to 300 ms: the rows of every file add up to its
// 合计 row and are as many as it counts, or the file says that the data
// changed while it was read.
void TestStockList::exportsOfOneMomentWhileStockGoesOut() {
    TestHome home;
    setUp();
    // Each new goods gets a row in CK1 and in CK2, plus the 5 standard rows: 2 × 8000 + 5 = 16005.
    constexpr int Goods = 8000, Rows = 2 * Goods + 5;
    {
        // One transaction covers the 24000 inserts, so they commit at once.
        Transaction t(dm->ADOConnection1());
        QSqlQuery goods(dm->ADOConnection1()), stock(dm->ADOConnection1());
        goods.prepare(
            "insert into sp (bianhao, mingcheng, spfl, leixing, avgPrice) values (?, ?, 'S1', '日用', 2)");
        stock.prepare("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)");
        for (int i = 0; i < Goods; ++i) {
            const QString code = QString("SPX%1").arg(i);
            goods.addBindValue(code);
            goods.addBindValue(QString("商品%1").arg(i));
            QVERIFY(goods.exec());
            for (const char* warehouse : {"CK1", "CK2"}) {
                stock.addBindValue(code);
                // Quantities run from 1000 to 1096, so the other PC's single-piece decrements
                // never bring one to zero in this test.
                stock.addBindValue(1000 + i % 97);
                stock.addBindValue(warehouse);
                QVERIFY(stock.exec());
            }
        }
        t.commit();
    }
    // The highest rowid bounds the other PC's random pick. bounded(lastRow) + 1 gives 1 to
    // lastRow.
    const qint64 lastRow = dm->Scalar("select max(rowid) from kc").toLongLong();
    inWindow(home, "kc_frm", [&](QDialog* d) {
        QCOMPARE(grid(d)->footerText("spmingcheng"), QString::number(Rows));
        // Runs the decrement on its own connection to the same database file, 50 to 300 ms apart
        // per the test's description, each time against a randomly picked rowid.
        OtherPcSavingEvery other(
            dm->ADOConnection1().databaseName(), 50,
            "update kc set kcshuliang = kcshuliang - 1 where rowid = ?",
            [lastRow](int) { return QVariantList{QRandomGenerator::global()->bounded(lastRow) + 1}; }, 300);
        int noted = 0;
        for (int i = 0; i < 6; ++i) {
            // A random pause of 50 to 299 ms makes each export start at a different point among
            // the other PC's saves.
            QTest::qWait(QRandomGenerator::global()->bounded(50, 300));
            const QString file = home.path(QString("stock%1.xlsx").arg(i));
            home.prompts.files.enqueue(file);
            home.prompts.saveFilters.enqueue(0); // xls
            User::click(d, "RzBitBtn8");
            const auto rows = FileReaders::sheetRows(file);
            QVERIFY(rows.size() >= 2);
            QString quantity, named;
            // The header row gives the quantity and name columns by their text, so the checks do
            // not depend on fixed column letters.
            for (const FileReaders::SheetCell& c : rows.first()) {
                if (c.text == "库存数量") quantity = columnOf(c.ref);
                if (c.text == "商品名称") named = columnOf(c.ref);
            }
            QVERIFY(!quantity.isEmpty() && !named.isEmpty());
            int last = int(rows.size()) - 1;
            // Rows that could not be read at one moment say so below the 合计
            // row, which is still the sum of the rows written.
            if (rows[last].size() == 1 && rows[last][0].text == SteppedRead::ChangedNote) {
                ++noted;
                --last;
            }
            QCOMPARE(rows[last].first().text, QString("合计："));
            // Starting at -1 makes a missing 合计 cell fail the comparisons below.
            qint64 sum = 0, total = -1, count = -1; // whole pieces
            for (int r = 1; r < last; ++r)
                for (const FileReaders::SheetCell& c : rows[r])
                    if (columnOf(c.ref) == quantity) sum += c.text.toLongLong();
            for (const FileReaders::SheetCell& c : rows[last]) {
                if (columnOf(c.ref) == quantity) total = c.text.toLongLong();
                if (columnOf(c.ref) == named) count = c.text.toLongLong();
            }
            // The 合计 count must match both the data rows written and the 16005 rows of the list,
            // so no row is lost or repeated.
            QCOMPARE(count, qint64(last - 1));
            QCOMPARE(count, qint64(Rows));
            // The 合计 quantity must equal the sum of the rows in the same file, even while the
            // other PC keeps saving.
            QCOMPARE(sum, total);
        }
        // Stopping first makes the save counts final. At least 6 saves with none failed shows the
        // writes really ran during the exports.
        other.stop();
        QVERIFY(other.saves() >= 6);
        QCOMPARE(other.failed(), 0);
        // How many files carry the note depends on timing, so the number is only reported, not
        // checked.
        qInfo("%d of 6 files say that the data changed while read", noted);
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

QTEST_MAIN(TestStockList)
#include "tst_stocklist.moc"
