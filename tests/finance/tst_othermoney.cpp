// Other income and other expense: the entry windows, the lists with their
// prints and the delete, driven through their named controls.

#include "core/data/recordedit.h"
#include "core/report/reportpreview.h"
#include "finance/othermoney.h"
#include "finance/othermoneywindows.h"
#include "financefixture.h"
#include "otherpc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlQuery>

using namespace FinanceFixture;

namespace {
// Every test works on this day, and book() dates are offsets from it.
const QDate Day(2024, 3, 5);

void setUp() {
    // Fixed to Day at 9:30, so the entry date picker and the list's default day are both Day.
    Clock::setFixed(QDateTime(Day, QTime(9, 30)));
    // Leaves exactly one company row, whose name the entry window shows and the saved rows carry
    // as gsmc.
    dm->ExecSQL("delete from company");
    dm->ExecSQL("insert into company (userunitname) values ('好运来超市')");
    // Refreshes the cached query so that it sees the replaced company.
    dm->qrycompany.refresh();
    // 张三 (YWY1) is the staff on book() lines; 周七 (YWY7) is the one picked in the entry window.
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三'), ('YWY7', '周七')");
}

const OtherMoney::Side& sideNamed(const QString& name) {
    // Any name other than income yields the expense side.
    return name == "income" ? OtherMoney::Income() : OtherMoney::Expense();
}

// The item, the movement and the staff name of the saved row, as one text to compare.
QString savedItem(const OtherMoney::Side& side) {
    // The column order fixes the expected text: item|amount|movement kind|date|staff
    // code|company|memo; the amount goes through Currency::fromDb, so 100 reads 100.00.
    QSqlQuery q = dm->OpenSQL(
        QString("select %1, jine, gscc, rq, ywybh, gsmc, bz from %2").arg(side.itemColumn, side.table));
    QStringList out;
    while (q.next())
        out << QStringList{q.value(0).toString(), Currency::fromDb(q.value(1)).toString(),
                           q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toString(),
                           q.value(6).toString()}
                   .join('|');
    return out.join('\n');
}

QString movements() {
    QSqlQuery q =
        dm->OpenSQL("select kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq from gsccmx order by 编号");
    QStringList out;
    while (q.next())
        out << QStringList{q.value(0).toString(), Currency::fromDb(q.value(1)).toString(),
                           q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).isNull() ? "NULL" : q.value(5).toString(),
                           q.value(6).toString(), q.value(7).toString()}
                   .join('|');
    return out.join('\n');
}

// Writes an item as the entry window does.
qint64 book(const OtherMoney::Side& side, const QString& item, const char* amount, const QDate& date) {
    // Saves through OtherMoney::save with company 好运来超市, staff YWY1 and the fourth field left
    // default; a failed save aborts the whole run.
    const OtherMoney::Result r = OtherMoney::save(side, {"好运来超市", item, amount, {}, "YWY1", date});
    if (!r.ok()) qFatal("not saved: %s", qPrintable(r.error));
    // Ids count per table, so an income item and an expense item can both get 1.
    return r.id;
}
} // namespace

class TestOtherMoney : public QObject {
    Q_OBJECT
  private slots:
    // Releases the fixed clock after each test so that it does not carry into the next one.
    void cleanup() { Clock::reset(); }
    void entrySaves_data();
    void entrySaves();
    void entryPrintsVoucher();
    void badAmountRefused_data();
    void badAmountRefused();
    void failedSaveWritesNothing();
    void listShowsAndPrints();
    void deleteRemovesItsOwnMovement();
    void failedDeleteSaysWhy();
};

void TestOtherMoney::entrySaves_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("movement");
    // Expense movements are negative and income movements positive; lsh 1 is the id of the first
    // saved item.
    QTest::newRow("expense") << "expense"
                             << "房租"
                             << "现金流|-100.00|公司其他支出|YWY7|房租||1|2024-03-05";
    QTest::newRow("income") << "income"
                            << "废品回收"
                            << "现金流|100.00|公司其他收入|YWY7|废品回收||1|2024-03-05";
}

