// The fund movements enquiry, the supplier settlement and the supplier ledger,
// driven through their named controls.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/report/reportpreview.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "finance/ghshkmx.h"
#include "finance/suppliersettlement.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestData;

namespace {
// The fixed day of the clock in these tests; addMovements puts three movements on it.
const QDate Today(2024, 3, 9);

// Stops the whole run with qFatal when no control of that type and name exists, so a renamed
// control fails at once and no null pointer is used.
template <class T> T* child(QObject* parent, const char* name) {
    T* c = parent->findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
}

// The first row of the grid whose field holds the value; -1 when none does.
int rowWhere(DataGrid* grid, const QString& field, const QString& value) {
    // fetchAll first, so rows not yet read are searched too; values compare as strings.
    grid->fetchAll();
    for (int r = 0; r < grid->rowCountShown(); ++r)
        if (grid->value(r, field).toString() == value) return r;
    return -1;
}

// Scrolls the cell into view so that visualRect gives a point inside the viewport, then clicks to
// make the row current before the double-click at the same point.
void doubleClickRow(DataGrid* grid, int row, const QString& visibleField) {
    const QModelIndex i = grid->model()->index(row, grid->viewColumn(visibleField));
    grid->scrollTo(i);
    const QPoint p = grid->visualRect(i).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

// Drives the window through `body`; QCOMPARE and QVERIFY may end the body early.
void onWindow(TestHome& home, const QString& form, std::function<void(QDialog*)> body,
              int result = QDialog::Rejected) {
    // The handler runs when the form opens as a dialog; body is copied into it, and result is
    // returned whether body ran to its end or a failing QCOMPARE returned early.
    home.prompts.onDialog(form, [body, result](QDialog* d) {
        body(d);
        return result;
    });
}

void addStaff() {
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三'), ('YWY2', '李四')");
}

// The staff picker chooses the staff member of that code.
void pickStaff(TestHome& home, const QString& code) {
    // Locates the row by code and presses Return in its grid; the handler hands back whatever
    // result that leaves on the dialog.
    home.prompts.onDialog("ywy_jiben_frm1", [code](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->locate("bianhao", code);
        QTest::keyClick(grid, Qt::Key_Return);
        return d->result();
    });
}

// Document views not built yet: record what they were asked to show.
struct Opened {
    QString form;
    QString serial;
    // The defaulted comparison lets QCOMPARE compare QList<Opened> values.
    bool operator==(const Opened&) const = default;
};
// Shared by each test that calls standInViews; cleared there, so each test sees only its own
// openings.
QList<Opened> opened;
void standInViews() {
    opened.clear();
    for (const auto view :
         {Windows::SaleView, Windows::CustomerReturnView, Windows::PurchaseView, Windows::SupplierReturnView})
        Windows::serve(view, [view](QWidget*, const QString& serial) {
            opened << Opened{view.form, serial};
            return int(QDialog::Accepted);
        });
}
} // namespace

class TestFundWindows : public QObject {
    Q_OBJECT
  private slots:
    void enquiryFooterAndAll();
    void enquiryStaffFilter();
    void enquiryOpensDocuments();
    void settlementPays_data();
    void settlementPays();
    void settlementCheckOrder_data();
    void settlementCheckOrder();
    void settlementOffset();
    void settlementPrintVariables();
    void ledgerWindow();
};

namespace {
// Movements of yesterday, today (three) and tomorrow.
void addMovements() {
    const char* sql =
        "insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values (?, ?, ?, ?, ?, "
        "?, ?, ?)";
    // The three rows of 2024-03-09 sum to -50 + 30 + 12.5 = -7.5; with the 100 of the 8th and the
    // -20 of the 10th, all five sum to 72.5.
    dm->ExecSQL(sql, {"现金流", -50.0, "进货", "YWY1", "新华纸品", "jh", "JH0001", "2024-03-09"});
    dm->ExecSQL(sql, {"现金流", 30.0, "客户储值", "YWY2", "王五", "hycz", "7", "2024-03-09"});
    dm->ExecSQL(sql, {"现金流", 12.5, "销售", "YWY1", "王五", "yewuzhu", "XS0003", "2024-03-09"});
    dm->ExecSQL(sql, {"现金流", 100.0, "公司其他收入", "YWY1", "房租", "", "3", "2024-03-08"});
    // This row has an empty lsh, and 全部 still counts it.
    dm->ExecSQL(sql, {"现金流", -20.0, "公司其他支出", "YWY2", "电费", "", "", "2024-03-10"});
}
} // namespace

void TestFundWindows::enquiryFooterAndAll() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    addStaff();
    addMovements();
    bool driven = false;
    onWindow(
        home, "gsccmx_frm",
        [&](QDialog* d) {
            driven = true;
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            // Today's movements on opening.
            grid->fetchAll();
            // On opening, the range is today only: 3 rows.
            QCOMPARE(grid->rowCountShown(), 3);
            QCOMPARE(grid->footerText("kahao"), QString("合计："));
            QCOMPARE(grid->footerCount(), 3);
            QCOMPARE(grid->footerSum("jine"), cash("-7.5"));
            QCOMPARE(grid->caption("czywy"), QString("经办人"));
            QCOMPARE(grid->value(rowWhere(grid, "lsh", "JH0001"), "czywy").toString(), QString("张三"));

            // 全部: every date, tomorrow's too; the count includes the row without a reference.
            User::click(d, "RzBitBtn3");
            QCOMPARE(grid->footerCount(), 5);
            QCOMPARE(grid->footerSum("jine"), cash("72.5"));
            QVERIFY(rowWhere(grid, "rq", "2024-03-10") >= 0);

            // 查找 over a range.
            User::type(d, "DateTimePicker1", "2024-03-08");
            User::click(d, "RzBitBtn2");
            QCOMPARE(grid->footerCount(), 4);
            QCOMPARE(grid->footerSum("jine"), cash("92.5"));
        },
        QDialog::Accepted);
    // open returns the Accepted that the handler was given.
    QCOMPARE(Windows::open("gsccmx_frm"), int(QDialog::Accepted));
    QVERIFY(driven);
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestFundWindows::enquiryStaffFilter() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    addStaff();
    addMovements();
    // Each opening of the staff picker in this test chooses YWY1.
    pickStaff(home, "YWY1");
    onWindow(
        home, "gsccmx_frm",
        [&](QDialog* d) {
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            auto* ywy = child<QLineEdit>(d, "ywy");
            User::click(d, "SpeedButton2");
            QCOMPARE(ywy->text(), QString("张三"));
            QCOMPARE(Picker::code(ywy), QString("YWY1"));
            // 张三's movements today are -50 and 12.5, so -37.5 over 2 rows.
            User::click(d, "RzBitBtn2");
            QCOMPARE(grid->footerCount(), 2);
            QCOMPARE(grid->footerSum("jine"), cash("-37.5"));

            // Left arrow clears the staff: the next 查找 shows all staff again.
            User::key(ywy, Qt::Key_Left);
            QCOMPARE(ywy->text(), QString());
            QCOMPARE(Picker::code(ywy), QString());
            User::click(d, "RzBitBtn2");
            QCOMPARE(grid->footerCount(), 3);

            // A click on the edit opens the picker as its button does; the clear button empties it.
            User::click(ywy);
            QCOMPARE(Picker::code(ywy), QString("YWY1"));
            User::click(d, "SpeedButton1");
            QCOMPARE(ywy->text(), QString());

            // Set directly: another staff member.
            Picker::setChoice(ywy, "李四", "YWY2");
            User::click(d, "RzBitBtn2");
            // 李四 has one movement today, the 30 of 客户储值.
            QCOMPARE(grid->footerCount(), 1);
            QCOMPARE(grid->value(0, "mx").toString(), QString("客户储值"));
        },
        QDialog::Accepted);
    Windows::open("gsccmx_frm");
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestFundWindows::enquiryOpensDocuments() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    addMovements();
    standInViews();
    onWindow(
        home, "gsccmx_frm",
        [&](QDialog* d) {
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            // 全部 first, so all five rows are in the grid.
            User::click(d, "RzBitBtn3");
            doubleClickRow(grid, rowWhere(grid, "lsh", "JH0001"), "mx");
            doubleClickRow(grid, rowWhere(grid, "lsh", "7"), "mx"); // card recharge: nothing
            doubleClickRow(grid, rowWhere(grid, "lsh", "3"), "mx"); // other income: nothing
            doubleClickRow(grid, rowWhere(grid, "lsh", "XS0003"), "mx");
        },
        QDialog::Accepted);
    Windows::open("gsccmx_frm");
    // Only the jh and yewuzhu rows open a view, in click order; the rows with other links open
    // nothing.
    QCOMPARE(opened, (QList<Opened>{{"xiangxijh_frm", "JH0001"}, {"xs_ckxx_frm", "XS0003"}}));
}

