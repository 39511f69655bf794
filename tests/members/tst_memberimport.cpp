// The member import wizard, driven page by page as a user does, with
// workbooks the test makes itself.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "importdriver.h"
#include "members/kh_dr.h"
#include "otherpc.h"
#include "testdata.h"
#include "testhome.h"
#include "xlsmaker.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace ImportDriver;

namespace {
// Opens the member import from the member list's 导入 pane and runs `steps`
// in it; the list shows the members afterwards.
int g_listRowsAfter = -1;
void inWizard(TestHome& home, const std::function<void(QDialog*)>& steps) {
    home.prompts.onDialog("kh_dr_frm", [steps](QDialog* d) {
        steps(d);
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("kh_jiben_frm", [](QDialog* d) {
        User::click(d, "rzstspn1");
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->fetchAll();
        g_listRowsAfter = grid->rowCountShown();
        return int(QDialog::Rejected);
    });
    Windows::open("kh_jiben_frm");
}

QString caption(const char* field) {
    return dm->RzRegIniFile1.readString("sjk", field, field);
}

// Imports `file` with the sheet columns mapped to `fields` in order ("" leaves one out).
void importFile(TestHome& home, const QString& file, const QStringList& fields) {
    QStringList captions;
    for (const QString& f : fields)
        captions << (f.isEmpty() ? f : caption(qPrintable(f)));
    inWizard(home, [&](QDialog* d) { importAll(d, file, captions); });
}

// The message of an import that wrote `imported` rows and passed over `empty`.
QString imported(int rows, int empty = 0) {
    return QString("数据导入成功，导入%1行，跳过%2个空行").arg(rows).arg(empty);
}

QString savedWorkbook(const QString& name) {
    return QString(SHOP_TEST_DATA_DIR "/workbooks/") + name;
}

// The members besides the walk-in customer of every database.
QList<QStringList> members() {
    return TestData::queryRows("select bianhao, mingcheng, zbianhao, jdrq, yucunje, xuqiu, kaihuhang, pinyin "
                               "from khinfo where mingcheng <> '散客' order by id");
}
} // namespace

class TestMemberImport : public QObject {
    Q_OBJECT
  private slots:
    void importsMembers();
    void titleRowOnly();
    void refusesRepeatedCards_data();
    void refusesRepeatedCards();
    void withoutBirthdayColumn();
    void refusesBadNumbers_data();
    void refusesBadNumbers();
    void waitsForAnotherPcsSave();
    void anotherPcsLongSaveToldOnce();
    void formulaResults();
    void refusesFormulaResults_data();
    void refusesFormulaResults();
    void emptyTextCell();
    void filledDownFormulas();
    void numberCellsAtFieldDecimals_data();
    void numberCellsAtFieldDecimals();
    void formulaWithoutResult_data();
    void formulaWithoutResult();
    void formattedCellsFarDown_data();
    void formattedCellsFarDown();
    void valuesInTheLastColumn();
    void refusesOlderAndLargerWorkbooks_data();
    void refusesOlderAndLargerWorkbooks();
    void longSheetPreview();
};

void TestMemberImport::importsMembers() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    const QString file = home.path("members.xls");
    XlsMaker::write(file, {{"姓名", "卡号", "生日", "储值"},
                           {"张三", "C001", QDate(1990, 5, 17), 150.5},
                           {"李四", "C002", QVariant(), QVariant()},
                           {"王五", "C003", "不详", " 1000 "}});
    const int before = dm->Scalar("select max(id) from tceshi").toInt();
    inWizard(home, [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("客户导入"));
        openFile(d, file);
        auto* preview = d->findChild<QTableWidget*>("Preview");
        QCOMPARE(preview->rowCount(), 4);
        QCOMPARE(preview->item(0, 0)->text(), QString("0"));
        QCOMPARE(preview->item(1, 3)->text(), QString("1990-05-17"));
        User::click(d, "RzBitBtn1");
        map(d, 0, caption("mingcheng"));
        map(d, 1, caption("zbianhao"));
        map(d, 2, caption("jdrq"));
        map(d, 3, caption("yucunje"));
        User::click(d, "RzBitBtn2");
        User::click(d, "RzBitBtn7");
        QCOMPARE(d->findChild<QTableWidget*>("Added")->rowCount(), 3);
        User::click(d, "RzBitBtn6");
    });
    QCOMPARE(home.prompts.lastText(), imported(3));
    QCOMPARE(g_listRowsAfter, 4); // the list reloaded, with the walk-in customer
    const auto got = members();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0], (QStringList{QString("KH%1").arg(before + 1), "张三", "C001", "1990-05-17", "150.5", "0",
                                  "0", dm->PinyinInitials("张三")}));
    // An empty or unreadable birthday is none, not the day of the import.
    QCOMPARE(got[1], (QStringList{QString("KH%1").arg(before + 2), "李四", "C002", "", "0", "0", "0",
                                  dm->PinyinInitials("李四")}));
    QCOMPARE(got[2], (QStringList{QString("KH%1").arg(before + 3), "王五", "C003", "", "1000", "0", "0",
                                  dm->PinyinInitials("王五")}));
    QCOMPARE(dm->Scalar("select count(*) from khinfo where jdrq is null and mingcheng <> '散客'").toInt(), 2);
}