void TestOtherMoney::entrySaves() {
    QFETCH(QString, side);
    QFETCH(QString, item);
    QFETCH(QString, movement);
    const OtherMoney::Side& s = sideNamed(side);
    TestHome home;
    setUp();
    pickStaff(home, "YWY7");
    withWindow<TOtherMoneyEntry>(home, s.entryForm, [&](TOtherMoneyEntry* w) {
        QCOMPARE(w->windowTitle(), s.entryCaption);
        QCOMPARE(w->rzedtCompany->text(), QString("好运来超市"));
        QCOMPARE(w->DateTimePicker1->date(), Day);

        // Nothing is written without a staff member.
        User::type(w, s.itemColumn, item);
        User::type(w, "RzEdit2", "100");
        // No staff member picked yet: refused before any write to either table.
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"业务员数据必须添加"});
        QCOMPARE(rows(s.table), 0);
        QCOMPARE(rows("gsccmx"), 0);

        // Leaving the amount shows it in capitals.
        User::type(w, "RzEdit2", "100");
        QCOMPARE(w->RzEdit3->text(), QString("壹佰零拾零元零角零分"));
        User::type(w, "RzMemo1", "三月");
        // With YWY7 prepared as the pick, SpeedButton1 fills in 周七.
        User::click(w, "SpeedButton1");
        QCOMPARE(w->ywybh->text(), QString("周七"));

        home.prompts.clear();
        // Answering No to 是否打印单据 lets the save go on without a voucher preview.
        home.prompts.answers.enqueue(QMessageBox::No);
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), (QStringList{"是否打印单据", "添加成功"}));
        QCOMPARE(home.prompts.shown.first().caption, QString("提示"));
        // The saved row has movement kind 现金流, the picked YWY7 and the memo 三月.
        QCOMPARE(savedItem(s), item + "|100.00|现金流|2024-03-05|YWY7|好运来超市|三月");
        QCOMPARE(movements(), movement);

        // Ready for the next entry: item, date and staff stay.
        QCOMPARE(w->Item->currentText(), item);
        QCOMPARE(w->DateTimePicker1->date(), Day);
        QCOMPARE(w->ywybh->text(), QString("周七"));
        QCOMPARE(w->RzEdit2->text(), QString());
        QCOMPARE(w->RzEdit3->text(), QString());
        QCOMPARE(w->RzMemo1->toPlainText(), QString());

        // The staff member deleted at another PC since: refused by name, nothing written.
        OtherPc::exec("delete from yewuyuan where bianhao = 'YWY7'");
        home.prompts.clear();
        User::type(w, "RzEdit2", "50");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"员工“周七”（YWY7）已不存在，请重新选择"});
        // Still just the one earlier row in each table.
        QCOMPARE(rows(s.table), 1);
        QCOMPARE(rows("gsccmx"), 1);
    });
    QVERIFY(home.prompts.unexpectedDialogs.isEmpty());

    // The items used before are offered the next time.
    withWindow<TOtherMoneyEntry>(home, s.entryForm, [&](TOtherMoneyEntry* w) {
        QCOMPARE(w->Item->count(), 1);
        QCOMPARE(w->Item->itemText(0), item);
    });
}

void TestOtherMoney::entryPrintsVoucher() {
    TestHome home;
    setUp();
    pickStaff(home, "YWY7");
    int pages = 0;
    // Records the page count of the voucher preview before rejecting it.
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        pages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });
    withWindow<TOtherMoneyEntry>(home, "gsqtzc_frm", [&](TOtherMoneyEntry* w) {
        User::type(w, "zcxm", "电费");
        User::type(w, "RzEdit2", "58.5");
        User::click(w, "SpeedButton1");
        User::click(w, "RzBitBtn1"); // 是否打印单据: Yes
        QCOMPARE(home.prompts.texts(), (QStringList{"是否打印单据", "添加成功"}));
        QCOMPARE(pages, 1);
        const Report& r = w->LastPrintout;
        QCOMPARE(r.templateName(), QString("report/公司其他支出"));
        QVERIFY(r.templateExists());
        QCOMPARE(r.variable("ywymc").toString(), QString("周七"));
        // The capitals variable equals Tdm::MoneyToChinese of the same amount.
        QCOMPARE(r.variable("dxjine").toString(), Tdm::MoneyToChinese(cash("58.5")));
        QCOMPARE(r.dataset("frxDBDataset1")->rowCount(), 1);
        QCOMPARE(r.dataset("frxDBDataset1")->value(0, "zcxm").toString(), QString("电费"));
    });
}

void TestOtherMoney::badAmountRefused_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("kept"); // what the edit holds after the paste
    // Each bad paste leaves the edit empty; only a lone point stays, and it still fails as an
    // amount.
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("two points") << "1.2.3"
                                << "";
    QTest::newRow("negative") << "-5"
                              << "";
    QTest::newRow("exponent") << "1e3"
                              << "";
    QTest::newRow("not a number") << "nan"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a point alone") << "."
                                   << ".";
}