namespace {
// Suppliers listed with a longer code first, so that a preset "GHS1" that
// matched by prefix would land on "GHS10".
void addSuppliers(double receivable, double payable) {
    // qiankuanje and yucunje hold what these tests call receivable and payable; GHS10 has payable
    // 5 and GHS2 nothing, so the checks can show that only GHS1 changes.
    dm->ExecSQL(
        "insert into gy (bianhao, mingcheng, qiankuanje, yucunje, jiesuanje) values "
        "('GHS10', '远方五金', 0, 5, 0), ('GHS1', '新华纸品', ?, ?, 7), ('GHS2', '大河食品', 0, 0, 0)",
        {receivable, payable});
}

QList<Currency> balances(const QString& code) {
    // Returns the receivable and payable of the first row with that code.
    QSqlQuery q = dm->OpenSQL("select qiankuanje, yucunje from gy where bianhao = ?", {code});
    q.next();
    return {money(q.value(0)), money(q.value(1))};
}

// Balance of account KH0 in gscc, read through money; it differs from the one-argument cash(text)
// used in these tests.
Currency cash() {
    return money(dm->Scalar("select jine from gscc where bianhao = 'KH0'"));
}

// Opens the settlement on GHS1 as the supplier list does and runs `fill`
// before 确认打款; returns what the window then shows of the current supplier:
// name, receivable, payable.
QStringList payThroughWindow(TestHome& home, const std::function<void(QDialog*)>& fill) {
    QStringList shown;
    // The handler switches to the 打款 tab, lets fill set the form, confirms with RzBitBtn2, and
    // then reads the name, receivable and payable from the window that is still open.
    onWindow(home, "ghswldk_frm", [&](QDialog* d) {
        User::chooseTab(d, "RzPageControl1", "打款");
        fill(d);
        User::click(d, "RzBitBtn2");
        shown = QStringList{child<QLabel>(d, "khmc")->text(), child<QLineEdit>(d, "qiankuanje")->text(),
                            child<QLineEdit>(d, "yucunje")->text()};
    });
    // Opened on GHS1 the way the supplier list opens it; shown is filled by the handler before
    // open returns.
    Windows::open(Windows::SupplierSettlement, nullptr, "GHS1");
    return shown;
}
} // namespace

