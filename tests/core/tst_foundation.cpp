// Start-up, settings store, money, the shared SQL helpers and the cash drawer.

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/data/programfolder.h"
#include "core/data/quantity.h"
#include "core/data/recordedit.h"
#include "core/data/shownfigure.h"
#include "core/platform/app.h"
#include "core/platform/printerport.h"
#include "core/ui/fill.h"
#include "core/ui/numberkeys.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "fakespooler.h"
#include "pseudodevice.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QtTest runs each private slot in the order declared; a slot ending in _data fills a table of
// rows, and the slot of the same name reads them with QFETCH, running once per row.
class TestFoundation : public QObject {
    Q_OBJECT
  private slots:
    void startWithoutIniShowsOneMessageAndEnds();
    void startWithoutDatabaseNamesTheFile();
    void startReadsCardKinds();
    void newFolderKeepsExistingDatabase();

    void iniFileRoundTrip();
    void iniFileReadsGbk();
    void iniFileWriteKeepsAnotherWritersKey();

    void currencyText_data();
    void currencyText();
    void currencyBeyondItsRange();
    void lineAmountToTheFen_data();
    void lineAmountToTheFen();
    void noneIsNotZero();
    void quantityAtFourDecimals_data();
    void quantityAtFourDecimals();
    void figuresAsShown_data();
    void figuresAsShown();
    void figuresAsShownNearHalves();
    void typedFigures_data();
    void typedFigures();
    void numberRule_data();
    void numberRule();
    void cellNumberAtDecimals_data();
    void cellNumberAtDecimals();
    void moneyToChinese_data();
    void moneyToChinese();

    void cashDrawerWritesCommand();
    void cashDrawerRefusesPlainFile();
    void cashDrawerReportsErrors();
    void cashDrawerOnDeviceWithoutRights();
    void cashDrawerOnDeviceThatTakesNothing();
    void cashDrawerNeverCreatesDevice_data();
    void cashDrawerNeverCreatesDevice();
    void cashDrawerWritesToExistingDevice();
    void cashDrawerToQueue_data();
    void cashDrawerToQueue();
    void stoppedQueueInWords_data();
    void stoppedQueueInWords();
    void portNames();
    void devicesPresent();

    void avgPrice();
    void namesByCode_data();
    void namesByCode();
    void deleteGuards();
    void warehouseComboLeavesOutGiftWarehouse();
    void quickFilter();
    void decimalKeys();
    void transactionRollsBackUnlessCommitted();
    void recordValuesCompare_data();
    void recordValuesCompare();
    void windowProtocolClearsVariable();
};

void TestFoundation::startWithoutIniShowsOneMessageAndEnds() {
    TestHome home(false);
    QFile::remove(home.path("data/sys.ini"));
    // The code starts at -1 so the compare proves start() wrote 0 rather than leaving the variable
    // as it was.
    int code = -1;
    QVERIFY(!home.start(&code));
    QCOMPARE(code, 0);
    QCOMPARE(home.prompts.texts(), QStringList{"缺少本系统的Ini文件，项目不能启动"});
    // The databases were opened first.
    QVERIFY(dm->ADOConnection1().isOpen());
}

// A missing database and one that is only 4096 bytes of junk both end start-up with code 1 and a
// prompt naming pos.mdb.
void TestFoundation::startWithoutDatabaseNamesTheFile() {
    TestHome home(false);
    QFile::remove(home.path("pos.mdb"));
    int code = 0;
    QVERIFY(!home.start(&code));
    QCOMPARE(code, 1);
    QCOMPARE(home.prompts.shown.size(), 1);
    QVERIFY(home.prompts.lastText().contains("pos.mdb"));

    QFile junk(home.path("pos.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // The prompts are cleared so lastText comes from the second start alone.
    home.prompts.clear();
    QVERIFY(!home.start(&code));
    QCOMPARE(code, 1);
    QVERIFY(home.prompts.lastText().contains("pos.mdb"));
}

void TestFoundation::startReadsCardKinds() {
    TestHome home(false);
    IniFile ini(home.path("data/sys.ini"));
    // kind2 is written before start(), so start-up reads it from the settings file; kind1 and
    // kind3 keep what the test home has.
    ini.writeString("threecardkind", "kind2", "次卡");
    QVERIFY(home.start());
    QCOMPARE(CardKind1, QString("折扣卡"));
    QCOMPARE(CardKind2, QString("次卡"));
    QCOMPARE(CardKind3, QString("无卡客户"));
    // Right after start-up, before any login, the station number and login id are both 0.
    QCOMPARE(StationNo, 0);
    QCOMPARE(dm->LoginId, 0);
    // DatabasePath is txl.mdb inside the home folder.
    QCOMPARE(dm->DatabasePath, home.path("txl.mdb"));
}

// ProgramFolder::make run over a home that already holds a database leaves it in place: the
// warehouse row inserted before stop() is still counted once the program is started again.
void TestFoundation::newFolderKeepsExistingDatabase() {
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values (?, ?)", {"CK1", "总仓"});
    home.stop();
    QString error;
    QVERIFY2(ProgramFolder::make(SHOP_DIST_DIR, home.dir(), &error), qPrintable(error));
    QVERIFY(home.start());
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 1);
}

// The file holds a comment, a line that is no key, a blank line and two sections; reads and writes
// below match section and key names in any letter case.
void TestFoundation::iniFileRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; kept comment\n[Alpha]\nName=x\nunknown line\n\n[Beta]\nk=1\n");
    f.close();

    IniFile ini(path);
    QCOMPARE(ini.readString("alpha", "NAME"), QString("x"));
    // A value with commas is stored and read back whole, not split into a list.
    QVERIFY(ini.writeString("ALPHA", "name", "a,b,c"));
    QVERIFY(ini.writeString("Alpha", "新键", "值"));
    // Gamma does not exist yet, so this write adds the section; true is stored as the text "1".
    QVERIFY(ini.writeBool("Gamma", "on", true));

    // Every write reached the file: a second reader sees it.
    IniFile other(path);
    QCOMPARE(other.readString("alpha", "name"), QString("a,b,c"));
    QCOMPARE(other.readString("alpha", "新键"), QString("值"));
    QCOMPARE(other.readString("gamma", "on"), QString("1"));
    QVERIFY(other.readBool("gamma", "on"));
    // readInteger gives the stored 1, and the default 7 only for a key that is missing.
    QCOMPARE(other.readInteger("beta", "k", 7), 1);
    QCOMPARE(other.readInteger("beta", "missing", 7), 7);
    // readSection lists keys in file order with the case the file has: "Name" as the file spelt
    // it, though it was written as "name".
    QCOMPARE(other.readSection("alpha"), (QStringList{"Name", "新键"}));

    // The raw text shows the comment and the unknown line survived, and the new key went inside
    // [Alpha], ahead of [Beta], not into a new section at the end.
    QFile g(path);
    QVERIFY(g.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(g.readAll());
    QVERIFY(text.startsWith("; kept comment"));
    QVERIFY(text.contains("unknown line"));
    QVERIFY(text.indexOf("[Alpha]") < text.indexOf("[Beta]"));
    QVERIFY(text.indexOf("新键") < text.indexOf("[Beta]"));

    // "true", "1" and "-1" read as true even with the default false; "false" and "0" read as false
    // even with the default true, so the default never decides these texts.
    for (const char* v : {"true", "1", "-1"}) {
        ini.writeString("b", "v", v);
        QVERIFY(ini.readBool("b", "v", false));
    }
    for (const char* v : {"false", "0"}) {
        ini.writeString("b", "v", v);
        QVERIFY(!ini.readBool("b", "v", true));
    }
    // After deleteKey the key no longer exists for valueExists.
    QVERIFY(ini.deleteKey("b", "v"));
    QVERIFY(!ini.valueExists("b", "v"));
}

// Another program writes the file between this one's read and its write, in
// the same tick and to the same size: its key survives this one's write.
void TestFoundation::iniFileWriteKeepsAnotherWritersKey() {
    // Two IniFile objects on one path act as two programs: here writes jfdj=1 and khjf=sp, then
    // there changes jfdj to 0.
    QTemporaryDir dir;
    const QString path = dir.filePath("sys.ini");
    IniFile here(path), there(path);
    QVERIFY(here.writeString("xtbl", "jfdj", "1") && here.writeString("xtbl", "khjf", "sp"));
    QCOMPARE(here.readString("xtbl", "jfdj"), QString("1"));
    const QDateTime tick = QFileInfo(path).lastModified();
    QVERIFY(there.writeString("xtbl", "jfdj", "0"));
    // Setting the modification time back to tick makes the file's time the one here last saw, and
    // "0" has the length of "1", so the size matches too; neither shows the other writer's change,
    // yet jfdj=0 must survive here's write of khjf.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadWrite) &&
            written.setFileTime(tick, QFileDevice::FileModificationTime));
    written.close();
    QVERIFY(here.writeString("xtbl", "khjf", "ze"));
    // A fresh reader sees only what is in the file, not what either object holds.
    const IniFile fresh(path);
    QCOMPARE(fresh.readString("xtbl", "jfdj"), QString("0"));
    QCOMPARE(fresh.readString("xtbl", "khjf"), QString("ze"));
}

