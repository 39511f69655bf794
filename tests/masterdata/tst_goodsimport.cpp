// The goods import wizard: opened from the goods list on a chosen category,
// driven page by page as a user does, with workbooks the test makes itself.

#include "core/platform/workbook.h"
#include "core/ui/windows.h"
#include "goodsfixture.h"
#include "importdriver.h"
#include "masterdata/sp_dr.h"
#include "user.h"
#include "xlsmaker.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

using namespace GoodsFixture;

namespace {
using namespace ImportDriver;

QString caption(const char* field) {
    return dm->RzRegIniFile1.readString("sp", field, field);
}

// The message of an import that wrote `rows` goods and passed over `empty` rows.
QString imported(int rows, int empty = 0) {
    return QString("数据导入成功，导入%1行，跳过%2个空行").arg(rows).arg(empty);
}

// The goods list's 导入 on category `key`, then `steps` in the wizard.
void importInto(TestHome& home, const QString& key, const std::function<void(QDialog*)>& steps) {
    chooseCategory(home, key);
    home.prompts.onDialog("sp_dr_frm", [steps](QDialog* d) {
        steps(d);
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("sp_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton5");
        return int(QDialog::Rejected);
    });
    Windows::open("sp_jiben_frm");
}

// Imports `file` into category S1 with the sheet's columns mapped to `fields`
// in order ("" leaves one out); `preview` looks at page 2 first.
void importFile(TestHome& home, const QString& file, const QStringList& fields,
                const std::function<void(QDialog*)>& preview = {}) {
    QStringList captions;
    for (const QString& f : fields)
        captions << (f.isEmpty() ? f : caption(qPrintable(f)));
    importInto(home, "S1", [&](QDialog* d) { importAll(d, file, captions, preview); });
}
} // namespace

class TestGoodsImport : public QObject {
    Q_OBJECT
  private slots:
    void cellsAsText();
    void importsIntoCategory();
    void firstAverageCost_data();
    void firstAverageCost();
    void refusesFilesAndMappings();
    void badRowWritesNothing_data();
    void badRowWritesNothing();
    void textsUpToTheirFields();
    void pricesByFormulas_data();
    void pricesByFormulas();
    void refusesSavedWorkbooks_data();
    void refusesSavedWorkbooks();
    void filledDownFormulas();
    void formulaWithoutResult();
    void longSheetPreview();
};

void TestGoodsImport::cellsAsText() {
    TestHome home;
    const QString file = home.path("cells.xls");
    XlsMaker::write(file, {{"a", "b", "c", "d", "e"},
                           {6901234567890.0, 3.5, 12, QDate(2024, 2, 29), QVariant()},
                           {0.1 + 0.2, -7.25, 1e20, "x", "  "}});
    Workbook::Sheet sheet;
    QString error;
    QVERIFY2(Workbook::readFirstSheet(file, &sheet, &error), qPrintable(error));
    QCOMPARE(sheet.rows.size(), 3);
    QCOMPARE(sheet.rows[1], (QStringList{"6901234567890", "3.5", "12", "2024-02-29", ""}));
    QCOMPARE(sheet.rows[2].mid(0, 3), (QStringList{"0.3", "-7.25", "100000000000000000000"}));
    QVERIFY(!Workbook::readFirstSheet(home.path("none.xls"), &sheet, &error));
}