void TestFundWindows::settlementPays_data() {
    QTest::addColumn<bool>("companyPays");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("receivable");
    QTest::addColumn<double>("payable");
    QTest::addColumn<QString>("receivableAfter");
    QTest::addColumn<QString>("payableAfter");
    QTest::addColumn<QString>("movement");
    QTest::addColumn<QString>("kind");
    // Company pays 50 of 50 owed: both balances 0, cash -50; pays 80 of 50: the extra 30 becomes
    // receivable; supplier pays 20 of 30 owed to the company: receivable 10, cash +20; supplier
    // pays 20 with nothing owed and 50 payable: payable 50 + 20 = 70.
    QTest::newRow("减应付 50 of 50") << true << "50" << 0.0 << 50.0 << "0"
                                     << "0"
                                     << "-50"
                                     << "公司给供货商打款";
    QTest::newRow("减应付 80 of 50") << true << "80" << 0.0 << 50.0 << "30"
                                     << "0"
                                     << "-80"
                                     << "公司给供货商打款";
    QTest::newRow("减欠款 20 of 30") << false << "20" << 30.0 << 0.0 << "10"
                                     << "0"
                                     << "20"
                                     << "供货商给公司打款";
    QTest::newRow("减欠款 20 with 50 owed") << false << "20" << 0.0 << 50.0 << "0"
                                            << "70"
                                            << "20"
                                            << "供货商给公司打款";
}