void TestFoundation::iniFileReadsGbk() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    // The file is written in GBK with CRLF line ends; readString must give back the same Chinese
    // characters.
    QStringEncoder gbk("GBK");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(gbk(QString("[threecardkind]\r\nkind1=储值卡\r\n")));
    f.close();
    IniFile ini(path);
    QCOMPARE(ini.readString("threecardkind", "kind1"), QString("储值卡"));
    // After a write adds kind2, a new reader still gets kind1 unchanged, so writing keeps the
    // existing GBK text readable.
    ini.writeString("threecardkind", "kind2", "计次卡");
    QCOMPARE(IniFile(path).readString("threecardkind", "kind1"), QString("储值卡"));
}

// Columns: the text typed, its value at two places, and whether parse accepts it. "2.675" goes to
// 2.68 because it is read as decimal digits; "-0.005" goes to -0.01, half away from zero; "0.1234"
// shows as 0.12.
void TestFoundation::currencyText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("two");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "12.5"
                           << "12.50" << true;
    QTest::newRow("half up") << "2.675"
                             << "2.68" << true;
    QTest::newRow("negative half") << "-0.005"
                                   << "-0.01" << true;
    QTest::newRow("four places") << "0.1234"
                                 << "0.12" << true;
    QTest::newRow("blanks") << "  7 "
                            << "7.00" << true;
    QTest::newRow("empty") << ""
                           << "0.00" << false;
    QTest::newRow("text") << "abc"
                          << "0.00" << false;
    // What money cannot hold is refused, never wrapped into another amount.
    QTest::newRow("largest") << "9999999999999.99"
                             << "9999999999999.99" << true;
    // Thirteen whole digits fit with or without a minus; sixteen digits, twenty digits and "inf"
    // are refused and read as 0.00.
    QTest::newRow("largest negative") << "-9999999999999"
                                      << "-9999999999999.00" << true;
    QTest::newRow("a thousand million million") << "1000000000000000"
                                                << "0.00" << false;
    QTest::newRow("twenty digits") << "99999999999999999999"
                                   << "0.00" << false;
    QTest::newRow("infinite") << "inf"
                              << "0.00" << false;
}

void TestFoundation::currencyText() {
    QFETCH(QString, typed);
    QFETCH(QString, two);
    QFETCH(bool, ok);
    // good starts as the opposite of the expected flag, so the compare only passes if parse itself
    // set it.
    bool good = !ok;
    QCOMPARE(Currency::parse(typed, &good).toString(2), two);
    QCOMPARE(good, ok);
    // 0.1 + 0.2 is exact in fixed point.
    QCOMPARE((Currency::parse("0.1") + Currency::parse("0.2")), Currency::parse("0.3"));
    // 19.99 times 3.0 gives exactly 59.97, shown at four places as 59.9700 with no binary residue.
    QCOMPARE((Currency::parse("19.99") * 3.0).toString(4), QString("59.9700"));
}

// The amount is price × quantity × discount rounded to the fen: 3.33 × 1 × 0.95 = 3.1635 → 3.16;
// 29.5512 × 3 = 88.6536 → 88.65; 12.5 × 3 × 0.9 = 33.75; 13.585 × 5 = 67.925 → 67.93.
void TestFoundation::lineAmountToTheFen_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("amount");
    QTest::newRow("3.1635 down") << "3.33" << 1.0 << 0.95 << "3.1600";
    QTest::newRow("half up") << "2.675" << 1.0 << 1.0 << "2.6800";
    // 0.05 × 0.1 = 0.005 is exactly half a fen and goes up to 0.01; the return line's -0.005 goes
    // to -0.01.
    QTest::newRow("half of a fen") << "0.05" << 1.0 << 0.1 << "0.0100";
    QTest::newRow("return line, half away from zero") << "0.05" << -1.0 << 0.1 << "-0.0100";
    QTest::newRow("four-decimal price") << "29.5512" << 3.0 << 1.0 << "88.6500";
    QTest::newRow("whole") << "12.5" << 3.0 << 0.9 << "33.7500";
    QTest::newRow("67.925") << "13.585" << 5.0 << 1.0 << "67.9300";
}

// A line's amount is money the customer pays: whole fen, however many
// decimals the unit price keeps.
void TestFoundation::lineAmountToTheFen() {
    QFETCH(QString, price);
    QFETCH(double, quantity);
    QFETCH(double, discount);
    QFETCH(QString, amount);
    // toString(4) shows four places, so an amount carrying more than whole fen would show in the
    // compare.
    QCOMPARE(lineAmount(Currency::parse(price), quantity, discount).toString(4), amount);
}

// An amount that may be missing (an average cost): Null is none, not 0, and back.
void TestFoundation::noneIsNotZero() {
    // A database Null becomes nullopt while 0.0 becomes a zero Currency; writing back, nullopt
    // gives a Null QVariant and 1.5 gives 1.5.
    QCOMPARE(Currency::fromDbOrNull(QVariant()), std::nullopt);
    QCOMPARE(Currency::fromDbOrNull(QVariant(0.0)), std::optional<Currency>(Currency()));
    QVERIFY(Currency::toDbOrNull(std::nullopt).isNull());
    QCOMPARE(Currency::toDbOrNull(Currency::parse("1.5")).toDouble(), 1.5);
}

// stored is the double as the database holds it, text its four-decimal form, twoPlaces what
// fixedText gives at two places.
void TestFoundation::quantityAtFourDecimals_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("twoPlaces"); // as a list column of money shows it
    // 0.7 + 0.1 as doubles is slightly under 0.8, and 0.7 - 0.4 slightly under 0.3; read at four
    // decimals the residue is gone.
    QTest::newRow("0.7 + 0.1 summed as binary fractions") << 0.7 + 0.1 << "0.8"
                                                          << "0.80";
    QTest::newRow("0.7 - 0.4 summed as binary fractions") << 0.7 - 0.4 << "0.3"
                                                          << "0.30";
    QTest::newRow("whole") << 3.0 << "3"
                           << "3.00";
    QTest::newRow("negative") << -1.25 << "-1.25"
                              << "-1.25";
    // -0.00005 rounds away from zero to -0.0001 at four places, yet at two places it shows 0.00
    // with no minus.
    QTest::newRow("half a ten-thousandth away from zero") << -0.00005 << "-0.0001"
                                                          << "0.00";
    // 500.005 keeps its three decimals as a quantity and goes up to 500.01 at two places.
    QTest::newRow("half a fen from before") << 500.005 << "500.005"
                                            << "500.01";
    // 2.675 and 0.57 lie just below their decimals as doubles, yet 2.675 still shows 2.68 at two
    // places.
    QTest::newRow("2.675, under it as a binary fraction") << 2.675 << "2.675"
                                                          << "2.68";
    QTest::newRow("0.57, under it as a binary fraction") << 0.57 << "0.57"
                                                         << "0.57";
    // Thirteen whole digits leave a double two decimals: no residue shown beyond them.
    QTest::newRow("the largest amount in fen") << 9999999999999.99 << "9999999999999.99"
                                               << "9999999999999.99";
    QTest::newRow("twelve whole digits") << 123456789012.34 << "123456789012.34"
                                         << "123456789012.34";
}