void TestMemberImport::titleRowOnly() {
    TestHome home;
    const QString file = home.path("empty.xls");
    XlsMaker::write(file, {{"姓名", "卡号"}});
    importFile(home, file, {"mingcheng", "zbianhao"});
    QCOMPARE(home.prompts.lastText(), imported(0));
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), 1); // the walk-in customer
}

// A card number met twice in the sheet or already held, or points that are
// not a number, stop the import before anything is written.
void TestMemberImport::refusesRepeatedCards_data() {
    QTest::addColumn<QList<QVariantList>>("sheet");
    QTest::addColumn<QString>("message");
    const QVariantList title = {"姓名", "卡号", "积分"};
    QTest::newRow("twice in the sheet") << QList<QVariantList>{title, {"甲", "C9", 1}, {"乙", "C9", 2}}
                                        << "第3行：卡号不能重复，没有导入任何数据";
    QTest::newRow("held by a member")
        << QList<QVariantList>{title, {"甲", "C1", 1}} << "第2行：卡号不能重复，没有导入任何数据";
    QTest::newRow("points not a number")
        << QList<QVariantList>{title, {"甲", "C5", 1}, {"乙", "C6", "很多"}}
        << "第3行：%1不是正确的数字，没有导入任何数据"; // %1: the points caption
    QTest::newRow("points money cannot hold")
        << QList<QVariantList>{title, {"甲", "C5", 1e308}} << "第2行：%1不是正确的数字，没有导入任何数据";
}

void TestMemberImport::refusesRepeatedCards() {
    QFETCH(QList<QVariantList>, sheet);
    QFETCH(QString, message);
    TestHome home;
    dm->ExecSQL(
        "insert into khinfo (bianhao, mingcheng, zbianhao, shuihao) values ('KH1', '老会员', 'C1', ?)",
        {CardKind1});
    const QString file = home.path("cards.xls");
    XlsMaker::write(file, sheet);
    importFile(home, file, {"mingcheng", "zbianhao", "xuqiu"});
    QCOMPARE(home.prompts.lastText(), message.contains("%1") ? message.arg(caption("xuqiu")) : message);
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), 2); // with the walk-in customer
}

void TestMemberImport::withoutBirthdayColumn() {
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    const QString file = home.path("names.xls");
    XlsMaker::write(file, {{"姓名", "生日"}, {"张三", QDate(1990, 5, 17)}});
    importFile(home, file, {"mingcheng", ""});
    QCOMPARE(home.prompts.lastText(), imported(1));
    QCOMPARE(dm->Scalar("select count(*) from khinfo where mingcheng = '张三' and jdrq is null").toInt(), 1);
}

