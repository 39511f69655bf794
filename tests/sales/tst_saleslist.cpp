// The sales list: its queries, kind filter and printout, and the delete of a
// sale with the full reversal of its save.

#include "core/data/db.h"
#include "otherpc.h"
#include "sales/savedsales.h"
#include "sales/xs_ck.h"
#include "savedsalefixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace SavedSaleFixture;

namespace {
QStringList listed(DataGrid* grid) {
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, "liushuihao").toString();
    return out;
}

// Opens the sales list as a user does: 会员消费列表 on the statistics page.
template <class F> void withList(TestHome& home, F body) {
    bool ran = false;
    home.prompts.onDialog("tj_hycx_frm", [&](QDialog* page) {
        User::click(page, "RzBmpButton1");
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("xs_ck_frm", [&](QDialog* d) {
        body(static_cast<Txs_ck_frm*>(d));
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open("tj_hycx_frm");
    QVERIFY(ran);
}

// Selects the sale's row and chooses 删除 in the grid's menu.
void deleteRow(Txs_ck_frm* w, const QString& serial) {
    const int row = rowOf(w->DBGridEh1, "liushuihao", serial);
    QVERIFY(row >= 0);
    w->DBGridEh1->selectViewRow(row);
    User::trigger(w->N2);
}

// Refuses the login every right but the list's own.
void refuseDelete() {
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)",
                {dm->RightId("xs_xsckdelete_frm")});
    dm->LoginId = 2;
}

} // namespace

class TestSalesList : public QObject {
    Q_OBJECT
  private slots:
    void queriesFiltersAndPrints();
    void footerSumsReadWhole();
    void memberFromThePicker();
    void deleteTheWorkedSale();
    void deleteRefused_data();
    void deleteRefused();
    void repaymentBookedWhileAsking();
    void loanSaleAsksFirst();
    void failedDeleteSaysSo();
    void reversal_data();
    void reversal();
};

void TestSalesList::queriesFiltersAndPrints() {
    TestHome home;
    setUp();
    withList(home, [&](Txs_ck_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(w->windowTitle(), QString("会员消费列表"));
        QCOMPARE(listed(grid), (QStringList{"XS123", "XS125"})); // today
        QCOMPARE(grid->value(0, "czkh").toString(), QString("王五"));
        QCOMPARE(grid->value(0, "czck").toString(), QString("二号仓库"));
        QCOMPARE(grid->value(0, "czywy").toString(), QString("张三"));
        QCOMPARE(grid->caption("qkjine"), QString("优惠金额"));
        QCOMPARE(grid->caption("djzhuangtai"), QString("现金结账"));
        QCOMPARE(grid->caption("zdyouhui"), QString("储值结账"));
        QCOMPARE(grid->fields().size(), 17);
        QCOMPARE(grid->footerText("liushuihao"), QString("合计："));
        QCOMPARE(grid->footerSum("yfjine"), cash("70"));
        QCOMPARE(grid->footerSum("zdyouhui"), cash("10"));
        QCOMPARE(grid->footerSum("djzhuangtai"), cash("60"));
        QCOMPARE(grid->footerSum("zshuliang"), cash("1"));

        User::type(w->DateTimePicker1, Day.addDays(-1).toString("yyyy-MM-dd"));
        User::click(w, "RzBitBtn3"); // 查询
        QCOMPARE(listed(grid), (QStringList{"XS124", "XS123", "XS125"}));
        User::choose(w, "RzComboBox1", "门店");
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{"XS124"});
        User::choose(w, "RzComboBox1", "全部");
        User::click(w, "RzBitBtn3");

        // The kind filter, shown on its button, stays through a new query.
        User::trigger(w->N6);
        QCOMPARE(w->RzMenuButton1->text(), QString("退货"));
        QCOMPARE(listed(grid), QStringList{"XS125"});
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(grid), QStringList{"XS125"});
        User::trigger(w->N5);
        QCOMPARE(listed(grid), (QStringList{"XS124", "XS123"}));
        User::trigger(w->N4);
        QCOMPARE(w->RzMenuButton1->text(), QString("销售和退货"));
        QCOMPARE(listed(grid).size(), 3);
        // The text stands clear of the menu's arrow.
        const QToolButton* kind = w->RzMenuButton1;
        QVERIFY(kind->width() >= kind->fontMetrics().horizontalAdvance("销售和退货") +
                                     kind->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));

        User::click(w, "RzBitBtn2"); // 打印
        QCOMPARE(w->LastPrintout.templateName(), QString("report/销售列表"));
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2024-03-08"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString("到： 2024-03-09"));
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 3);

        // 全部: every date, also tomorrow's sale; the printout says 全部日期.
        addSale({"XS126",
                 "XS1240310"
                 "0001",
                 "KH6", "CK1", Day.addDays(1), 5, 5, 0, 5, 0, 1});
        User::click(w, "RzBitBtn1");
        QCOMPARE(listed(grid).size(), 4);
        User::click(w, "RzBitBtn2");
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("全部日期"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString());
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 4);
        QCOMPARE(w->LastPrintout.variable("业务员名称").toString(), QString());
    });
}