// Points and quantities are read at their four decimals, and shown so; a
// figure with a fixed number of places rounds as money does.
void TestFoundation::quantityAtFourDecimals() {
    QFETCH(double, stored);
    QFETCH(QString, text);
    QFETCH(QString, twoPlaces);
    const Quantity q = Quantity::fromDb(stored);
    QCOMPARE(q.toString(), text);
    // fromDouble and fromDb give the same value, and parsing the shown text gives it back, so
    // value and text round-trip.
    QCOMPARE(Quantity::fromDouble(stored), q);
    QCOMPARE(Quantity::tryParse(text), std::optional(q));
    QVERIFY(q.toDb().toDouble() == text.toDouble()); // written without the residue
    QCOMPARE(fixedText(stored, 2), twoPlaces);
    // Sums compare exactly: 0.1 + 0.2 is not more than 0.3.
    QVERIFY(!(Quantity::fromDouble(0.1) + Quantity::fromDouble(0.2) > Quantity::fromDouble(0.3)));
}

// 10 - 3.1635 × 1.5 is 5.25475 in decimals but a little under it as a double; at four places it
// still shows 5.2548, and its negative -5.2548.
void TestFoundation::figuresAsShown_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("5.25475, under it as a binary fraction") << 10 - 3.1635 * 1.5 << 4 << "5.2548";
    QTest::newRow("the same returned") << -(10 - 3.1635 * 1.5) << 4 << "-5.2548";
    QTest::newRow("the same at two places") << 10 - 3.1635 * 1.5 << 2 << "5.25";
    QTest::newRow("2.675 at two places") << 2.675 << 2 << "2.68";
    // 0.00495 at two places is 0.00: rounded once at two places, it does not first become 0.0050
    // at four and then 0.01; 1.00495 likewise stays 1.00.
    QTest::newRow("rounded once, not at four places first") << 0.00495 << 2 << "0.00";
    QTest::newRow("1.00495 at two places") << 1.00495 << 2 << "1.00";
    QTest::newRow("half a unit at none") << 2.5 << 0 << "3";
    // A decimals of -1 means no places are set; the figure is then shown at four, so 0.12345
    // becomes 0.1235.
    QTest::newRow("four places when none are set") << 0.12345 << -1 << "0.1235";
    // With nine whole digits the half at the fifth decimal still rounds up: 123456789.00005 →
    // 123456789.0001.
    QTest::newRow("large") << 123456789.00005 << 4 << "123456789.0001";
}

// A figure is shown, and summed, rounded once at its places, half away from
// zero from its 15-significant-digit form; the database's sums (shown_units)
// take each row's figure the same way.
void TestFoundation::figuresAsShown() {
    QFETCH(double, stored);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    TestHome home;
    // A decimals of -1 is compared at four places.
    const int places = decimals < 0 ? 4 : decimals;
    QCOMPARE(shownFigure(stored, decimals).toString(places), shown);
    QCOMPARE(shownFigure(QVariant(stored), decimals).toString(places), shown);
    // fixedText takes only a set number of places, so it is checked only when decimals is 0 or
    // more.
    if (decimals >= 0) QCOMPARE(fixedText(stored, decimals), shown);
    // shown_units is run by the database; its result is read as raw Currency units,
    // ten-thousandths, and qRound64 makes it a whole count first: 5.25475 at four places gives
    // 52548 units, shown 5.2548.
    const QVariant units = dm->Scalar("select shown_units(?, ?)", {stored, decimals});
    QCOMPARE(Currency::fromRaw(qRound64(units.toDouble())).toString(places), shown);
    // A Null figure gives Null from shown_units, not 0.
    QVERIFY(dm->Scalar("select shown_units(null, 2)").isNull());
}

// Near every half, the quick rounding agrees with the decimal text's.
void TestFoundation::figuresAsShownNearHalves() {
    // byText rounds from decimal text: it prints the magnitude with 15 significant digits (at
    // least 5 places), pads the fraction with zeros, keeps decimals digits, adds one unit when the
    // next digit is 5 or more, and scales the result to four places.
    const auto byText = [](double v, int decimals) {
        // The decimal text money is read by (15 significant digits, at most
        // 14 places), rounded half away from zero at `decimals`.
        const double a = std::fabs(v);
        // whole counts the digits before the point, counting values under 1 as one digit, so 15 -
        // whole places keep 15 significant digits.
        const int whole = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
        const QString text = QString::number(a, 'f', std::max(5, 15 - whole));
        const qsizetype point = text.indexOf('.');
        const QString fraction = text.mid(point + 1) + QString(6, '0');
        // For 5.25475 at 4: text "5.25475000000000", units "5" + "2547" = 52547, the next digit
        // '5' makes 52548, so 5.2548. At 2: "525", next digit '4', 525 × 100 = 52500, so 5.25.
        qint64 units = (text.left(point) + fraction.left(decimals)).toLongLong();
        if (fraction.at(decimals) >= QChar('5')) ++units;
        for (int i = decimals; i < 4; ++i)
            units *= 10;
        // The sign is put back only after the magnitude is rounded, which sends halves away from
        // zero.
        return Currency::fromRaw(v < 0 ? -units : units);
    };
    // A fixed seed and a linear congruential step give the same values on every run, so any
    // failure repeats.
    quint32 seed = 60;
    int checked = 0;
    for (int decimals = 0; decimals <= 4; ++decimals)
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double step = std::pow(10.0, -decimals);
            // A half beyond the places, as a difference of figures gives it, and its neighbours.
            const double half = (double(seed % 10000000) + 0.5) * step / (i % 3 ? 1 : 1000);
            // The last value, 10 - x × 1.5 with x under 10, is a difference shaped like the
            // 5.25475 row.
            for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), -half,
                             10 - (seed % 100000) / 10000.0 * 1.5})
                if (std::fabs(v) >= 1e-3) {
                    QVERIFY2(shownFigure(v, decimals) == byText(v, decimals),
                             qPrintable(QString("%1 at %2: %3, not %4")
                                            .arg(QString::number(v, 'g', 17))
                                            .arg(decimals)
                                            .arg(shownFigure(v, decimals).toString(4),
                                                 byText(v, decimals).toString(4))));
                    ++checked;
                }
        }
    // 5 place counts × 4000 × up to 5 values is at most 100000 checks; requiring more than 50000
    // keeps the size filter from quietly emptying the sweep.
    QVERIFY(checked > 50000);
}