// Every figure goes by the rule of typed numbers, as in the member editor:
// no thousands separator, full-width digits, exponent, infinity or NaN, no
// money below the fen and nothing below zero. The row and the caption are
// named and nothing is imported.
void TestMemberImport::refusesBadNumbers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("stored value 1,000") << "yucunje" << QVariant("1,000") << "不是正确的金额";
    QTest::newRow("stored value full-width 12") << "yucunje" << QVariant("１２") << "不是正确的金额";
    QTest::newRow("stored value 1e3") << "yucunje" << QVariant("1e3") << "不是正确的金额";
    QTest::newRow("stored value inf") << "yucunje" << QVariant("inf") << "不是正确的金额";
    QTest::newRow("stored value below the fen, typed as text")
        << "yucunje" << QVariant("12.345") << "不是正确的金额";
    QTest::newRow("stored value -500") << "yucunje" << QVariant(-500) << "不能为负数";
    QTest::newRow("purchases nan") << "jiesuanje" << QVariant("nan") << "不是正确的金额";
    QTest::newRow("remaining uses -1") << "qiankuanje" << QVariant(-1) << "不能为负数";
    QTest::newRow("used uses abc") << "kaihuhang" << QVariant("abc") << "不是正确的数字";
    QTest::newRow("redeemable points -5") << "xuqiu" << QVariant("-5") << "不能为负数";
    QTest::newRow("points 1,000") << "jifen" << QVariant("1,000") << "不是正确的数字";
    QTest::newRow("points -0.5") << "jifen" << QVariant(-0.5) << "不能为负数";
    QTest::newRow("stored value cell holding inf") << "yucunje" << QVariant(qInf()) << "不是正确的金额";
    QTest::newRow("points cell holding nan") << "jifen" << QVariant(qQNaN()) << "不是正确的数字";
    QTest::newRow("address of 241 characters")
        << "dizhi" << QVariant(QString(241, QChar(0x8DEF))) << "不能超过240个字符";
    QTest::newRow("mobile of 51 digits") << "shouji" << QVariant(QString(51, '1')) << "不能超过50个字符";
}

void TestMemberImport::refusesBadNumbers() {
    QFETCH(QString, field);
    QFETCH(QVariant, cell);
    QFETCH(QString, wrong);
    TestHome home;
    const QString file = home.path("numbers.xls");
    XlsMaker::write(file, {{"姓名", "数"}, {"甲", 1}, {"乙", cell}});
    importFile(home, file, {"mingcheng", field});
    QCOMPARE(home.prompts.lastText(), "第3行：" + caption(qPrintable(field)) + wrong + "，没有导入任何数据");
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), 1); // the walk-in customer
}

// Another PC is saving when 导入 is pressed: the import waits for it, as
// every save does, and then imports every row.
void TestMemberImport::waitsForAnotherPcsSave() {
    TestHome home;
    const QString file = home.path("members.xls");
    XlsMaker::write(file, {{"姓名", "卡号"}, {"张三", "C001"}, {"李四", "C002"}, {"王五", "C003"}});
    qint64 waited = 0;
    inWizard(home, [&](QDialog* d) {
        openFile(d, file);
        User::click(d, "RzBitBtn1");
        map(d, 0, caption("mingcheng"));
        map(d, 1, caption("zbianhao"));
        User::click(d, "RzBitBtn2");
        OtherPcSaving otherPc(home.path("txl.mdb"), 2000);
        QVERIFY(otherPc.held());
        QElapsedTimer t;
        t.start();
        User::click(d, "RzBitBtn7");
        waited = t.elapsed();
        User::click(d, "RzBitBtn6");
    });
    QCOMPARE(home.prompts.texts(), QStringList{imported(3)});
    QVERIFY2(waited >= 1900, qPrintable(QString::number(waited)));
    QCOMPARE(
        TestData::queryRows("select mingcheng, zbianhao from khinfo where mingcheng <> '散客' order by id"),
        (QList<QStringList>{{"张三", "C001"}, {"李四", "C002"}, {"王五", "C003"}}));
}