// A sum wider than every amount of its column is shown whole in the footer.
void TestSalesList::footerSumsReadWhole() {
    TestHome home;
    setUp();
    for (const char* serial : {"XS201", "XS202", "XS203"})
        addSale({serial, QString(serial) + "N", "KH6", "CK1", Day, 99999.99, 99999.99, 0, 99999.99, 0, 1});
    withList(home, [&](Txs_ck_frm* w) {
        DataGrid* grid = w->DBGridEh1;
        QCOMPARE(grid->footerText("zjine"), QString("300069.97"));
        const int c = grid->viewColumn("zjine");
        QVERIFY2(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance("300069.97"),
                 qPrintable(QString::number(grid->columnWidth(c))));
    });
}

void TestSalesList::memberFromThePicker() {
    TestHome home;
    setUp();
    home.prompts.onDialog("kh_jiben_frm", [&](QDialog* picker) {
        auto* grid = child<DataGrid>(picker, "DBGridEh1");
        doubleClickRow(grid, rowOf(grid, "bianhao", "KH6"), "mingcheng");
        return picker->result();
    });
    withList(home, [&](Txs_ck_frm* w) {
        User::click(w->SpeedButton3);
        QCOMPARE(w->ghshang->text(), QString("赵六"));
        User::type(w->DateTimePicker1, "2024-01-01");
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(w->DBGridEh1), QStringList{"XS124"});
        User::choose(w, "RzComboBox1", "二号仓库"); // member and warehouse
        User::click(w, "RzBitBtn3");
        QVERIFY(listed(w->DBGridEh1).isEmpty());
        User::click(w->SpeedButton1); // the member cleared: only the warehouse
        QCOMPARE(w->ghshang->text(), QString());
        User::click(w, "RzBitBtn3");
        QCOMPARE(listed(w->DBGridEh1), (QStringList{"XS123", "XS125"}));
    });
}

void TestSalesList::deleteTheWorkedSale() {
    TestHome home;
    setUp();
    withList(home, [&](Txs_ck_frm* w) {
        home.prompts.answers.enqueue(QMessageBox::No);
        const QString before = snapshot();
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.lastText(), QString("确实要删除所选中的数据么?"));
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QCOMPARE(snapshot(), before);

        home.prompts.clear();
        deleteRow(w, "XS123"); // Yes
        QCOMPARE(home.prompts.texts(), QStringList{"确实要删除所选中的数据么?"});
        QCOMPARE(listed(w->DBGridEh1), QStringList{"XS125"});
    });
    QCOMPARE(stock("SP10", "CK2"), 10.0);
    QCOMPARE(member("KH5", "jifen").toDouble(), 95.0);
    QCOMPARE(member("KH5", "xuqiu").toDouble(), 40.0);
    QCOMPARE(money(member("KH5", "yucunje")), cash("30"));
    QCOMPARE(money(member("KH5", "jiesuanje")), cash("1000"));
    QCOMPARE(member("KH5", "zhuangtai").toString(), QString("银卡")); // the level stays
    QCOMPARE(rows("yewuzhu", "liushuihao = 'XS123'"), 0);
    QCOMPARE(rows("yewuc", "liushuihao = 'XS123'"), 0);
    // Only the sale's own points row and movement went.
    QCOMPARE(rows("jfmx"), 2);
    QCOMPARE(rows("jfmx", "shiyou = '积分兑换'"), 1);
    QCOMPARE(rows("gsccmx"), 2);
    QCOMPARE(rows("gsccmx", "lsh = 'XS123' and gl = 'jh'"), 1);
    // The other sales and their member untouched.
    QCOMPARE(rows("yewuzhu"), 2);
    QCOMPARE(stock("SP11", "CK1"), 5.0);
    QCOMPARE(money(member("KH6", "jiesuanje")), cash("40"));
}

void TestSalesList::deleteRefused_data() {
    QTest::addColumn<bool>("withoutRight");
    QTest::addColumn<QString>("repaymentLog");
    QTest::addColumn<QString>("message");
    QTest::newRow("no right") << true << QString() << QString("您没有删除销售单的权限");
    QTest::newRow("repayment") << false << QString("2024-03-10 还款 30")
                               << QString("此单据有还款记录，不能删除");
}