void TestFoundation::currencyBeyondItsRange() {
    const Currency largest = Currency::fromRaw(Currency::MaxRaw);
    QVERIFY(largest.fits());
    // The largest amount times a quantity of 2 does not fit.
    QVERIFY(!lineAmount(largest, 2, 1).fits());
    // "1e15" is refused by tryParse.
    QVERIFY(!Currency::tryParse("1e15"));
    // Sums and products that grow beyond it stay beyond, whatever comes after.
    QVERIFY(!(largest + Currency::fromInt(1)).fits());
    // largest × 3 - largest × 2 would equal largest again in value, but the overflow of the first
    // sums is kept.
    QVERIFY(!(largest + largest + largest - largest - largest).fits());
    QVERIFY(!(-largest - Currency::fromInt(1)).fits());
    // 1000000 × 1e9 is 1e15, past the limit; a NaN does not fit either.
    QVERIFY(!(Currency::fromInt(1000000) * 1e9).fits());
    QVERIFY(!Currency::fromDouble(std::nan("")).fits());
    // checkedFromDouble gives no value for 1e300, and for 12.5 the same value as parsing "12.5".
    QVERIFY(!Currency::checkedFromDouble(1e300));
    QCOMPARE(*Currency::checkedFromDouble(12.5), Currency::parse("12.5"));
    // A sum checked where it is made is refused naming it, never capped.
    QCOMPARE(largest.checked("卡内余额"), largest);
    QString told;
    // When it does not fit, checked throws RecordEdit::Refused whose message joins the given name
    // to the amount limit, 9999999999999.9999.
    try {
        (largest + Currency::fromInt(1)).checked("卡内余额");
    } catch (const RecordEdit::Refused& refused) {
        told = refused.message();
    }
    QCOMPARE(told, QString("卡内余额将超过金额的上限9999999999999.9999"));
    // Quantity shares the raw limit, and its refusal names the quantity limit instead.
    try {
        (Quantity::fromRaw(Currency::MaxRaw) + Quantity::fromInt(1)).checked("剩余积分");
    } catch (const RecordEdit::Refused& refused) {
        told = refused.message();
    }
    QCOMPARE(told, QString("剩余积分将超过数量的上限9999999999999.9999"));
}

// Rows: blank text with a default gives 7 and with none is refused; negatives, letters, sixteen
// digits and five decimals are refused as both amount and number, even with a default.
void TestFoundation::typedFigures_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withDefault"); // an empty field counts as 7
    QTest::addColumn<QString>("amount");   // as an amount; empty: refused
    QTest::addColumn<QString>("number");   // as a quantity or factor; empty: refused
    QTest::newRow("number") << "12.5" << false << "12.5"
                            << "12.5";
    QTest::newRow("zero") << "0" << false << "0"
                          << "0";
    QTest::newRow("empty, default") << " " << true << "7"
                                    << "7";
    QTest::newRow("empty, no default") << "" << false << ""
                                       << "";
    QTest::newRow("negative") << "-500" << true << ""
                              << "";
    QTest::newRow("pasted letters") << "abc" << true << ""
                                    << "";
    QTest::newRow("beyond money") << "1000000000000000" << true << ""
                                  << "";
    QTest::newRow("four decimals") << "0.1234" << false << "0.1234"
                                   << "0.1234";
    QTest::newRow("five decimals") << "0.00001" << true << ""
                                   << "";
    // NaN, infinity, an exponent, a grouping comma, full-width digits, a plus sign, two points and
    // hex are each refused even with a default.
    for (const char* t : {"nan", "inf", "1e3", "1,000", "１２", "+5", "1.2.3", "0x10"})
        QTest::newRow(t) << t << true << ""
                         << "";
}

void TestFoundation::numberRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<bool>("beginning"); // typing may still make a number of it
    QTest::addColumn<QString>("value");  // the number it is; empty: none
    QTest::addColumn<bool>("beyond");    // a number but for a digit more than the field holds
    QTest::newRow("empty") << "" << 2 << false << true << "" << false;
    // A lone minus is a beginning when the field takes negatives but has no value yet.
    QTest::newRow("a minus alone") << "-" << 2 << true << true << "" << false;
    // "-5" in a field without a minus is neither a beginning nor beyond, and has no value.
    QTest::newRow("a minus not taken") << "-5" << 2 << false << false << "" << false;
    QTest::newRow("a negative") << "-5" << 4 << true << true << "-5.0000" << false;
    // "12." and ".5" are beginnings with the values 12 and 0.5.
    QTest::newRow("a point at the end") << "12." << 2 << false << true << "12.0000" << false;
    QTest::newRow("a point first") << ".5" << 2 << false << true << "0.5000" << false;
    QTest::newRow("two decimals") << "1.23" << 2 << false << true << "1.2300" << false;
    // "1.234" at two decimals is one digit too many: not a beginning, no value, and beyondField
    // reports it.
    QTest::newRow("three decimals, two taken") << "1.234" << 2 << false << false << "" << true;
    QTest::newRow("four decimals") << "1.2345" << 4 << false << true << "1.2345" << false;
    // Thirteen whole digits and four decimals is the largest; fourteen whole digits is beyond.
    QTest::newRow("the largest") << "9999999999999.9999" << 4 << false << true << "9999999999999.9999"
                                 << false;
    QTest::newRow("one more digit") << "10000000000000" << 4 << false << false << "" << true;
    // Leading zeros do not count as whole digits: seventeen characters still give 12.
    QTest::newRow("leading zeros") << "00000000000000012" << 4 << false << true << "12.0000" << false;
    // A blank inside, an exponent and full-width digits are neither a beginning nor beyond, and
    // have no value.
    QTest::newRow("blank inside") << "1 2" << 4 << false << false << "" << false;
    QTest::newRow("exponent") << "1e3" << 4 << true << false << "" << false;
    QTest::newRow("full-width digits") << "１２" << 4 << true << false << "" << false;
}

void TestFoundation::numberRule() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, negative);
    QFETCH(bool, beginning);
    QFETCH(QString, value);
    QFETCH(bool, beyond);
    // NumberRule holds the field's decimals and whether it takes a minus; the same rule feeds all
    // three checks.
    const NumberRule rule{decimals, negative};
    QCOMPARE(numberBeginning(text, rule), beginning);
    // A non-empty result of beyondField marks the text as beyond.
    QCOMPARE(!beyondField(text, rule).isEmpty(), beyond);
    const std::optional<Currency> v = typedValue(text, rule);
    QCOMPARE(v ? v->toString(4) : QString(), value);
}

// A workbook's number, as the sheet shows it to 15 significant digits, is
// rounded to the field's decimals once, half away from zero, from its digits.
void TestFoundation::cellNumberAtDecimals_data() {
    // 3.33333333333333 at 2 gives 3.33 and 0.666666666666667 at 4 gives 0.6667; 2.00495 at 2 gives
    // 2.00, not 2.01 by way of 2.0050; -1.005 gives -1.01; 2.5 at 0 gives 3.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("value"); // empty: none
    QTest::newRow("10/3 to the fen") << "3.33333333333333" << 2 << false << "3.3300";
    QTest::newRow("100/7 to four decimals") << "14.2857142857143" << 4 << false << "14.2857";
    QTest::newRow("2/3 to four decimals") << "0.666666666666667" << 4 << false << "0.6667";
    QTest::newRow("half a fen up") << "2.675" << 2 << false << "2.6800";
    QTest::newRow("once, not through four decimals") << "2.00495" << 2 << false << "2.0000";
    QTest::newRow("half away from zero below it") << "-1.005" << 2 << true << "-1.0100";
    QTest::newRow("whole units") << "2.5" << 0 << false << "3.0000";
    QTest::newRow("very small") << "0.0000000333333333333333" << 4 << false << "0.0000";
    // "-3" without negatives, 21 digits, "inf" and "1e3" give no value.
    QTest::newRow("a minus not taken") << "-3" << 2 << false << "";
    QTest::newRow("beyond money") << "100000000000000000000" << 2 << false << "";
    QTest::newRow("the largest") << "9999999999999.99" << 2 << false << "9999999999999.9900";
    QTest::newRow("infinity") << "inf" << 2 << false << "";
    QTest::newRow("exponent") << "1e3" << 2 << false << "";
}

void TestFoundation::cellNumberAtDecimals() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, negative);
    QFETCH(QString, value);
    const std::optional<Currency> v = roundedValue(text, NumberRule{decimals, negative});
    QCOMPARE(v ? v->toString(4) : QString(), value);
}