void TestFundWindows::settlementPays() {
    QFETCH(bool, companyPays);
    QFETCH(QString, amount);
    QFETCH(double, receivable);
    QFETCH(double, payable);
    QFETCH(QString, receivableAfter);
    QFETCH(QString, payableAfter);
    QFETCH(QString, movement);
    QFETCH(QString, kind);
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    addStaff();
    addSuppliers(receivable, payable);
    pickStaff(home, "YWY1");
    // Cash before the payment, so the later check measures the movement alone.
    const Currency cashBefore = cash();
    int printedPages = 0; // Yes to "是否打印单据" shows the printout
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        printedPages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });

    const QStringList shown = payThroughWindow(home, [&](QDialog* d) {
        QCOMPARE(child<QLabel>(d, "khmc")->text(), QString("新华纸品"));
        // RzRadioGroup1_1 is the company-pays choice; otherwise RzRadioGroup1_0 stays checked by
        // default, which the next line asserts.
        if (companyPays) User::check(d, "RzRadioGroup1_1", true);
        QVERIFY(child<QRadioButton>(d, "RzRadioGroup1_0")->isChecked() != companyPays);
        User::type(d, "hkje", amount);
        // SpeedButton1 opens the staff picker, which answers with YWY1.
        User::click(d, "SpeedButton1");
        User::type(d, "bz", "月结");
        // The date is 2024-03-08, not Today, and the movement row carries this date.
        User::type(d, "DateTimePicker1", "2024-03-08");
    });
    // The print question comes first; it leads to a one-page preview, and then the success message
    // follows.
    QCOMPARE(home.prompts.texts(), (QStringList{"是否打印单据", "打款成功"}));
    QCOMPARE(printedPages, 1);
    // The window stays on the supplier and shows its new balances.
    QCOMPARE(shown,
             (QStringList{"新华纸品", cash(receivableAfter).toString(), cash(payableAfter).toString()}));
    QCOMPARE(home.prompts.shown.first().caption, QString("提示"));

    QCOMPARE(balances("GHS1"), (QList<Currency>{cash(receivableAfter), cash(payableAfter)}));
    // GHS10, whose code begins with GHS1, keeps its 0 and 5.
    QCOMPARE(balances("GHS10"), (QList<Currency>{Currency(), cash("5")}));
    QCOMPARE(cash() - cashBefore, cash(movement));
    // Exactly one movement row: on KH0, the amount with the movement's sign, the staff, the
    // supplier's name and the chosen date.
    QSqlQuery m = dm->OpenSQL("select kahao, jine, mx, ywybianhao, khmc, rq from gsccmx");
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), QString("KH0"));
    QCOMPARE(money(m.value(1)), cash(movement));
    QCOMPARE(m.value(2).toString(), kind);
    QCOMPARE(m.value(3).toString(), QString("YWY1"));
    QCOMPARE(m.value(4).toString(), QString("新华纸品"));
    QCOMPARE(m.value(5).toString(), QString("2024-03-08"));
    QVERIFY(!m.next());
    // Exactly one ledger row with a positive amount; the kind names which balance went down, and
    // caozuo is empty.
    QSqlQuery l = dm->OpenSQL("select khbianhao, leixing, jine, beizhu, zhanghao, caozuo from gyhk");
    QVERIFY(l.next());
    QCOMPARE(l.value(0).toString(), QString("GHS1"));
    QCOMPARE(l.value(1).toString(), QString(companyPays ? "减应付" : "减欠款"));
    QCOMPARE(money(l.value(2)), cash(amount));
    QCOMPARE(l.value(3).toString(), QString("月结"));
    QCOMPARE(l.value(4).toString(), QString("KH0"));
    QCOMPARE(l.value(5).toString(), QString());
    QVERIFY(!l.next());
}

void TestFundWindows::settlementCheckOrder_data() {
    QTest::addColumn<bool>("memberCardDefault");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("withStaff");
    QTest::addColumn<QString>("message"); // the messages, "|" between them
    // The expected messages follow the check order (account, then amount, then staff), and each
    // failing case stops before anything is written.
    QTest::newRow("member-card account first") << true << "" << false << "不能选择会员卡帐号";
    QTest::newRow("amount before staff") << false << "" << false << "请填写本次打款金额";
    QTest::newRow("zero amount") << false << "0" << true << "请填写本次打款金额";
    // Never "打款成功" for what money cannot hold: the paste of it is refused.
    QTest::newRow("beyond money") << false << "99999999999999999999" << true
                                  << "数字不能超过9999999999999.9999，多出的数字没有输入|请填写本次打款金额";
    QTest::newRow("no staff") << false << "20" << false << "请填写经办人";
}