void TestOtherMoney::badAmountRefused() {
    QFETCH(QString, amount);
    QFETCH(QString, kept);
    TestHome home;
    setUp();
    pickStaff(home, "YWY7");
    withWindow<TOtherMoneyEntry>(home, "gsqtsr_frm", [&](TOtherMoneyEntry* w) {
        User::type(w, "srxm", "利息");
        User::click(w, "SpeedButton1");
        User::paste(w->RzEdit2, amount); // checked as keys are
        QCOMPARE(w->RzEdit2->text(), kept);
        User::click(w, "RzBitBtn1");
        // Refused with one message and nothing written, whatever the edit holds.
        QCOMPARE(home.prompts.texts(), QStringList{"请输入正确的金额"});
        QCOMPARE(rows("gsqtsr"), 0);
        QCOMPARE(rows("gsccmx"), 0);
        QCOMPARE(w->RzEdit2->text(), kept); // kept for correcting
    });
}

void TestOtherMoney::failedSaveWritesNothing() {
    TestHome home;
    setUp();
    pickStaff(home, "YWY7");
    // Every insert into gsccmx aborts, so writing the movement fails.
    dm->ExecSQL("create trigger no_moves before insert on gsccmx begin select raise(abort, 'full'); end");
    withWindow<TOtherMoneyEntry>(home, "gsqtzc_frm", [&](TOtherMoneyEntry* w) {
        User::type(w, "zcxm", "房租");
        User::type(w, "RzEdit2", "100");
        User::click(w, "SpeedButton1");
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加失败"});
        QCOMPARE(rows("gsqtzc"), 0); // the item went with its movement
        // The entry stays filled so that it can be saved again.
        QCOMPARE(w->RzEdit2->text(), QString("100"));
    });
}

void TestOtherMoney::listShowsAndPrints() {
    TestHome home;
    setUp();
    // The list's 业务员名称 variable comes from this login code, 张三.
    dm->LoginStaffCode = "YWY1";
    // Dates 03-04, Day, Day and 03-06: the default list of Day holds only the middle two.
    book(OtherMoney::Expense(), "水费", "7", Day.addDays(-1));
    book(OtherMoney::Expense(), "房租", "100", Day);
    book(OtherMoney::Expense(), "电费", "20.5", Day);
    book(OtherMoney::Expense(), "网费", "9", Day.addDays(1));
    QList<QString> previewed;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        previewed << QString::number(static_cast<TReportPreview*>(d)->pageCount());
        return int(QDialog::Rejected);
    });
    withWindow<TOtherMoneyList>(home, "gsqtzclb_frm", [&](TOtherMoneyList* w) {
        QCOMPARE(w->windowTitle(), QString("公司其它支出列表"));
        DataGrid* grid = w->DBGridEh1;
        // The day's items, both ends inclusive.
        QCOMPARE(grid->rowCountShown(), 2);
        // 房租 was saved before 电费.
        QCOMPARE(grid->value(0, "zcxm").toString(), QString("房租"));
        QCOMPARE(grid->value(0, "ywymc").toString(), QString("张三"));
        QCOMPARE(grid->caption("zcxm"), QString("支出项目"));
        QVERIFY(!grid->isFieldVisible("id"));
        QCOMPARE(grid->footerText("zcxm"), QString("合计："));
        // 100 + 20.5 = 120.5.
        QCOMPARE(grid->footerSum("jine"), cash("120.5"));

        // Moving the start back to 03-04 takes in 水费, giving 7 + 120.5 = 127.5; 网费 on 03-06 stays
        // out.
        User::type(w, "DateTimePicker1", "2024-03-04");
        User::click(w, "RzButton1");
        QCOMPARE(grid->rowCountShown(), 3);
        QCOMPARE(grid->footerSum("jine"), cash("127.5"));

        User::click(w, "RzButton2"); // 打印列表
        QCOMPARE(w->LastPrintout.templateName(), QString("report/公司其他支出列表"));
        QVERIFY(w->LastPrintout.templateExists());
        // The list print uses dataset frxDBDataset2, with rows in the grid's order and 电费 last.
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset2")->rowCount(), 3);
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset2")->value(2, "zcxm").toString(), QString("电费"));
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("从： 2024-03-04"));
        QCOMPARE(w->LastPrintout.variable("结束日期").toString(), QString("到： 2024-03-05"));
        QCOMPARE(w->LastPrintout.variable("公司名称").toString(), QString("好运来超市"));
        QCOMPARE(w->LastPrintout.variable("业务员名称").toString(), QString("张三"));

        // 查看: the voucher of the clicked row.
        clickRow(grid, 2, "zcxm");
        User::trigger(w, "N1");
        QCOMPARE(w->LastPrintout.templateName(), QString("report/公司其他支出"));
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->value(0, "zcxm").toString(), QString("电费"));
        QCOMPARE(w->LastPrintout.variable("dxjine").toString(), Tdm::MoneyToChinese(cash("20.5")));
        QCOMPARE(w->LastPrintout.variable("ywymc").toString(), QString("张三"));

        User::trigger(w, "N2"); // 保存布局
        QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
    });
    // Two previews, the list and the voucher, each one page long.
    QCOMPARE(previewed, (QList<QString>{"1", "1"}));
    // The saved column layout lands in LayoutIni under the window's name.
    QVERIFY(dm->LayoutIni.sectionExists("gsqtzclb_frm"));

    // The income list is the same window on its own table.
    book(OtherMoney::Income(), "利息", "3", Day);
    withWindow<TOtherMoneyList>(home, "gsqtsrlb_frm", [&](TOtherMoneyList* w) {
        QCOMPARE(w->windowTitle(), QString("公司收入列表"));
        QCOMPARE(w->DBGridEh1->rowCountShown(), 1);
        QCOMPARE(w->DBGridEh1->caption("srxm"), QString("收入项目"));
        QCOMPARE(w->DBGridEh1->value(0, "srxm").toString(), QString("利息"));
    });
}