void TestGoodsImport::importsIntoCategory() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    const QString file = home.path("goods.xls");
    XlsMaker::write(file, {{"名称", "条码", "零售价"},
                           {"可口可乐", "6901234567890", 3.5},
                           {QVariant(), QVariant(), QVariant()},
                           {"雪碧", 6901234567891.0, QVariant()}});
    const int before = dm->Scalar("select max(id) from tceshi").toInt();
    importInto(home, "S1", [&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("商品导入"));
        QCOMPARE(static_cast<Tsp_dr_frm*>(d)->CategoryKey, QString("S1"));
        openFile(d, file);
        auto* preview = child<QTableWidget>(d, "Preview");
        QCOMPARE(preview->rowCount(), 3);
        QCOMPARE(preview->item(2, 1)->text(), QString("6901234567891"));
        User::click(d, "RzBitBtn1");
        auto* ve = child<QTableWidget>(d, "VE");
        QCOMPARE(ve->horizontalHeaderItem(0)->text(), QString("导入Excel字段"));
        QCOMPARE(ve->horizontalHeaderItem(1)->text(), QString("对应数据库字段"));
        QCOMPARE(ve->item(0, 0)->text(), QString("名称"));
        QVERIFY(!(ve->item(0, 0)->flags() & Qt::ItemIsEditable));
        map(d, 0, caption("mingcheng"));
        map(d, 1, caption("tiaoxingma"));
        map(d, 2, caption("lsjia"));
        User::click(d, "RzBitBtn2");

        User::click(d, "RzBitBtn7");
        QVERIFY(!child<QPushButton>(d, "RzBitBtn7")->isEnabled());
        auto* added = child<QTableWidget>(d, "Added");
        QCOMPARE(added->rowCount(), 2);
        QStringList headers; // the field captions, as on the page before
        for (int c = 0; c < added->columnCount(); ++c)
            headers << added->horizontalHeaderItem(c)->text();
        for (const char* field : {"mingcheng", "tiaoxingma", "lsjia"})
            QVERIFY2(headers.contains(caption(field)) && !headers.contains(field),
                     qPrintable(headers.join(",")));
        User::click(d, "RzBitBtn6");
    });
    QCOMPARE(home.prompts.lastText(), imported(2, 1));
    const auto got =
        queryRows("select bianhao, mingcheng, tiaoxingma, lsjia, jinjia, danwei, shangxian, sfjkc, sfkb,"
                  " cfptsp, spfl, leixing, pinyin from sp order by id");
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0],
             (QStringList{QString("SP%1").arg(before + 1), "可口可乐", "6901234567890", "3.5", "0", "",
                          "10000", "是", "否", "否", "S1", "饮料", dm->PinyinInitials("可口可乐")}));
    QCOMPARE(got[1], (QStringList{QString("SP%1").arg(before + 2), "雪碧", "6901234567891", "0", "0", "",
                                  "10000", "是", "否", "否", "S1", "饮料", dm->PinyinInitials("雪碧")}));
    QCOMPARE(dm->Scalar("select count(*) from kc").toInt(), 0);
    // Text fields no column maps to hold empty text, not Null.
    QCOMPARE(dm->Scalar("select count(*) from sp where zbianhao = '' and danwei = '' and xinghao = '' and "
                        "yanse = '' and guige = '' and miaoshu = '' and scchangjia = '' and candi = ''")
                 .toInt(),
             2);
}

void TestGoodsImport::firstAverageCost_data() {
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<QStringList>("costs");
    QTest::newRow("no column") << false << QStringList{"12.5", "8"};
    QTest::newRow("mapped, one cell empty") << true << QStringList{"10", "8"};
}

// Without an average cost the purchase price is the first one, as in the goods editor.
void TestGoodsImport::firstAverageCost() {
    QFETCH(bool, mapped);
    QFETCH(QStringList, costs);
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    const QString file = home.path("costs.xls");
    XlsMaker::write(file, {{"名称", "进价", "均价"}, {"可乐", 12.5, 10}, {"雪碧", 8, QVariant()}});
    importFile(home, file, {"mingcheng", "jinjia", mapped ? "avgprice" : ""});
    QCOMPARE(home.prompts.lastText(), imported(2));
    QStringList got;
    for (const QStringList& r : queryRows("select avgPrice from sp order by id"))
        got << r.value(0);
    QCOMPARE(got, costs);
}