void TestFundWindows::settlementCheckOrder() {
    QFETCH(bool, memberCardDefault);
    QFETCH(QString, amount);
    QFETCH(bool, withStaff);
    QFETCH(QString, message);
    TestHome home;
    addStaff();
    addSuppliers(0, 50);
    pickStaff(home, "YWY1");
    // Marks only account FD000001KH000000 as default, so the window starts on it and refuses it
    // before looking at the amount.
    if (memberCardDefault)
        dm->ExecSQL("update gscc set sfmr = case when bianhao = 'FD000001KH000000' then '是' else '否' end");

    payThroughWindow(home, [&](QDialog* d) {
        // Amounts longer than 13 characters go in by paste; the 20-digit one gets the limit
        // message and leaves no amount, hence the second message.
        if (amount.size() > 13)
            User::paste(User::control(d, "hkje"), amount);
        else
            User::type(d, "hkje", amount);
        if (withStaff) User::click(d, "SpeedButton1");
    });
    QCOMPARE(home.prompts.texts(), message.split('|'));
    // Whatever failed, GHS1 keeps 0 and 50, the cash account stays at zero, and there is no
    // movement or ledger row.
    QCOMPARE(balances("GHS1"), (QList<Currency>{Currency(), cash("50")}));
    QCOMPARE(cash(), Currency());
    QCOMPARE(rows("gsccmx"), 0);
    QCOMPARE(rows("gyhk"), 0);
}

void TestFundWindows::settlementOffset() {
    TestHome home;
    addSuppliers(0, -20); // left by a purchase delete
    onWindow(home, "ghswldk_frm", [&](QDialog* d) {
        // 查找 narrows the list, 全部 restores it; the window follows the current row.
        User::type(d, "RzEdit1", "大河");
        User::click(d, "RzButton1");
        QCOMPARE(child<DataGrid>(d, "DBGridEh1")->rowCountShown(), 1);
        QCOMPARE(child<QLabel>(d, "khmc")->text(), QString("大河食品"));
        User::click(d, "RzButton2");
        QCOMPARE(child<DataGrid>(d, "DBGridEh1")->rowCountShown(), 3);

        auto* grid = child<DataGrid>(d, "DBGridEh1");
        grid->setCurrentIndex(
            grid->model()->index(rowWhere(grid, "bianhao", "GHS1"), grid->viewColumn("mingcheng")));
        // Making GHS1 current shows its payable of -20.00.
        QCOMPARE(child<QLineEdit>(d, "yucunje")->text(), QString("-20.00"));
        User::chooseTab(d, "RzPageControl1", "打款");
        // RzBitBtn3 on the 打款 tab moves the negative payable over: payable 0 and receivable 20,
        // with dkqiankuanje also at 20; no ledger row is written.
        User::click(d, "RzBitBtn3");
        QCOMPARE(child<QLabel>(d, "khmc")->text(), QString("新华纸品"));
        QCOMPARE(child<QLineEdit>(d, "yucunje")->text(), QString("0.00"));
        QCOMPARE(child<QLineEdit>(d, "qiankuanje")->text(), QString("20.00"));
        QCOMPARE(child<QLineEdit>(d, "dkqiankuanje")->text(), QString("20.00"));
    });
    Windows::open("ghswldk_frm");
    QCOMPARE(balances("GHS1"), (QList<Currency>{cash("20"), Currency()}));
    QCOMPARE(rows("gyhk"), 0);
    QCOMPARE(home.prompts.texts(), QStringList());
}