void TestFoundation::typedFigures() {
    QFETCH(QString, typed);
    QFETCH(bool, withDefault);
    QFETCH(QString, amount);
    QFETCH(QString, number);
    // The default is 7 as a Currency for typedAmount and 7.0 for typedNumber; the expected amount
    // is parsed so both sides compare at four places.
    const std::optional<Currency> a =
        typedAmount(typed, withDefault ? std::optional(Currency::fromInt(7)) : std::nullopt);
    QCOMPARE(a ? a->toString(4) : QString(),
             amount.isEmpty() ? QString() : Currency::parse(amount).toString(4));
    const std::optional<double> n = typedNumber(typed, withDefault ? std::optional(7.0) : std::nullopt);
    // floatText writes the returned double as text for the compare with the row's number.
    QCOMPARE(n ? floatText(*n) : QString(), number);
}

// Every place down to 分 is written, a zero digit as 零 rather than skipped: 100 gives 壹佰零拾零元零角零分.
// Past 万 the places repeat, so 20003.07 gives 贰万零仟零佰零拾叁元零角柒分 and 1e12 puts 万 above 亿; a negative
// starts with 负.
void TestFoundation::moneyToChinese_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234.5") << 1234.5 << "壹仟贰佰叁拾肆元伍角零分";
    QTest::newRow("100") << 100.0 << "壹佰零拾零元零角零分";
    QTest::newRow("0") << 0.0 << "零元零角零分";
    QTest::newRow("-5") << -5.0 << "负伍元零角零分";
    QTest::newRow("20003.07") << 20003.07 << "贰万零仟零佰零拾叁元零角柒分";
    QTest::newRow("10000") << 10000.0 << "壹万零仟零佰零拾零元零角零分";
    QTest::newRow("13 digits") << 1000000000000.0
                               << "壹万零仟零佰零拾零亿零仟零佰零拾零万零仟零佰零拾零元零角零分";
}

void TestFoundation::moneyToChinese() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(Tdm::MoneyToChinese(amount), text);
}

// Port in the program's settings is set to a PseudoDevice path, whose received() gives the bytes
// written to it.
void TestFoundation::cashDrawerWritesCommand() {
    TestHome home;
    PseudoDevice drawer;
    QVERIFY(drawer.ok());
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", drawer.path());
    // Two pulses in a row each deliver the same five bytes, so a second opening works after the
    // first.
    for (int i = 0; i < 2; ++i) {
        QString error;
        QVERIFY2(dm->OpenCashDrawer(&error), qPrintable(error));
        QCOMPARE(drawer.received(), QByteArray("\x1B\x70\x00\x3C\xFF", 5));
    }
    // With this PrinterType the command becomes a different, one-byte one.
    dm->RzRegIniFile1.writeString("CashBoxSetting", "PrinterType", "STAR系列兼容");
    QVERIFY(dm->OpenCashDrawer());
    QCOMPARE(drawer.received(), QByteArray("\x07", 1));
}

// A plain file named as the drawer's port is no drawer: each pulse would
// overwrite it. It is refused, naming it, and left as it was.
void TestFoundation::cashDrawerRefusesPlainFile() {
    TestHome home;
    const PlainFile file(home.path("drawer.txt"));
    const QString port = file.path;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    QString error;
    // A plain file as the port is refused with the path in quotes, and untouched() confirms it was
    // not written.
    QVERIFY(!dm->OpenCashDrawer(&error));
    QCOMPARE(error, "\"" + port + "\"是普通文件，不是打印机设备");
    QVERIFY(file.untouched());
}

void TestFoundation::cashDrawerReportsErrors() {
    TestHome home;
    // A path in folders that do not exist is reported as not found, quoting the path.
    const QString port = home.path("no/such/folder/drawer");
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    QString error;
    QVERIFY(!dm->OpenCashDrawer(&error));
    QCOMPARE(error, "找不到打印机设备\"" + port + "\"");
}

// A device this user may not write is said to be so, naming it: a file
// without rights for a user, a read-only file of the system for root.
void TestFoundation::cashDrawerOnDeviceWithoutRights() {
    TestHome home;
    // For root, permission bits on its own file do not stop writing, so a read-only system file is
    // used; any other user gets a new file with every permission removed.
    QString port = "/sys/devices/system/cpu/online";
    if (::geteuid() != 0) {
        port = home.path("drawer");
        QFile f(port);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(f.setPermissions({}));
    }
    // A write-only, non-blocking open shows whether this machine gives EACCES here; if the port
    // opens or fails another way, the case cannot be made and the test is skipped.
    const int probe = ::open(QFile::encodeName(port).constData(), O_WRONLY | O_NONBLOCK);
    if (probe >= 0 || errno != EACCES) {
        if (probe >= 0) ::close(probe);
        QSKIP("this machine lets the device be written");
    }
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    QString error;
    QVERIFY(!dm->OpenCashDrawer(&error));
    QCOMPARE(error, "没有权限使用打印机设备\"" + port + "\"");
}