void TestGoodsImport::refusesFilesAndMappings() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    const QString upper = home.path("A.XLS");
    XlsMaker::write(upper, {{"名称", "价", "价2"}, {"水", 1, 2}});
    QFile::copy(upper, home.path("a.xlsx"));
    importInto(home, "S1", [&](QDialog* d) {
        User::click(d, "RzBitBtn8");
        QCOMPARE(home.prompts.lastText(), QString("文件不存在"));
        openFile(d, home.path("a.xlsx"));
        QCOMPARE(home.prompts.lastText(), QString(".xlsx您选择的文件类型不是xls文件"));
        QCOMPARE(qobject_cast<Tsp_dr_frm*>(d)->CurrentPage(), 1);
        openFile(d, upper);
        QCOMPARE(qobject_cast<Tsp_dr_frm*>(d)->CurrentPage(), 2);
        User::click(d, "RzBitBtn1");
        map(d, 1, caption("lsjia"));
        User::click(d, "RzBitBtn2");
        QCOMPARE(home.prompts.lastText(), caption("mingcheng") + "必须选择");
        map(d, 0, caption("mingcheng"));
        map(d, 2, caption("lsjia"));
        User::click(d, "RzBitBtn2");
        QCOMPARE(home.prompts.lastText(), QString("不能选择相同的字段"));
        auto* ve = child<QTableWidget>(d, "VE");
        QCOMPARE(ve->item(2, 1)->text(), caption("lsjia")); // the mapping stays for correcting
        QCOMPARE(qobject_cast<Tsp_dr_frm*>(d)->CurrentPage(), 3);
        User::click(d, "RzBitBtn5");
    });
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
}

void TestGoodsImport::badRowWritesNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("purchase price of 50,000,000,000,000") << "jinjia" << QVariant(5e13) << "不是正确的金额";
    QTest::newRow("price 1e16") << "lsjia" << QVariant(1e16) << "不是正确的金额";
    QTest::newRow("price as text 1e20") << "pfjia" << QVariant("1e20") << "不是正确的金额";
    QTest::newRow("points 1e308") << "jifen" << QVariant(1e308) << "不是正确的数字";
    // Cells go by the rule of typed numbers, as in the goods editor.
    QTest::newRow("price 1,000") << "lsjia" << QVariant("1,000") << "不是正确的金额";
    QTest::newRow("price full-width 12") << "lsjia" << QVariant("１２") << "不是正确的金额";
    QTest::newRow("price as text 1e3") << "jinjia" << QVariant("1e3") << "不是正确的金额";
    QTest::newRow("price abc") << "pfjia" << QVariant("abc") << "不是正确的金额";
    QTest::newRow("price nan") << "avgprice" << QVariant("nan") << "不是正确的金额";
    QTest::newRow("price five decimals") << "lsjia" << QVariant("1.23456") << "不是正确的金额";
    QTest::newRow("price -3.5") << "lsjia" << QVariant(-3.5) << "不能为负数";
    QTest::newRow("points inf") << "jifen" << QVariant("inf") << "不是正确的数字";
    QTest::newRow("stock limit -1") << "xianxian" << QVariant(-1) << "不能为负数";
    // Number cells that hold no finite number, as another program may write them.
    QTest::newRow("price cell holding inf") << "lsjia" << QVariant(qInf()) << "不是正确的金额";
    QTest::newRow("price cell holding -inf") << "jinjia" << QVariant(-qInf()) << "不是正确的金额";
    QTest::newRow("points cell holding nan") << "jifen" << QVariant(qQNaN()) << "不是正确的数字";
    // Text longer than its field holds.
    QTest::newRow("model of 51 characters") << "xinghao" << QVariant(QString(51, 'M')) << "不能超过50个字符";
    QTest::newRow("description of 201 characters")
        << "miaoshu" << QVariant(QString(201, QChar(0x8BF4))) << "不能超过200个字符";
}