// Another PC's save outlasts the wait: the import is refused in one sentence
// (no two marks where the reason and the rest meet) and writes nothing.
void TestMemberImport::anotherPcsLongSaveToldOnce() {
    Db::setBusyTimeout(300); // taken by the connections the program folder opens
    TestHome home;
    const QString file = home.path("members.xls");
    XlsMaker::write(file, {{"姓名", "卡号"}, {"张三", "C001"}});
    inWizard(home, [&](QDialog* d) {
        openFile(d, file);
        User::click(d, "RzBitBtn1");
        map(d, 0, caption("mingcheng"));
        map(d, 1, caption("zbianhao"));
        User::click(d, "RzBitBtn2");
        OtherPcSaving otherPc(home.path("txl.mdb"), 3000);
        QVERIFY(otherPc.held());
        User::click(d, "RzBitBtn7");
        User::click(d, "RzBitBtn6");
    });
    Db::setBusyTimeout(10000);
    QCOMPARE(home.prompts.texts(),
             QStringList{"导入失败：另一台电脑正在写入数据，请稍后再试，没有导入任何数据"});
    QCOMPARE(dm->Scalar("select count(*) from khinfo where mingcheng = '张三'").toInt(), 0);
}

// A workbook saved by a spreadsheet program (tests/data/workbooks/make.py),
// whose stored values, names, card numbers and a birthday are formulas:
// each is the result the program stored.
void TestMemberImport::formulaResults() {
    TestHome home;
    const int before = dm->Scalar("select max(id) from tceshi").toInt();
    importFile(home, savedWorkbook("members-formulas.xls"), {"mingcheng", "zbianhao", "yucunje", "jdrq"});
    QCOMPARE(home.prompts.lastText(), imported(3));
    QCOMPARE(members(), (QList<QStringList>{{QString("KH%1").arg(before + 1), "张三", "C001", "1990-05-17",
                                             "20", "0", "0", dm->PinyinInitials("张三")},
                                            {QString("KH%1").arg(before + 2), "李四", "C002", "", "12.5", "0",
                                             "0", dm->PinyinInitials("李四")},
                                            {QString("KH%1").arg(before + 3), "王五", "C003", "1985-01-02",
                                             "7", "0", "0", dm->PinyinInitials("王五")}}));
}

void TestMemberImport::refusesFormulaResults_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message"); // %1: the stored value's caption
    QTest::addColumn<int>("members");     // afterwards, with the walk-in customer
    QTest::newRow("card number made by a formula repeats one")
        << "members-repeated-card.xls" << QStringList{"mingcheng", "zbianhao"}
        << "第3行：卡号不能重复，没有导入任何数据" << 1;
    QTest::newRow("stored value =1/0") << "members-error.xls" << QStringList{"mingcheng", "yucunje"}
                                       << "第3行：%1是错误值#DIV/0!，没有导入任何数据" << 1;
    QTest::newRow("=1/0 in a column not imported")
        << "members-error.xls" << QStringList{"mingcheng", ""} << imported(2) << 3;
}

void TestMemberImport::refusesFormulaResults() {
    QFETCH(QString, file);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(int, members);
    TestHome home;
    importFile(home, savedWorkbook(file), fields);
    QCOMPARE(home.prompts.lastText(), message.contains("%1") ? message.arg(caption("yucunje")) : message);
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), members);
}

// An empty text cell (what pasting the values of ="" leaves) is empty; its
// row and the others are imported.
void TestMemberImport::emptyTextCell() {
    TestHome home;
    const QString file = home.path("texts.xls");
    XlsMaker::writeTexts(file, {{"姓名", "卡号", "手机"}, {"甲", "C1", ""}, {"乙", "C2", "13900000002"}});
    importFile(home, file, {"mingcheng", "zbianhao", "shouji"});
    QCOMPARE(home.prompts.lastText(), imported(2));
    QCOMPARE(TestData::queryRows(
                 "select mingcheng, zbianhao, shouji from khinfo where mingcheng <> '散客' order by id"),
             (QList<QStringList>{{"甲", "C1", ""}, {"乙", "C2", "13900000002"}}));
}