// A device that takes nothing (a printer that is jammed, a port without flow)
// holds the counter a few seconds, not until it takes the pulse: here a pipe
// whose reader reads nothing and that is full already.
void TestFoundation::cashDrawerOnDeviceThatTakesNothing() {
    TestHome home;
    const QString port = home.path("drawer");
    // mkfifo makes a named pipe, which is no plain file.
    QVERIFY(::mkfifo(QFile::encodeName(port).constData(), 0600) == 0);
    // The reader is opened first: a non-blocking write-only open of a pipe with no reader fails,
    // so the order is needed.
    const int reader = ::open(QFile::encodeName(port).constData(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(QFile::encodeName(port).constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(reader >= 0 && writer >= 0);
    const QByteArray block(4096, 'x');
    // Writes go on until the pipe's buffer is full and write fails, so the port then takes
    // nothing.
    while (::write(writer, block.constData(), size_t(block.size())) > 0) {
    }
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY(!dm->OpenCashDrawer(&error));
    // The call must give up within 8 seconds, with the error that the device named does not
    // respond.
    QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(error, "打印机设备\"" + port + "\"没有响应");
    ::close(writer);
    ::close(reader);
}

// LPTn maps to /dev/lp(n-1) and COMn to /dev/ttyS(n-1), in any case; the error adds the device
// path in full-width parentheses when it differs from the port.
void TestFoundation::cashDrawerNeverCreatesDevice_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("error");
    QTest::newRow("LPT1") << "LPT1"
                          << "/dev/lp0"
                          << "找不到打印机设备\"LPT1\"（/dev/lp0）";
    QTest::newRow("LPT9") << "LPT9"
                          << "/dev/lp8"
                          << "找不到打印机设备\"LPT9\"（/dev/lp8）";
    QTest::newRow("com64") << "com64"
                           << "/dev/ttyS63"
                           << "找不到打印机设备\"com64\"（/dev/ttyS63）";
    QTest::newRow("device path") << "/dev/shop-test-drawer"
                                 << "/dev/shop-test-drawer"
                                 << "找不到打印机设备\"/dev/shop-test-drawer\"";
}

// A PC without the port (even with the program run as root, who may create
// files in /dev) gets the error, in words naming the port, and no new file.
void TestFoundation::cashDrawerNeverCreatesDevice() {
    QFETCH(QString, port);
    QFETCH(QString, device);
    QFETCH(QString, error);
    // The row is skipped where the device exists, since the point is that it is missing.
    if (QFileInfo::exists(device)) QSKIP("this PC has the device");
    TestHome home;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    QString said;
    QVERIFY(!dm->OpenCashDrawer(&said));
    QCOMPARE(said, error);
    // After the failure the device path still does not exist, and no prompt was shown.
    QVERIFY(!QFileInfo::exists(device));
    QVERIFY(home.prompts.shown.isEmpty()); // the caller says what follows
}

void TestFoundation::cashDrawerWritesToExistingDevice() {
    TestHome home;
    // /dev/null exists and takes any write, so opening the drawer succeeds.
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", "/dev/null");
    QString error;
    QVERIFY2(dm->OpenCashDrawer(&error), qPrintable(error));
}

// A port that is no device is a queue of the print system: the drawer command
// goes there as one raw job once the queue says it takes jobs, and is printed
// at once or taken back; otherwise why comes back naming the port, never a
// file of that name.
void TestFoundation::cashDrawerToQueue_data() {
    // trouble sets the fake spooler's state, sent is the job data expected, taken whether that job
    // was cancelled.
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("trouble"); // of TM-T20 or of the print service
    QTest::addColumn<QByteArray>("sent"); // to TM-T20
    QTest::addColumn<bool>("taken");      // the job taken back
    QTest::addColumn<QString>("error");
    const QByteArray pulse("\x1B\x70\x00\x3C\xFF", 5);
    QTest::newRow("the receipt printer's queue") << "TM-T20"
                                                 << ""
                                                 << "" << pulse << false << "";
    QTest::newRow("other family") << "TM-T20"
                                  << "STAR系列兼容"
                                  << "" << QByteArray("\x07", 1) << false << "";
    // A lowercase name still finds the queue; the job records the name as written.
    QTest::newRow("queue names in any case") << "tm-t20"
                                             << ""
                                             << "" << pulse << false << "";
    // A name the spooler does not know gives the error that it is neither a device nor a queue,
    // and no job.
    QTest::newRow("no such queue") << "TM-T88"
                                   << ""
                                   << "" << QByteArray() << false
                                   << "\"TM-T88\"既不是打印机设备，也不是打印队列";
    QTest::newRow("queue stopped") << "TM-T20"
                                   << ""
                                   << "stopped" << QByteArray() << false << "打印队列\"TM-T20\"已停止";
    QTest::newRow("not accepting jobs")
        << "TM-T20"
        << ""
        << "refusing" << QByteArray() << false << "打印队列\"TM-T20\"不接受打印任务";
    // A job never printed in time is cancelled, and the error says so; a slow one is left in
    // place, and the error warns the drawer may have opened.
    QTest::newRow("never printed") << "TM-T20"
                                   << ""
                                   << "stuck" << pulse << true
                                   << "打印队列\"TM-T20\"没有及时打印，已取消这一打印任务";
    QTest::newRow("printing, not finished in time")
        << "TM-T20"
        << ""
        << "slow" << pulse << false
        << "钱箱指令已送到打印队列\"TM-T20\"，但打印服务没有及时确认完成，钱箱可能已经打开";
    // When the service cannot be reached or gives no answer, no job is made and the error names
    // localhost:631.
    QTest::newRow("no server")
        << "TM-T20"
        << ""
        << "no service" << QByteArray() << false
        << "打印队列\"TM-T20\"：无法连接打印服务（localhost:631），打印服务没有运行或网络不通";
    QTest::newRow("server does not answer")
        << "TM-T20"
        << ""
        << "no answer" << QByteArray() << false << "打印队列\"TM-T20\"：打印服务（localhost:631）没有应答";
}

void TestFoundation::cashDrawerToQueue() {
    QFETCH(QString, port);
    QFETCH(QString, type);
    QFETCH(QString, trouble);
    QFETCH(QByteArray, sent);
    QFETCH(bool, taken);
    QFETCH(QString, error);
    TestHome home;
    // The spooler knows one queue; the trouble text sets that queue's state or, for the last two
    // rows, the whole service's.
    FakeSpooler spooler({"TM-T20"});
    if (trouble == "stopped") spooler.stopped["TM-T20"] = "Unplugged or turned off";
    if (trouble == "refusing") spooler.refusing["TM-T20"] = "Rejecting Jobs";
    if (trouble == "stuck") spooler.stuck << "TM-T20";
    if (trouble == "slow") spooler.slow << "TM-T20";
    if (trouble == "no service") spooler.down = PrintSpooler::Trouble::NoService;
    if (trouble == "no answer") spooler.down = PrintSpooler::Trouble::NoAnswer;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", port);
    if (!type.isEmpty()) dm->RzRegIniFile1.writeString("CashBoxSetting", "PrinterType", type);
    QString said;
    // OpenCashDrawer returns true exactly when no error is expected, and the text it gives must
    // match.
    QCOMPARE(dm->OpenCashDrawer(&said), error.isEmpty());
    QCOMPARE(said, error);
    // At most one job is sent, to the queue named by the port, titled 打开钱箱, with the command as
    // its data.
    if (sent.isEmpty()) {
        QVERIFY(spooler.jobs.isEmpty());
    } else {
        QCOMPARE(spooler.jobs.size(), 1);
        QCOMPARE(spooler.jobs[0].queue, port);
        QCOMPARE(spooler.jobs[0].title, QString("打开钱箱"));
        QCOMPARE(spooler.jobs[0].data, sent);
        QCOMPARE(spooler.jobs[0].cancelled, taken);
    }
    // No file named after the port appears, in the home folder or relative to the working folder.
    QVERIFY(!QFileInfo::exists(home.path(port)));
    QVERIFY(!QFileInfo::exists(port));
}

void TestFoundation::stoppedQueueInWords_data() {
    // stopped picks the spooler's stopped map, otherwise the refusing map.
    QTest::addColumn<bool>("stopped"); // else: takes no jobs
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("said"); // after the queue's name
    // Known reasons are put in words and joined in order inside full-width parentheses; reasons
    // with no words, such as a vendor's own, are dropped, leaving the bare state.
    QTest::newRow("paused") << true << QStringList{"paused"} << "已停止";
    QTest::newRow("paused, taking no jobs") << false << QStringList{"paused"} << "不接受打印任务（已暂停）";
    QTest::newRow("offline") << true << QStringList{"paused", "offline-report"} << "已停止（打印机离线）";
    QTest::newRow("paper out") << false << QStringList{"media-empty-error", "media-needed-warning"}
                               << "不接受打印任务（打印机缺纸）";
    QTest::newRow("toner") << true << QStringList{"toner-empty-error"} << "已停止（墨粉用完）";
    QTest::newRow("door and cover") << true << QStringList{"door-open", "cover-open-report"}
                                    << "已停止（打印机的门没有关好，打印机盖没有盖好）";
    QTest::newRow("jam") << true << QStringList{"media-jam-error"} << "已停止（打印机卡纸）";
    QTest::newRow("others left out") << true << QStringList{"com.vendor-ink-smudged", "marker-waste-full"}
                                     << "已停止";
}

// A queue that takes no job is told in words, its reasons those a shop can
// act on, never the print service's own English message.
void TestFoundation::stoppedQueueInWords() {
    QFETCH(bool, stopped);
    QFETCH(QStringList, reasons);
    QFETCH(QString, said);
    TestHome home;
    FakeSpooler spooler({"TM-T20"});
    (stopped ? spooler.stopped : spooler.refusing)["TM-T20"] = "Paused";
    spooler.reasons["TM-T20"] = reasons;
    dm->RzRegIniFile1.writeString("CashBoxSetting", "Port", "TM-T20");
    QString error;
    QVERIFY(!dm->OpenCashDrawer(&error));
    QCOMPARE(error, "打印队列\"TM-T20\"" + said);
    QVERIFY(spooler.jobs.isEmpty());
}

void TestFoundation::portNames() {
    QCOMPARE(PrinterPort::devicePath("LPT1"), QString("/dev/lp0"));
    QCOMPARE(PrinterPort::devicePath("lpt3"), QString("/dev/lp2"));
    QCOMPARE(PrinterPort::devicePath("COM2"), QString("/dev/ttyS1"));
    // An absolute path is returned unchanged.
    QCOMPARE(PrinterPort::devicePath("/tmp/x"), QString("/tmp/x"));
    // A trailing colon after a COM number is allowed, and absolute paths count as devices.
    for (const char* device : {"LPT1", "com4", "COM12:", "/dev/usb/lp0", "/tmp/x"})
        QVERIFY2(PrinterPort::isDevice(device), device);
    // LPT without a number, COM0, a relative path and an empty name are not devices, so they are
    // taken as queue names.
    for (const char* queue : {"TM-T20", "LPT", "dev/lp0", "COM0", ""})
        QVERIFY2(!PrinterPort::isDevice(queue), queue);
}

// USB printers, parallel and USB serial ports present are offered, each once,
// the ones behind LPT1 and COM1..COM4 under those names.
void TestFoundation::devicesPresent() {
    // devicesPresent is given a temporary folder laid out like /dev, filled with empty plain files
    // and two folders.
    QTemporaryDir dev;
    for (const char* folder : {"usb", "usb/lp9-not-a-device"})
        QVERIFY(QDir(dev.path()).mkpath(folder));
    for (const char* file : {"usb/lp0", "usb/lp1", "lp0", "lp1", "ttyS0", "ttyS7", "ttyUSB0", "ttyACM1",
                             "tty0", "sda", "usb/hiddev0"}) {
        QFile f(dev.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList found;
    for (const QString& path : PrinterPort::devicesPresent(dev.path()))
        found << QDir(dev.path()).relativeFilePath(path);
    // USB printers come first, then parallel, then USB serial. lp0 and ttyS0 are left out as the
    // ports behind LPT1 and COM1; ttyS7 is neither USB serial nor behind COM1..COM4; tty0, sda,
    // hiddev0 and the folder are not printer ports.
    QCOMPARE(found, (QStringList{"usb/lp0", "usb/lp1", "lp1", "ttyACM1", "ttyUSB0"}));
}

// A code's name in a statement and looked up once is the same value, also for
// a code kept twice (the greater name, whichever row was written first).
void TestFoundation::namesByCode_data() {
    // A lowercase code finds CK1's name; an unknown code and an empty code give an empty name.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("one row") << "CK1"
                             << "一号仓";
    QTest::newRow("kept twice") << "CK2"
                                << "甲仓";
    QTest::newRow("other case") << "ck1"
                                << "一号仓";
    QTest::newRow("no row") << "CK9"
                            << "";
    QTest::newRow("empty code") << ""
                                << "";
}

void TestFoundation::namesByCode() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    TestHome home;
    // CK2 is inserted twice with different names.
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '乙仓'), ('CK2', '甲仓')");
    // The kc row carries the row's code, even an unknown or empty one.
    dm->ExecSQL("insert into kc (spbianhao, ckbianhao, kcshuliang) values ('SP1', ?, 1)", {code});
    // of() looks the name up directly, name() builds an expression for a select; both must give
    // the same text.
    QCOMPARE(CodeNames::of("ck", code), name);
    QSqlQuery q = dm->OpenSQL("select " + CodeNames::name("ck", "mingcheng", "kc.ckbianhao") + " from kc");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    // Exactly one row comes back, so the expression does not multiply kc rows though CK2 has two
    // ck rows.
    QVERIFY(!q.next());
}

void TestFoundation::avgPrice() {
    TestHome home;
    // UpdateAvgPrice gets a code, a quantity and a unit cost; each setStock puts into kc the stock
    // on hand just before the next call.
    auto avg = [] { return dm->Scalar("select AvgPrice from sp where bianhao='SP1'"); };
    auto setStock = [](double q) {
        dm->ExecSQL("delete from kc");
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', ?, 'CK1')", {q});
    };
    dm->ExecSQL("insert into sp (bianhao, mingcheng) values ('SP1', 'x')");

    // No stock, buy 5 at 2.00.
    dm->UpdateAvgPrice("SP1", 5, Currency::parse("2"));
    QCOMPARE(avg().toDouble(), 2.0);
    setStock(5);
    // 5 in stock at 2 plus 5 bought at 4: (5 × 2 + 5 × 4) / 10 = 3.
    dm->UpdateAvgPrice("SP1", 5, Currency::parse("4"));
    QCOMPARE(avg().toDouble(), 3.0);
    setStock(10);
    dm->UpdateAvgPrice("SP1", -5, Currency::parse("4")); // the purchase deleted again
    // 10 at 3 less 5 at 4: (30 - 20) / 5 = 2.
    QCOMPARE(avg().toDouble(), 2.0);
    setStock(5);
    dm->UpdateAvgPrice("SP1", -5, Currency::parse("9")); // cancels the stock
    // 5 less 5 leaves nothing, so the average is 0.
    QCOMPARE(avg().toDouble(), 0.0);
    setStock(-3);
    dm->UpdateAvgPrice("SP1", 5, Currency::parse("7.5")); // negative stock: the unit cost
    // From -3, 5 more gives 2 on hand, and the average is the unit cost 7.5.
    QCOMPARE(avg().toDouble(), 7.5);

    // Full values, not two decimals: 3 at 0.333 plus 3 at 0.335 averages 0.334.
    dm->ExecSQL("update sp set AvgPrice = 0.333");
    setStock(3);
    dm->UpdateAvgPrice("SP1", 3, Currency::parse("0.335"));
    // (3 × 0.333 + 3 × 0.335) / 6 = 2.004 / 6 = 0.334.
    QCOMPARE(avg().toDouble(), 0.334);
    // A Null average counts as 0 instead of staying Null.
    dm->ExecSQL("update sp set AvgPrice = null");
    setStock(1);
    dm->UpdateAvgPrice("SP1", 1, Currency::parse("4"));
    // (1 × 0 + 1 × 4) / 2 = 2.
    QCOMPARE(avg().toDouble(), 2.0);
}

void TestFoundation::deleteGuards() {
    TestHome home;
    // Each guard is true while no row uses the code; a kc row with quantity 0 still counts as a
    // use, and CK2, unused, stays free.
    QVERIFY(dm->NotUsedInGoodsDocs("ckbianhao", "CK1"));
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 0, 'CK1')");
    QVERIFY(!dm->NotUsedInGoodsDocs("ckbianhao", "CK1"));
    QVERIFY(dm->NotUsedInGoodsDocs("ckbianhao", "CK2"));

    // The code with an apostrophe is found in thc once inserted, so the value reaches the
    // statement intact.
    QVERIFY(dm->NotUsedInSales("khbianhao", "O'Neil"));
    dm->ExecSQL("insert into thc (khbianhao) values (?)", {"O'Neil"});
    QVERIFY(!dm->NotUsedInSales("khbianhao", "O'Neil"));

    // A purchase row in gsthc holding the salesperson code makes the code used.
    QVERIFY(dm->NotUsedInPurchases("ywybianhao", "YWY1"));
    dm->ExecSQL("insert into gsthc (ywybianhao) values ('YWY1')");
    QVERIFY(!dm->NotUsedInPurchases("ywybianhao", "YWY1"));
}

void TestFoundation::warehouseComboLeavesOutGiftWarehouse() {
    TestHome home;
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng) values ('CK1', '总仓'), ('CK2', '赠品仓库'), ('CK3', '门店')");
    QComboBox combo;
    Fill::warehouses(&combo);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QString("全部"));
    QCOMPARE(combo.itemData(0).toString(), QString("all"));
    QCOMPARE(combo.currentIndex(), 0);
    QStringList codes;
    for (int i = 1; i < combo.count(); ++i)
        codes << combo.itemData(i).toString();
    QCOMPARE(codes, (QStringList{"CK1", "CK3"}));

    QComboBox mingcheng;
    mingcheng.setObjectName("mingcheng");
    // distinctValues takes its column from the combo's object name, mingcheng; the three rows have
    // three different names.
    Fill::distinctValues(&mingcheng, "ck");
    QCOMPARE(mingcheng.count(), 3);
}