void TestSalesList::deleteRefused() {
    QFETCH(bool, withoutRight);
    QFETCH(QString, repaymentLog);
    QFETCH(QString, message);
    TestHome home;
    setUp();
    if (withoutRight) refuseDelete();
    dm->ExecSQL("update yewuzhu set sfshangchuan = ? where liushuihao = 'XS123'", {repaymentLog});
    const QString before = snapshot();
    withList(home, [&](Txs_ck_frm* w) {
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.texts(), QStringList{message});
        QCOMPARE(listed(w->DBGridEh1), (QStringList{"XS123", "XS125"}));
    });
    QCOMPARE(snapshot(), before);
}

// The window asked before the repayment was booked: the delete, checking
// again inside its transaction, refuses and changes nothing.
void TestSalesList::repaymentBookedWhileAsking() {
    TestHome home;
    setUp();
    const QString before = snapshot();
    // Another PC books a repayment on the sale while the question stands.
    home.prompts.whileAsking = [] {
        OtherPc::exec("update yewuzhu set sfshangchuan = '2024-03-10 还款 30' where liushuihao = 'XS123'");
    };
    withList(home, [&](Txs_ck_frm* w) {
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"确实要删除所选中的数据么?", "此单据有还款记录，不能删除"}));
        QCOMPARE(home.prompts.shown.last().kind, Prompt::Kind::Information);
        QCOMPARE(listed(w->DBGridEh1), (QStringList{"XS123", "XS125"}));
    });
    QCOMPARE(snapshot(), before);
}

void TestSalesList::loanSaleAsksFirst() {
    TestHome home;
    setUp();
    dm->ExecSQL("update yewuzhu set sfpf = '借货转销售' where liushuihao = 'XS123'");
    const QString before = snapshot();
    const QString loanQuestion =
        "此单据是借货转销售单，删除之后，相当于还货而没有销售，库存增加。是否继续操作?";
    withList(home, [&](Txs_ck_frm* w) {
        home.prompts.answers.enqueue(QMessageBox::No);
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.texts(), QStringList{loanQuestion});
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QCOMPARE(snapshot(), before);

        home.prompts.clear();
        home.prompts.answers.enqueue(QMessageBox::Yes);
        home.prompts.answers.enqueue(QMessageBox::No);
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.texts(), (QStringList{loanQuestion, "确实要删除所选中的数据么?"}));
        QCOMPARE(snapshot(), before);

        home.prompts.clear();
        deleteRow(w, "XS123"); // Yes, Yes
        QCOMPARE(home.prompts.shown.size(), 2);
    });
    QCOMPARE(rows("yewuzhu", "liushuihao = 'XS123'"), 0);
    QCOMPARE(stock("SP10", "CK2"), 10.0); // the goods came back
}

void TestSalesList::failedDeleteSaysSo() {
    TestHome home;
    setUp();
    // The points journal refuses its delete, after stock and member were already changed.
    dm->ExecSQL("create trigger keep_points before delete on jfmx begin select raise(abort, 'locked'); end");
    const QString before = snapshot();
    withList(home, [&](Txs_ck_frm* w) {
        deleteRow(w, "XS123");
        QCOMPARE(home.prompts.shown.size(), 2);
        QVERIFY(home.prompts.lastText().startsWith("删除失败"));
        QCOMPARE(listed(w->DBGridEh1), (QStringList{"XS123", "XS125"}));
        // On an empty list 删除 does nothing, not even ask.
        home.prompts.clear();
        User::click(w, "RzBitBtn3");
        User::type(w->DateTimePicker1, "2020-01-01");
        User::type(w->DateTimePicker2, "2020-01-01");
        User::click(w, "RzBitBtn3");
        QVERIFY(w->DBGridEh1->isEmpty());
        User::trigger(w->N2);
        QVERIFY(home.prompts.texts().isEmpty());
    });
    QCOMPARE(snapshot(), before);
}