// A member sheet saved by a spreadsheet program (tests/data/workbooks/make.py):
// two members whose stored values (=10/3, =100/7 under the format 0.00) and
// points (=2/3 under 0.0) are worked out, the formulas copied down two rows
// below them, where they give 0 and empty texts. Two members are imported,
// their figures at their fields' decimals; the two rows below are passed over.
void TestMemberImport::filledDownFormulas() {
    TestHome home;
    importFile(home, savedWorkbook("members-filled-down.xls"),
               {"mingcheng", "zbianhao", "yucunje", "xuqiu", "shouji"});
    QCOMPARE(home.prompts.lastText(), imported(2, 2));
    QCOMPARE(TestData::queryRows("select mingcheng, zbianhao, yucunje, xuqiu, shouji from khinfo "
                                 "where mingcheng <> '散客' order by id"),
             (QList<QStringList>{{"张三", "C001", "3.33", "0.6667", "13900000002"},
                                 {"李四", "C002", "14.29", "0.6667", "13900000003"}}));
}

// A number cell is taken at its field's decimals, rounded half away from
// zero from the 15 significant digits the sheet shows: whole fen for money
// on the card, four decimals for points and uses.
void TestMemberImport::numberCellsAtFieldDecimals_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("cell");
    QTest::addColumn<QString>("stored");
    QTest::newRow("stored value 12.345") << "yucunje" << 12.345 << "12.35";
    QTest::newRow("stored value 12.344999") << "yucunje" << 12.344999 << "12.34";
    QTest::newRow("stored value 10/3") << "yucunje" << 10.0 / 3 << "3.33";
    QTest::newRow("purchases 2.675") << "jiesuanje" << 2.675 << "2.68"; // held as 2.67499...
    QTest::newRow("purchases 0.004") << "jiesuanje" << 0.004 << "0";
    QTest::newRow("points 2/3") << "xuqiu" << 2.0 / 3 << "0.6667";
    QTest::newRow("points 1.00005") << "jifen" << 1.00005 << "1.0001";
    QTest::newRow("uses left 7.5") << "qiankuanje" << 7.5 << "7.5";
}

void TestMemberImport::numberCellsAtFieldDecimals() {
    QFETCH(QString, field);
    QFETCH(double, cell);
    QFETCH(QString, stored);
    TestHome home;
    const QString file = home.path("numbers.xls");
    XlsMaker::write(file, {{"姓名", "数"}, {"甲", cell}});
    importFile(home, file, {"mingcheng", field});
    QCOMPARE(home.prompts.lastText(), imported(1));
    QCOMPARE(TestData::queryRows(QString("select %1 from khinfo where mingcheng = '甲'").arg(field)),
             QList<QStringList>{{stored}});
}

// A formula whose stored result is an empty text has no figure to give: in a
// figure field of a member's row it stops the import, naming row and caption;
// in a text field it stays empty.
void TestMemberImport::formulaWithoutResult_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message"); // %1: the stored value's caption
    QTest::addColumn<QList<QStringList>>("members");
    QTest::newRow("stored value") << QStringList{"mingcheng", "yucunje", "shouji"}
                                  << "第3行：%1没有计算结果，请在表格程序中重新计算并保存，没有导入任何数据"
                                  << QList<QStringList>{};
    QTest::newRow("stored value not imported")
        << QStringList{"mingcheng", "", "shouji"} << imported(2)
        << QList<QStringList>{{"甲", "0", ""}, {"乙", "0", "13900000001"}};
}

void TestMemberImport::formulaWithoutResult() {
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QList<QStringList>, members);
    TestHome home;
    importFile(home, savedWorkbook("members-empty-result.xls"), fields);
    QCOMPARE(home.prompts.lastText(), message.contains("%1") ? message.arg(caption("yucunje")) : message);
    QCOMPARE(TestData::queryRows(
                 "select mingcheng, yucunje, shouji from khinfo where mingcheng <> '散客' order by id"),
             members);
}

// Two members and one formatted empty cell far down the sheet (row 65,536,
// column 64 or the last column): the preview shows the two members' sheet,
// and two members are imported.
void TestMemberImport::formattedCellsFarDown_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("column 64") << "members-formatted-far.xls";
    QTest::newRow("the last column") << "members-formatted-last-column.xls";
}