void TestFoundation::quickFilter() {
    QStandardItemModel source;
    for (const char* name : {"O'Neil", "Smith", "李四"})
        source.appendRow(new QStandardItem(QString::fromUtf8(name)));
    QuickFilterModel model;
    model.setSourceModel(&source);

    // Matching ignores letter case and works with an apostrophe and with Chinese text.
    ApplyQuickFilter(&model, "o'ne");
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QString("O'Neil"));
    ApplyQuickFilter(&model, "李");
    QCOMPARE(model.rowCount(), 1);
    // A text matching no row shows all three rows and leaves filtering off, rather than an empty
    // list.
    ApplyQuickFilter(&model, "nowhere");
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!model.isFiltering());
    ApplyQuickFilter(&model, "smith");
    QCOMPARE(model.rowCount(), 1);
    // Blanks alone are no filter.
    ApplyQuickFilter(&model, "   ");
    QCOMPARE(model.rowCount(), 3);
}

void TestFoundation::decimalKeys() {
    TestHome home; // records the messages
    QLineEdit edit;
    InstallNumberKeys(&edit);
    edit.show();
    // The letter, the minus, the third decimal and the second point are dropped, so "1a.2-34."
    // becomes "1.23".
    User::typeKeys(&edit, "1a.2-34.");
    QCOMPARE(edit.text(), QString("1.23"));
    // In front of the point the integer part still takes digits.
    User::key(&edit, Qt::Key_Home);
    User::key(&edit, Qt::Key_9);
    QCOMPARE(edit.text(), QString("91.23"));
    User::key(&edit, Qt::Key_End);
    // Backspace at the end frees a decimal place, so 7 is then taken.
    User::key(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("91.2"));
    User::key(&edit, Qt::Key_7);
    QCOMPARE(edit.text(), QString("91.27"));
    // Paste is checked as keys are: what is no number leaves the text as it was.
    for (const char* pasted : {"nan", "1e3", "-5", "1,000", "12.345"}) {
        // Each of these pastes leaves the field empty.
        User::paste(&edit, pasted);
        QCOMPARE(edit.text(), QString());
    }
    User::paste(&edit, "12.34");
    QCOMPARE(edit.text(), QString("12.34"));
    // A spreadsheet cell comes with its line end, a page's figure with blanks.
    for (const char* pasted : {"9\n", "9\r\n", " 80.5\t", "\n7"}) {
        // Line ends and blanks around a pasted figure are trimmed away, but a blank inside a
        // figure makes the paste fail.
        User::paste(&edit, pasted);
        QCOMPARE(edit.text(), QString(pasted).trimmed());
    }
    User::paste(&edit, " 1 000\n");
    QCOMPARE(edit.text(), QString());
    // Four decimals and a minus where the field takes them.
    QLineEdit quantity;
    // signedToo() lets MeasureRule's field take a minus; with four decimals, "-1.23456" stops at
    // -1.2345.
    InstallNumberKeys(&quantity, MeasureRule.signedToo());
    quantity.show();
    User::typeKeys(&quantity, "-1.23456");
    QCOMPARE(quantity.text(), QString("-1.2345"));
    // A digit beyond what the field holds is told, never dropped unseen.
    const QString decimals2 = "这里最多输入2位小数，多出的数字没有输入";
    // The first message comes from the '4' typed after "1.23", the last from the quantity field's
    // fifth decimal.
    QCOMPARE(home.prompts.texts(),
             (QStringList{decimals2, decimals2, "这里最多输入4位小数，多出的数字没有输入"}));
}

