// The supplier list and editor driven through their controls: defaults of a
// new supplier, footer sums, balances locked once documents refer to the
// supplier, delete guards, export, SMS, settlement and the picker.

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/picker.h"
#include "core/ui/smswindow.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "fakecaller.h"
#include "masterdata/ghs_caozuo.h"
#include "masterdata/ghs_jiben.h"
#include "otherpc.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// Slots come in _data/test pairs; each test builds a TestHome, seeds suppliers with addSupplier,
// registers dialog handlers by object name and opens the window, checking afterwards what the
// handlers captured and what the table holds.
class TestSuppliers : public QObject {
    Q_OBJECT
  private slots:
    void newSupplierDefaultsAndFooter();
    void balancesLockedByDocuments_data();
    void balancesLockedByDocuments();
    void balancesBookedMeanwhileStay();
    void openingBalanceAfterAnotherPcsDocument_data();
    void openingBalanceAfterAnotherPcsDocument();
    void deleteGuards_data();
    void deleteGuards();
    void exportSettlementSmsAndPicker();
};

namespace {
// Inserts a supplier with the given yucunje and qiankuanje, jiesuanje 0, and phone in shouji,
// which is an empty QString when not passed.
void addSupplier(const QString& code, const QString& name, double payable, double receivable,
                 const QString& phone = {}) {
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje, shouji) values (?, ?, "
                "?, ?, 0, ?)",
                {code, name, payable, receivable, phone});
}

} // namespace

// Two suppliers carrying 100.5 and 20.25 seed the footers: after 丙 is added with zeros the count
// footer reads 3 and the sums 100.50, 20.25 and 0.00 at two decimals.
void TestSuppliers::newSupplierDefaultsAndFooter() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 7, 1), QTime(8, 0)));
    addSupplier("GHSA", "甲", 100.5, 0);
    addSupplier("GHSB", "乙", 0, 20.25);
    QString count, payable, receivable, paid;
    home.prompts.onDialog("ghs_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "丙");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ghs_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // The footers are read after the add, so they must be recomputed over the new row.
        User::click(d, "RzToolButton1");
        count = grid->footerText("mingcheng");
        payable = grid->footerSum("yucunje").toString(2);
        receivable = grid->footerSum("qiankuanje").toString(2);
        paid = grid->footerSum("jiesuanje").toString(2);
        return int(QDialog::Rejected);
    });
    Windows::open("ghs_jiben_frm");
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(count, QString("3"));
    QCOMPARE(payable, QString("100.50"));
    QCOMPARE(receivable, QString("20.25"));
    QCOMPARE(paid, QString("0.00"));
    // Defaults of a row saved with only a name: a code beginning GHS, the expected xingbie and
    // sfmr strings, jdrq from the fixed clock, zero balances and an empty jbywyxm.
    QSqlQuery q = dm->OpenSQL("select bianhao, xingbie, jdrq, yucunje, qiankuanje, jiesuanje, jbywyxm, sfmr "
                              "from gy where mingcheng = '丙'");
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString().startsWith("GHS"));
    QCOMPARE(q.value(1).toString(), QString("男"));
    QCOMPARE(q.value(2).toString(), QString("2024-07-01"));
    for (int c : {3, 4, 5})
        QCOMPARE(q.value(c).toDouble(), 0.0);
    QCOMPARE(q.value(6).toString(), QString());
    QCOMPARE(q.value(7).toString(), QString("否"));
}

// Each row after the first inserts one document referring to GHSA, a purchase, a return or a
// settlement amount; any one of them is expected to lock the balances.
void TestSuppliers::balancesLockedByDocuments_data() {
    QTest::addColumn<QString>("use");
    QTest::newRow("no documents") << "";
    QTest::newRow("purchase") << "insert into jh (liushuihao, khbianhao) values ('JH1', ?)";
    QTest::newRow("return to supplier") << "insert into gsth (liushuihao, khbianhao) values ('TH1', ?)";
    QTest::newRow("settlement") << "insert into gyhk (khbianhao, jine) values (?, 50)";
}