void TestMemberImport::formattedCellsFarDown() {
    QFETCH(QString, file);
    TestHome home;
    inWizard(home, [&](QDialog* d) {
        importAll(d, savedWorkbook(file), {caption("mingcheng"), caption("zbianhao")}, [](QDialog* d) {
            auto* preview = d->findChild<QTableWidget*>("Preview");
            QCOMPARE(preview->rowCount(), 3);
            QCOMPARE(preview->columnCount(), 3); // the row numbers and the two columns
            QCOMPARE(preview->item(2, 2)->text(), QString("C2"));
            QVERIFY(!d->findChild<QLabel*>("PreviewNote")->isVisible());
        });
    });
    QCOMPARE(home.prompts.lastText(), imported(2));
    QCOMPARE(
        TestData::queryRows("select mingcheng, zbianhao from khinfo where mingcheng <> '散客' order by id"),
        (QList<QStringList>{{"甲", "C1"}, {"乙", "C2"}}));
}

// A sheet using its last column (256): the mobile numbers there are imported.
void TestMemberImport::valuesInTheLastColumn() {
    TestHome home;
    QStringList fields(256, QString());
    fields[0] = "mingcheng";
    fields[255] = "shouji";
    importFile(home, savedWorkbook("last-column.xls"), fields);
    QCOMPARE(home.prompts.lastText(), imported(2));
    QCOMPARE(
        TestData::queryRows("select mingcheng, shouji from khinfo where mingcheng <> '散客' order by id"),
        (QList<QStringList>{{"甲", "13900000001"}, {"乙", "13900000002"}}));
}

// An Excel 95 workbook, and a sheet whose values reach its last cell, are
// refused on the first page, saying why and what to do.
void TestMemberImport::refusesOlderAndLargerWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Excel 95") << "members-excel95.xls"
                              << "这是Excel 95或更早版本的文件，请在表格程序中打开它，"
                                 "另存为“Excel 97-2003 工作簿(*.xls)”后再导入";
    QTest::newRow("too large") << "too-large.xls"
                               << "第一个工作表有65536行、256列，超过能读取的4194304个单元格，"
                                  "请删去不用的行和列，或分成几个文件后再导入";
}

void TestMemberImport::refusesOlderAndLargerWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    TestHome home;
    inWizard(home, [&](QDialog* d) {
        openFile(d, savedWorkbook(file));
        QCOMPARE(qobject_cast<Tkh_dr_frm*>(d)->CurrentPage(), 1);
        User::click(d, "RzBitBtn3");
    });
    QCOMPARE(home.prompts.lastText(), "无法读取Excel文件：" + savedWorkbook(file) + "（" + reason + "）");
    QCOMPARE(dm->Scalar("select count(*) from khinfo").toInt(), 1); // the walk-in customer
}

// A long sheet: the preview shows its first 300 rows and says so; every
// member is imported.
void TestMemberImport::longSheetPreview() {
    TestHome home;
    QList<QVariantList> rows = {{"姓名", "卡号"}};
    for (int i = 1; i <= 1000; ++i)
        rows << QVariantList{QString("会员%1").arg(i), QString("K%1").arg(i)};
    const QString file = home.path("long.xls");
    XlsMaker::write(file, rows);
    inWizard(home, [&](QDialog* d) {
        importAll(d, file, {caption("mingcheng"), caption("zbianhao")}, [](QDialog* d) {
            auto* preview = d->findChild<QTableWidget*>("Preview");
            QCOMPARE(preview->rowCount(), 300);
            QCOMPARE(preview->item(299, 1)->text(), QString("会员299"));
            auto* note = d->findChild<QLabel*>("PreviewNote");
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), QString("工作表共1001行，这里只显示前300行"));
        });
    });
    QCOMPARE(home.prompts.lastText(), imported(1000));
    QCOMPARE(dm->Scalar("select count(*) from khinfo where zbianhao like 'K%'").toInt(), 1000);
}

QTEST_MAIN(TestMemberImport)
#include "tst_memberimport.moc"