// A cell that is no number by the rule, or one below zero, stops the import
// before anything is written, naming the row and the field.
void TestGoodsImport::badRowWritesNothing() {
    QFETCH(QString, field);
    QFETCH(QVariant, cell);
    QFETCH(QString, refusal);
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    const QString file = home.path("bad.xls");
    XlsMaker::write(file, {{"名称", "数"}, {"水", 1}, {"茶", cell}});
    importFile(home, file, {"mingcheng", field});
    QCOMPARE(home.prompts.lastText(),
             "第3行：" + caption(qPrintable(field)) + refusal + "，没有导入任何数据");
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
}

// Texts as long as their fields hold are taken whole; a cell holding inf
// reads as such, so the preview shows it.
void TestGoodsImport::textsUpToTheirFields() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    const QString file = home.path("long.xls");
    const QString name(50, QChar(0x6C34)), model(50, 'M');
    XlsMaker::write(file, {{"名称", "型号", "数"}, {name, model, qInf()}, {"茶", "T", QVariant()}});
    Workbook::Sheet sheet;
    QString error;
    QVERIFY2(Workbook::readFirstSheet(file, &sheet, &error), qPrintable(error));
    QCOMPARE(sheet.rows[1], (QStringList{name, model, "inf"}));
    importFile(home, file, {"mingcheng", "xinghao"});
    QCOMPARE(home.prompts.lastText(), imported(2));
    QCOMPARE(dm->Scalar("select count(*) from sp where mingcheng = ? and xinghao = ?", {name, model}).toInt(),
             1);
}

void TestGoodsImport::pricesByFormulas_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QStringList>>("goods");
    QTest::addColumn<int>("passedOver");
    QTest::newRow("prices by formulas")
        << "goods-formulas.xls" << QList<QStringList>{{"可乐", "10", "3.33"}} << 0;
    // Rows past the goods hold nothing to import, whatever the margins show.
    QTest::newRow("margins copied down past the goods, not imported")
        << "goods-margins.xls" << QList<QStringList>{{"可乐", "3", "2"}, {"雪碧", "4", "3"}} << 2;
}

// Workbooks saved by a spreadsheet program (tests/data/workbooks/make.py):
// prices worked out by formulas are their results.
void TestGoodsImport::pricesByFormulas() {
    QFETCH(QString, file);
    QFETCH(QList<QStringList>, goods);
    QFETCH(int, passedOver);
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    importFile(home, SHOP_TEST_DATA_DIR "/workbooks/" + file, {"mingcheng", "lsjia", "jinjia"});
    QCOMPARE(home.prompts.lastText(), imported(int(goods.size()), passedOver));
    QCOMPARE(queryRows("select mingcheng, lsjia, jinjia from sp order by id"), goods);
}

void TestGoodsImport::refusesSavedWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");    // of the sheet, mapped to the field; the name is in the first
    QTest::addColumn<int>("row");       // the sheet row refused, counted from 1 as the message does
    QTest::addColumn<QString>("shown"); // the cell in the preview
    QTest::addColumn<QString>("wrong");
    QTest::newRow("purchase price #NUM!") << "goods-error.xls"
                                          << "jinjia" << 2 << 3 << "#NUM!"
                                          << "是错误值#NUM!";
    QTest::newRow("description of 20,000 characters")
        << "long-texts.xls"
        << "miaoshu" << 1 << 2 << QString("商品说明ABC123").repeated(2000).left(20000) << "不能超过200个字符";
}

// A cell holding an error, or a text longer than its field, stops the import
// at its row, naming the field; the preview shows the cell as the sheet does.
void TestGoodsImport::refusesSavedWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, shown);
    QFETCH(QString, wrong);
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    QStringList fields = {"mingcheng", "", ""};
    fields[column] = field;
    importFile(home, SHOP_TEST_DATA_DIR "/workbooks/" + file, fields, [&](QDialog* d) {
        QCOMPARE(child<QTableWidget>(d, "Preview")->item(row - 2, column)->text(), shown); // no title row
    });
    QCOMPARE(home.prompts.lastText(),
             QString("第%1行：").arg(row) + caption(qPrintable(field)) + wrong + "，没有导入任何数据");
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
}