void TestSuppliers::balancesLockedByDocuments() {
    QFETCH(QString, use);
    TestHome home;
    // A long name checks that the editor's field is wide enough to show the whole text.
    const QString name = "广州市白云区永兴日用百货批发有限责任公司第二分公司";
    addSupplier("GHSA", name, 100, 0);
    if (!use.isEmpty()) dm->ExecSQL(use, {"GHSA"});
    const bool locked = !use.isEmpty();
    bool enabled = !locked;
    QString loaded;
    bool nameShown = false;
    home.prompts.onDialog("ghs_caozuo_frm", [&](QDialog* d) {
        auto* nameEdit = d->findChild<QLineEdit*>("mingcheng");
        nameShown = nameEdit->text() == name &&
                    nameEdit->width() > nameEdit->fontMetrics().horizontalAdvance(name); // the whole name
        auto* payable = d->findChild<QLineEdit*>("yucunje");
        // The stored 100 is shown with two decimals as 100.00.
        loaded = payable->text();
        enabled = payable->isEnabled() && d->findChild<QLineEdit*>("qiankuanje")->isEnabled() &&
                  d->findChild<QLineEdit*>("jiesuanje")->isEnabled();
        if (enabled) { // a locked supplier's balances cannot be typed into
            User::type(payable, "0");
            User::type(d, "qiankuanje", "30");
        }
        // The phone is changed in both cases so a save happens; with locked balances it must still
        // write 123 while yucunje stays 100 and qiankuanje 0.
        User::type(d, "dianhua", "123");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ghs_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("ghs_jiben_frm");
    QCOMPARE(loaded, QString("100.00"));
    QVERIFY(nameShown);
    QCOMPARE(enabled, !locked);
    QSqlQuery q = dm->OpenSQL("select yucunje, qiankuanje, dianhua from gy where bianhao = 'GHSA'");
    QVERIFY(q.next());
    // Unlocked, the typed 0 and 30 are saved; locked, the fields could not be typed into and 100
    // and 0 stay.
    QCOMPARE(q.value(0).toDouble(), locked ? 100.0 : 0.0);
    QCOMPARE(q.value(1).toDouble(), locked ? 0.0 : 30.0);
    QCOMPARE(q.value(2).toString(), QString("123"));

    // The save itself refuses a balance of a locked supplier, saying how it stands.
    SupplierRecord r;
    r.mingcheng = name;
    r.yucunje = Currency::fromInt(999);
    QString refusal;
    try {
        // The row id is looked up by code; in the locked rows the caught message quotes the stored
        // 100.00 and 0.00 and the check below shows 999 was not written, while unlocked rows throw
        // nothing and 999 lands.
        Suppliers::save(r, dm->Scalar("select id from gy where bianhao = 'GHSA'").toInt());
    } catch (const RecordEdit::Changed& changed) {
        refusal = changed.message();
    }
    QCOMPARE(refusal, locked
                          ? QString("此供货商已有往来单据，期初应付、期初应收不能再修改，您的修改没有保存。"
                                    "现在应付金额：100.00，应收金额：0.00。")
                          : QString());
    QCOMPARE(dm->Scalar("select yucunje from gy where bianhao = 'GHSA'").toDouble(), locked ? 100.0 : 999.0);
}

// The editor opened on a supplier without documents; another PC saves the
// first purchase from it meanwhile: the phone changed here leaves the
// balances as that purchase made them.
void TestSuppliers::balancesBookedMeanwhileStay() {
    TestHome home;
    addSupplier("GHSA", "甲", 0, 0);
    home.prompts.onDialog("ghs_caozuo_frm", [](QDialog* d) {
        // Both statements run after the editor has loaded zero balances, so its copy is stale: the
        // phone save must leave yucunje 100 and jiesuanje 20 as that PC set them and show no
        // prompt.
        OtherPc::exec("insert into jh (liushuihao, khbianhao) values ('JH1', 'GHSA')");
        OtherPc::exec("update gy set yucunje = 100, jiesuanje = 20 where bianhao = 'GHSA'");
        User::type(d, "dianhua", "123");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ghs_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("ghs_jiben_frm");
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(TestData::queryRows("select yucunje, qiankuanje, jiesuanje, dianhua from gy"),
             (QList<QStringList>{{"100", "0", "20", "123"}}));
}

void TestSuppliers::openingBalanceAfterAnotherPcsDocument_data() {
    QTest::addColumn<double>("payable"); // what the purchase booked meanwhile leaves owing
    QTest::newRow("a purchase paid in full") << 0.0;
    QTest::newRow("a purchase on credit") << 100.0;
}

// The opening payable changed here after another PC booked the supplier's
// first purchase: refused, saying how the balances now stand, nothing
// written; the editor shows them, no longer to be typed into.
void TestSuppliers::openingBalanceAfterAnotherPcsDocument() {
    QFETCH(double, payable);
    TestHome home;
    addSupplier("GHSA", "甲", 0, 0);
    QStringList shown;
    home.prompts.onDialog("ghs_caozuo_frm", [&](QDialog* d) {
        OtherPc::exec("insert into jh (liushuihao, khbianhao) values ('JH1', 'GHSA')");
        // This runs after the editor loaded 0, so the typed 80 changes a value that either moved
        // to 100 or stayed 0 while the supplier gained a document; both cases must be refused.
        OtherPc::exec("update gy set yucunje = ? where bianhao = 'GHSA'", {payable});
        User::type(d, "yucunje", "80");
        User::type(d, "dianhua", "123");
        User::click(d, "RzBitBtn1");
        auto* edit = d->findChild<QLineEdit*>("yucunje");
        // Read after the refused save: the field must show the payable now stored and be disabled.
        shown << edit->text() << (edit->isEnabled() ? "enabled" : "disabled");
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    home.prompts.onDialog("ghs_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("ghs_jiben_frm");
    // now is the stored payable at two decimals: 0 gives 0.00, 100 gives 100.00.
    const QString now = payable == 0 ? "0.00" : "100.00";
    QCOMPARE(
        home.prompts.texts(),
        QStringList{KeptWork::message("此供货商已有往来单据，期初应付、期初应收不能再修改，您的修改没有保存。"
                                      "现在应付金额：" +
                                          now + "，应收金额：0.00。",
                                      payable == 0 ? QStringList() : QStringList{"应付金额"})});
    QCOMPARE(shown, (QStringList{now, "disabled"}));
    // Nothing written: dianhua stays empty though 123 was typed, and yucunje holds the other PC's
    // value.
    QCOMPARE(TestData::queryRows("select yucunje, dianhua from gy"),
             (QList<QStringList>{{QString::number(payable), ""}}));
}

// References from the line tables jhc and gsthc must block the delete; a gyhk settlement row alone
// must not.
void TestSuppliers::deleteGuards_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("whileAsking"); // booked at another PC while the question is open
    QTest::addColumn<bool>("kept");
    const QString purchase = "insert into jhc (liushuihao, khbianhao) values ('JH1', ?)";
    const QString supplierReturn = "insert into gsthc (liushuihao, khbianhao) values ('TH1', ?)";
    QTest::newRow("purchase line") << purchase << false << true;
    QTest::newRow("supplier-return line") << supplierReturn << false << true;
    QTest::newRow("only the ledger") << "insert into gyhk (khbianhao, jine) values (?, 50)" << false << false;
    QTest::newRow("purchase booked while asking") << purchase << true << true;
    QTest::newRow("return booked while asking") << supplierReturn << true << true;
}

void TestSuppliers::deleteGuards() {
    QFETCH(QString, use);
    QFETCH(bool, whileAsking);
    QFETCH(bool, kept);
    TestHome home;
    addSupplier("GHSA", "甲", 0, 0);
    // Every row has an insert; without whileAsking it is written before the list opens, with it
    // during the confirmation question.
    if (whileAsking)
        home.prompts.whileAsking = [use] { OtherPc::exec(use, {"GHSA"}); };
    else
        dm->ExecSQL(use, {"GHSA"});
    home.prompts.onDialog("ghs_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton2");
        return int(QDialog::Rejected);
    });
    Windows::open("ghs_jiben_frm");
    QCOMPARE(dm->Scalar("select count(*) from gy").toInt(), kept ? 1 : 0);
    QStringList texts;
    // The question is expected whenever the delete is not blocked up front, then the refusal for
    // kept rows: a purchase line gives only the refusal, the ledger row only the question, a
    // purchase booked while asking the question then the refusal.
    if (!kept || whileAsking) texts << "确实要删除所选中的数据么?";
    if (kept) texts << "此供应商有相关连接，不能删除";
    QCOMPARE(home.prompts.texts(), texts);
    QCOMPARE(home.prompts.shown.last().kind, kept ? Prompt::Kind::Information : Prompt::Kind::Question);
}

void TestSuppliers::exportSettlementSmsAndPicker() {
    TestHome home;
    // Three suppliers with phones 1391, 1392 and none; the names are chosen so that filtering on 北
    // keeps the first and the third.
    addSupplier("GHSA", "北方", 1, 0, "1391");
    addSupplier("GHSB", "南方", 2, 0, "1392");
    addSupplier("GHSC", "北京", 3, 0, "");
    QVariant party, group, phones;
    // The settlement and SMS windows are served by lambdas that record what they were opened with
    // and report 1.
    Windows::serve(Windows::SupplierSettlement, [&](QWidget*, const QString& code) {
        party = code;
        return 1;
    });
    Windows::serve(SmsWindow::Window, [&](QWidget*, const SmsWindow::Numbers& numbers) {
        group = numbers.group;
        // A group send keeps the whole phone list, a single send only its first number.
        phones = numbers.group ? QVariant(numbers.phones) : QVariant(numbers.phones.value(0));
        return 1;
    });
    const QString file = home.path("供货商.txt");
    // The save-file prompt is answered with this path and filter index 1.
    home.prompts.files << file;
    home.prompts.saveFilters << 1; // txt
    int result = 0;
    QVariant single;
    FakeCaller purchases("ghshang"), returns("ghshang");
    home.prompts.onDialog("ghs_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // The search leaves 北方 and 北京, so the export, the group SMS and the choice below all work
        // on those two rows.
        User::type(d, "RzEdit1", "北");
        User::click(d, "RzBitBtn1");     // 查找: two rows
        User::click(d, "RzToolButton4"); // 导出
        grid->locate("bianhao", "GHSA");
        // GHSA is current, so the single send carries 1391.
        User::click(d, "RzToolButton5"); // 单独发短信
        single = phones;
        grid->locate("bianhao", "GHSC");
        // With GHSC current, the settlement window receives the code GHSC.
        User::trigger(d, "N5"); // 往来打款
        // The group send takes the shown rows' phones in list order: 1391 and the empty phone of
        // 北京, with 1392 filtered out.
        User::trigger(d, "N7"); // 群发短信
        // Row 0 is 北方, GHSA; result is set only if that code reached the purchases caller while
        // returns, opened with the same field name, stayed empty.
        chooseRow(grid, 0);
        if (Picker::code(purchases.edit()) == "GHSA" && returns.edit()->text().isEmpty())
            result = d->result();
        return result;
    });
    Tghs_jiben_frm::choose(&purchases.window, {purchases.take()});
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(party.toString(), QString("GHSC"));
    QCOMPARE(single.toString(), QString("1391"));
    QCOMPARE(group.toBool(), true);
    QCOMPARE(phones.toStringList(), (QStringList{"1391", ""})); // the rows shown, in list order
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The exported file holds only the rows the search left.
    QVERIFY(text.contains("北方") && text.contains("北京"));
    QVERIFY(!text.contains("南方"));
}

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