void TestFundWindows::settlementPrintVariables() {
    TestHome home;
    addStaff();
    addSuppliers(0, 50);
    // Pays through SupplierSettlement directly, with no window, giving the amount as the text
    // 1234.5.
    const SupplierSettlement::Result r = SupplierSettlement::pay(
        {"GHS1", "KH0", "1234.5", FundMovement::Direction::CompanyPaysSupplier, "YWY1", "", Today});
    QVERIFY(r.ok());
    // The variables are read back through the payment's ledger id: the supplier's name, the staff
    // name for YWY1, the account name for KH0, and the amount in Chinese capitals from
    // Tdm::MoneyToChinese.
    const QHash<QString, QVariant> v = SupplierSettlement::printVariables(r.ledgerId);
    QCOMPARE(v.value("姓名").toString(), QString("新华纸品"));
    QCOMPARE(v.value("经办人").toString(), QString("张三"));
    QCOMPARE(v.value("帐号").toString(), QString("现金0"));
    QCOMPARE(v.value("兑付金额大写").toString(), Tdm::MoneyToChinese(cash("1234.5")));
}

void TestFundWindows::ledgerWindow() {
    TestHome home;
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    addStaff();
    addSuppliers(0, 0);
    standInViews();
    const char* sql = "insert into gyhk (riqi, khbianhao, ywy, leixing, jine, caozuo, beizhu, zhanghao) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?)";
    // GHS1 gets three rows worth 100, 30 and 50, the newest on the 9th; the GHS10 row of 5 must
    // stay out of GHS1's ledger.
    dm->ExecSQL(sql, {"2024-03-01", "GHS1", "YWY1", "加应付，减欠款", 100.0, "JH01", "进货", QVariant()});
    dm->ExecSQL(sql,
                {"2024-03-05", "GHS1", "YWY2", "加欠款，减应付", 30.0, "GSTH01", "公司退货", QVariant()});
    dm->ExecSQL(sql, {"2024-03-09", "GHS1", "YWY1", "减应付", 50.0, "", "月结", "KH0"});
    dm->ExecSQL(sql, {"2024-03-09", "GHS10", "YWY1", "减应付", 5.0, "", "", "KH0"});

    bool ledgerShown = false;
    onWindow(
        home, "ghshkmx_frm",
        [&](QDialog* d) {
            ledgerShown = true;
            // The ledger opens on the supplier whose settlement row was double-clicked.
            QCOMPARE(static_cast<Tghshkmx_frm*>(d)->PartyCode, QString("GHS1"));
            auto* grid = child<DataGrid>(d, "DBGridEh1");
            grid->fetchAll();
            QCOMPARE(grid->rowCountShown(), 3);
            // Newest first, with names for codes.
            QCOMPARE(grid->value(0, "leixing").toString(), QString("减应付"));
            QCOMPARE(grid->value(2, "leixing").toString(), QString("加应付，减欠款"));
            QCOMPARE(grid->value(0, "khmc").toString(), QString("新华纸品"));
            QCOMPARE(grid->value(1, "ywymc").toString(), QString("李四"));
            QCOMPARE(grid->caption("khmc"), QString("客户名字"));
            QCOMPARE(grid->footerText("khmc"), QString("合计："));
            QCOMPARE(grid->footerCount(), 3);
            QCOMPARE(grid->footerSum("jine"), cash("180"));

            // Settlement rows open nothing; document rows open their document.
            doubleClickRow(grid, 0, "leixing");
            doubleClickRow(grid, 1, "leixing");
            doubleClickRow(grid, 2, "leixing");

            // From 2024-03-05, the rows of the 5th and the 9th remain: 30 + 50 = 80.
            User::type(d, "DateTimePicker1", "2024-03-05");
            User::click(d, "RzBitBtn2");
            QCOMPARE(grid->footerCount(), 2);
            QCOMPARE(grid->footerSum("jine"), cash("80"));
        },
        QDialog::Accepted);
    onWindow(home, "ghswldk_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        // Double-clicking GHS1 in the settlement list opens its ledger.
        doubleClickRow(grid, rowWhere(grid, "bianhao", "GHS1"), "mingcheng");
    });
    Windows::open("ghswldk_frm");
    QVERIFY(ledgerShown);
    // Openings are listed in click order, row 1 before row 2.
    QCOMPARE(opened, (QList<Opened>{{"gsth_xx_frm", "GSTH01"}, {"xiangxijh_frm", "JH01"}}));
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

QTEST_MAIN(TestFundWindows)
#include "tst_fundwindows.moc"