// The reversal by itself, on sales its save would write and on rows of older programs.
void TestSalesList::reversal_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("setup");    // extra statement before the delete
    QTest::addColumn<double>("stockSP10"); // CK2
    QTest::addColumn<double>("stockSP11"); // CK2; noRow: it has no stock row
    QTest::addColumn<QString>("spent");    // KH5 jiesuanje
    QTest::addColumn<QString>("stored");   // KH5 yucunje
    QTest::addColumn<double>("points");    // KH5 jifen (xuqiu moves alike, from 46)
    const double noRow = qQNaN();

    QTest::newRow("worked sale") << "XS123"
                                 << "" << 10.0 << noRow << "1000"
                                 << "30" << 95.0;
    // A return bill's negative quantity comes out of stock again; its negative
    // amounts go back the other way: spent rises, the 20 it put on the card come off.
    QTest::newRow("return bill") << "XS125"
                                 << "" << 8.0 << -1.0 << "1110"
                                 << "-20" << 101.0;
    // Old rows: amounts, points and the quantity left Null reverse as 0.
    QTest::newRow("null amounts") << "XS123"
                                  << "update yewuzhu set yfjine = null, zdyouhui = null, jifen = null where "
                                     "liushuihao = 'XS123'"
                                  << 10.0 << noRow << "1090"
                                  << "0" << 101.0;
    QTest::newRow("null quantity") << "XS123"
                                   << "update yewuc set shuliang = null where liushuihao = 'XS123'" << 8.0
                                   << noRow << "1000"
                                   << "30" << 95.0;
    // A member whose balances were left Null by an older program.
    QTest::newRow("null balances")
        << "XS123"
        << "update khinfo set jiesuanje = null, yucunje = null, jifen = null, xuqiu = "
           "null where bianhao = 'KH5'"
        << 10.0 << noRow << "-90"
        << "30" << -6.0;
    // A card sale of 100, 30 from the card and 70 in cash, 2.5 points, with a
    // service line that leaves stock alone.
    QTest::newRow("combined payment")
        << "XS130"
        << "insert into yewuzhu (liushuihao, khbianhao, ckbianhao, riqi, yfjine, sfjine, zdyouhui, "
           "djzhuangtai, "
           "jifen, sfpf) values ('XS130', 'KH5', 'CK2', '2024-03-09', 100, 100, 30, 70, 2.5, '销售');"
           "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine) values "
           "('XS130', 'SP11', 'CK2', 20, 3, 1, 60), ('XS130', 'SP13', 'CK2', 5, 8, 1, 40);"
           "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', 70, '销售', 'yewuzhu', "
           "'XS130', "
           "'2024-03-09');"
           "insert into jfmx (khbianhao, jf, djh) values ('KH5', 2.5, 'XS130')"
        << 8.0 << 3.0 << "990"
        << "30" << 98.5;
}

void TestSalesList::reversal() {
    QFETCH(QString, serial);
    QFETCH(QString, setup);
    QFETCH(double, stockSP10);
    QFETCH(double, stockSP11);
    QFETCH(QString, spent);
    QFETCH(QString, stored);
    QFETCH(double, points);
    TestHome home;
    SavedSaleFixture::setUp();
    for (const QString& statement : setup.split(';', Qt::SkipEmptyParts))
        dm->ExecSQL(statement);
    const int movements = rows("gsccmx"), pointRows = rows("jfmx");
    const int ownMovements = rows("gsccmx", "gl = 'yewuzhu' and lsh = ?", {serial});
    const int ownPoints = rows("jfmx", "djh = ?", {serial});
    const double redeemable = member("KH5", "xuqiu").toDouble();
    const double accumulated = member("KH5", "jifen").toDouble();

    QVERIFY(SavedSales::remove(serial));
    QCOMPARE(stock("SP10", "CK2"), stockSP10);
    QCOMPARE(stock("SP11", "CK2"), stockSP11);
    QCOMPARE(rows("kc", "spbianhao = 'SP13'"), 0);
    QCOMPARE(money(member("KH5", "jiesuanje")), cash(spent));
    QCOMPARE(money(member("KH5", "yucunje")), cash(stored));
    QCOMPARE(member("KH5", "jifen").toDouble(), points);
    QCOMPARE(member("KH5", "xuqiu").toDouble(), redeemable - (accumulated - points));
    QCOMPARE(member("KH5", "zhuangtai").toString(), QString("银卡"));
    QCOMPARE(rows("yewuzhu", "liushuihao = ?", {serial}), 0);
    QCOMPARE(rows("yewuc", "liushuihao = ?", {serial}), 0);
    QCOMPARE(rows("gsccmx", "gl = 'yewuzhu' and lsh = ?", {serial}), 0);
    QCOMPARE(rows("jfmx", "djh = ?", {serial}), 0);
    QCOMPARE(rows("gsccmx"), movements - ownMovements);
    QCOMPARE(rows("jfmx"), pointRows - ownPoints);
    QCOMPARE(rows("yewuzhu", "liushuihao = 'XS124'"), 1);

    // A serial that names no sale: nothing; nor does an empty one, even beside
    // an old head without a serial and the points bill's rows without reference.
    dm->ExecSQL("insert into yewuzhu (liushuihao, khbianhao, yfjine) values ('', 'KH5', 10)");
    const QString before = snapshot();
    QVERIFY(!SavedSales::remove("XS999"));
    QVERIFY(!SavedSales::remove(""));
    QCOMPARE(snapshot(), before);
}

QTEST_MAIN(TestSalesList)
#include "tst_saleslist.moc"