void TestOtherMoney::deleteRemovesItsOwnMovement() {
    TestHome home;
    setUp();
    // Ids count per table: the income item and the first expense both get 1, and the second
    // expense gets 2.
    QCOMPARE(book(OtherMoney::Income(), "利息", "100", Day), 1);
    QCOMPARE(book(OtherMoney::Expense(), "房租", "100", Day), 1);
    QCOMPARE(book(OtherMoney::Expense(), "电费", "30", Day), 2);
    withWindow<TOtherMoneyList>(home, "gsqtzclb_frm", [&](TOtherMoneyList* w) {
        QCOMPARE(w->DBGridEh1->rowCountShown(), 2);
        clickRow(w->DBGridEh1, 0, "zcxm");
        // No keeps the row; the later deletes are answered Yes.
        home.prompts.answers.enqueue(QMessageBox::No);
        User::trigger(w, "N3");
        QCOMPARE(home.prompts.texts(), QStringList{"确认要删除？"});
        QCOMPARE(home.prompts.shown.last().caption, QString("提示"));
        QCOMPARE(rows("gsqtzc"), 2);

        User::trigger(w, "N3"); // Yes
        // Row 0 was 房租 (id 1), so 电费 remains.
        QCOMPARE(w->DBGridEh1->rowCountShown(), 1);
        QCOMPARE(w->DBGridEh1->value(0, "zcxm").toString(), QString("电费"));

        // Removed at another PC while shown here: told, nothing else removed.
        OtherPc::exec("delete from gsqtzc where id = 2");
        clickRow(w->DBGridEh1, 0, "zcxm");
        User::trigger(w, "N3"); // Yes
        QCOMPARE(home.prompts.lastText(), RecordEdit::GoneText);
        QCOMPARE(w->DBGridEh1->rowCountShown(), 0);
    });
    QCOMPARE(rows("gsqtzc", "id = 1"), 0);
    QCOMPARE(rows("gsqtsr", "id = 1"), 1);
    // The income movement keeps lsh 1 although the deleted 房租 also had id 1, so only the expense
    // movement went; the 电费 movement stays because its item was removed outside the list.
    QCOMPARE(movements(), QString("现金流|100.00|公司其他收入|YWY1|利息||1|2024-03-05\n"
                                  "现金流|-30.00|公司其他支出|YWY1|电费||2|2024-03-05"));
    // Four prompts over the window's three delete attempts.
    QCOMPARE(home.prompts.texts().size(), 4);
}

void TestOtherMoney::failedDeleteSaysWhy() {
    TestHome home;
    setUp();
    book(OtherMoney::Expense(), "房租", "100", Day);
    // Any delete from gsqtzc aborts with 'locked'.
    dm->ExecSQL("create trigger keep_item before delete on gsqtzc begin select raise(abort, 'locked'); end");
    withWindow<TOtherMoneyList>(home, "gsqtzclb_frm", [&](TOtherMoneyList* w) {
        clickRow(w->DBGridEh1, 0, "zcxm");
        User::trigger(w, "N3");
        // The confirmation, then the failure message, which carries the database error text.
        QCOMPARE(home.prompts.texts().size(), 2);
        QVERIFY2(home.prompts.lastText().startsWith("删除失败："), qPrintable(home.prompts.lastText()));
        QVERIFY(home.prompts.lastText().contains("locked"));
        QCOMPARE(w->DBGridEh1->rowCountShown(), 1);
    });
    // The movement went back with the item.
    QCOMPARE(rows("gsqtzc"), 1);
    QCOMPARE(rows("gsccmx"), 1);
}

QTEST_MAIN(TestOtherMoney)
#include "tst_othermoney.moc"