// Whether a window's value differs from the stored one, as the saves of
// records read earlier decide what to write.
void TestFoundation::recordValuesCompare_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("same");
    // Null is the same as empty text and as 0, but not as the text "0"; numbers are the same when
    // they differ by less than 0.0001, so 12.50001 matches 12.5 and 12.5001 does not; text
    // compares exactly, letter case and leading zeros included.
    QTest::newRow("Null and empty text") << QVariant() << QVariant(QString("")) << true;
    QTest::newRow("Null and 0") << QVariant() << QVariant(0.0) << true;
    QTest::newRow("Null and the text 0") << QVariant() << QVariant(QString("0")) << false;
    QTest::newRow("within four decimals") << QVariant(12.5) << QVariant(12.50001) << true;
    QTest::newRow("at the fourth decimal") << QVariant(12.5) << QVariant(12.5001) << false;
    QTest::newRow("whole and real") << QVariant(qlonglong(3)) << QVariant(3.0) << true;
    QTest::newRow("letter case") << QVariant(QString("abc")) << QVariant(QString("ABC")) << false;
    QTest::newRow("digits as text") << QVariant(QString("007")) << QVariant(QString("7")) << false;
}

void TestFoundation::recordValuesCompare() {
    QFETCH(QVariant, stored);
    QFETCH(QVariant, value);
    QFETCH(bool, same);
    // Both orders are checked, so same() must give one answer either way.
    QCOMPARE(RecordEdit::same(stored, value), same);
    QCOMPARE(RecordEdit::same(value, stored), same);
}

void TestFoundation::transactionRollsBackUnlessCommitted() {
    TestHome home;
    try {
        // The bad statement throws DbError before commit(), and the first insert is gone
        // afterwards, so a Transaction left without commit undoes its statements.
        Transaction tx(dm->ADOConnection1());
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', 'a')");
        dm->ExecSQL("insert into no_such_table values (1)");
        tx.commit();
        QFAIL("the bad statement was accepted");
    } catch (const DbError&) {
    }
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 0);
    {
        Transaction tx(dm->ADOConnection1());
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', 'a')");
        // Once committed, the row stays after the Transaction ends.
        tx.commit();
    }
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 1);
    // A transaction begun for reading alone never commits a write.
    try {
        // A Deferred transaction is begun for reading; the insert or its commit throws DbError,
        // and the row count stays 1.
        Transaction read(dm->ADOConnection1(), Transaction::Deferred);
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK2', 'b')");
        read.commit();
        QFAIL("a read transaction committed a write");
    } catch (const DbError&) {
    }
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 1);
}

namespace {
class TProbe_frm : public QDialog {
  public:
    // The object name set here is what the prompt handler and Windows::find match on.
    explicit TProbe_frm(QWidget* parent) : QDialog(parent) { setObjectName("Probe_frm"); }
};
// Probe_frm is the variable showModal fills while the window is open and resets to null
// afterwards.
TProbe_frm* Probe_frm = nullptr;
} // namespace

void TestFoundation::windowProtocolClearsVariable() {
    TestHome home;
    QPointer<QDialog> seen;
    // The handler gets the dialog when it would be shown modally, and its return value becomes the
    // dialog's result.
    home.prompts.onDialog("Probe_frm", [&](QDialog* d) {
        seen = d;
        // QCOMPARE returns from its function on failure, and the handler returns int, so the
        // compare runs inside a lambda that returns nothing.
        [&] { QCOMPARE(Windows::find("Probe_frm"), d); }();
        // The title is changed after the setup lambda set "preset".
        d->setWindowTitle(d->windowTitle() + "!");
        return int(QDialog::Accepted);
    });
    // showModal creates the window into Probe_frm, runs the setup on it, shows it modally and
    // returns the result.
    const int r = Windows::showModal<TProbe_frm>(Probe_frm, nullptr,
                                                 [](TProbe_frm* w) { w->setWindowTitle("preset"); });
    QCOMPARE(r, int(QDialog::Accepted));
    // seen is a QPointer, so it turns null once the dialog is deleted.
    QVERIFY(seen.isNull()); // freed
    QVERIFY(Probe_frm == nullptr);
    QVERIFY(!Windows::isOpen("Probe_frm"));

    // A handler that throws: the DbError passes out of showModal, and the variable and the list of
    // open windows are still cleared.
    home.prompts.onDialog("Probe_frm", [](QDialog*) -> int { throw DbError("boom"); });
    QVERIFY_THROWS_EXCEPTION(DbError, Windows::showModal<TProbe_frm>(Probe_frm));
    QVERIFY(Probe_frm == nullptr);
    QVERIFY(!Windows::isOpen("Probe_frm"));
}

// QTEST_MAIN makes the application object and runs every test slot of TestFoundation.
QTEST_MAIN(TestFoundation)
#include "tst_foundation.moc"