// A goods sheet saved by a spreadsheet program (tests/data/workbooks/make.py):
// two goods whose prices are worked out under the format 0.00 (零售价 =10/3,
// 进价 =100/7), the wholesale price's formula copied down two rows below
// them, where it gives an empty text. Two goods are imported, their prices at
// four decimals; the rows below are passed over, not refused.
void TestGoodsImport::filledDownFormulas() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    importFile(home, SHOP_TEST_DATA_DIR "/workbooks/goods-filled-down.xls",
               {"mingcheng", "tiaoxingma", "lsjia", "jinjia", "pfjia"}, [](QDialog* d) {
                   QCOMPARE(child<QTableWidget>(d, "Preview")->item(0, 2)->text(),
                            QString("3.33333333333333"));
               });
    QCOMPARE(home.prompts.lastText(), imported(2, 2));
    QCOMPARE(queryRows("select mingcheng, tiaoxingma, lsjia, jinjia, pfjia, avgprice from sp order by id"),
             (QList<QStringList>{{"可乐", "6901234567890", "3.3333", "14.2857", "2.6667", "14.2857"},
                                 {"雪碧", "6901234567891", "8.3333", "2.8571", "6.6667", "2.8571"}}));
}

// A price formula saved without its result (by a program that stores none)
// on a goods' row stops the import, naming the row and the price; the same
// on a row holding no goods is passed over.
void TestGoodsImport::formulaWithoutResult() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    using namespace XlsMaker;
    // A formula cell whose result is a text to follow in a STRING record,
    // which the program did not write.
    const auto noResult = [](int row, int column) {
        return Record{
            0x0006,
            Bytes().u16(row).u16(column).u16(15).u8(0).u8(0).u16(0).u16(0).u16(0xFFFF).u16(0).u32(0).u16(0)};
    };
    const auto text = [](int row, int column, const QString& s) {
        return Record{0x0204, Bytes().u16(row).u16(column).u16(15).string(s, true)};
    };
    const QString file = home.path("noresult.xls");
    writeRecords(file, {},
                 {text(0, 0, "名称"), text(0, 1, "零售价"), text(1, 0, "可乐"),
                  Record{0x0203, Bytes().u16(1).u16(1).u16(15).f64(3)}, noResult(2, 1), text(3, 0, "雪碧"),
                  noResult(3, 1)});
    importFile(home, file, {"mingcheng", "lsjia"});
    QCOMPARE(home.prompts.lastText(),
             "第4行：" + caption("lsjia") + "没有计算结果，请在表格程序中重新计算并保存，没有导入任何数据");
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
}

// A long sheet: the preview shows its first 300 rows (the first holds the
// titles) and says so; every goods is imported.
void TestGoodsImport::longSheetPreview() {
    TestHome home;
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '饮料', 1)");
    QList<QVariantList> rows = {{"名称", "零售价"}};
    for (int i = 1; i <= 600; ++i)
        rows << QVariantList{QString("商品%1").arg(i), i / 7.0};
    const QString file = home.path("long.xls");
    XlsMaker::write(file, rows);
    importFile(home, file, {"mingcheng", "lsjia"}, [](QDialog* d) {
        auto* preview = child<QTableWidget>(d, "Preview");
        QCOMPARE(preview->rowCount(), 299);
        QCOMPARE(preview->item(298, 0)->text(), QString("商品299"));
        auto* note = child<QLabel>(d, "PreviewNote");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QString("工作表共601行，这里只显示前300行"));
    });
    QCOMPARE(home.prompts.lastText(), imported(600));
    QCOMPARE(queryRows("select mingcheng, lsjia from sp where mingcheng = '商品600'"),
             (QList<QStringList>{{"商品600", "85.7143"}}));
}

QTEST_MAIN(TestGoodsImport)
#include "tst_goodsimport.moc"
