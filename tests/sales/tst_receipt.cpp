// The receipt: its exact bytes from the default columns, the cut of cells to
// their byte width, columns naming no line field, and the raw job to a device
// path, to a queue that does not exist, to a print queue as one job (or the
// print system's reason why not) and to a real CUPS queue when there is one.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/platform/rawprinter.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "fakespooler.h"
#include "sales/pos/posreceipt.h"
#include "sales/pos/uposprinter.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

// Qt Test runs each private slot as a test function, and each slot ending in _data fills the rows
// of the slot that has the same name without that suffix.
class TestReceipt : public QObject {
    Q_OBJECT
  private slots:
    void twoLineBillBytes();
    void cellCut_data();
    void cellCut();
    void columnWithoutLineField();
    void collectingModeOnlyWhileStarted();
    void printsToDevicePath();
    void missingPrinterIsAMessage_data();
    void missingPrinterIsAMessage();
    void receiptToQueue_data();
    void receiptToQueue();
    void realCupsQueue();
};

namespace {
// Expected bytes are built with the same GBK encoding the receipt uses: each Chinese character
// here takes two bytes and each ASCII letter one. Byte widths in the tests depend on this.
QByteArray gbk(const QString& text) {
    QStringEncoder e("GBK");
    return e.encode(text);
}

// The lines of a bill as its grid holds them: name, price, discount, quantity, amount.
struct Bill {
    // The grid finds its columns by these field names.
    LineModel model{{"spbianhao", "spmingcheng", "danjia", "zhekou", "shuliang", "xjjine"}};
    DataGrid grid;
    // The footers put a fixed text under the name column and sums under quantity and amount. For
    // the two lines in twoLineBillBytes that gives 2 + 1 = 3 and 5.4 + 29.55 = 34.95, the numbers
    // on the [合计] line.
    Bill() {
        grid.setSourceModel(&model);
        grid.setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
        grid.setFooter("shuliang", DataGrid::FooterKind::Sum);
        grid.setFooter("xjjine", DataGrid::FooterKind::Sum);
    }
    // Every line gets the same code, SP1. Only the other fields differ from line to line.
    void add(const QString& name, double price, double discount, double quantity, double amount) {
        model.append({{"spbianhao", "SP1"},
                      {"spmingcheng", name},
                      {"danjia", price},
                      {"zhekou", discount},
                      {"shuliang", quantity},
                      {"xjjine", amount}});
    }
    // The result holds the address of this Bill's grid, so the Bill must outlive it.
    PosReceipt::Bill receipt(const QString& payment) const {
        return {"XS0260501001", "YWY1", &grid, payment};
    }
};

// One header line and one footer line. The printer is empty unless one is passed.
PosSettings settings(const QString& printer = {}) {
    PosSettings s;
    s.title1 = "欢迎光临";
    s.end1 = "谢谢惠顾";
    s.pos = printer;
    return s;
}

// A file that cannot be opened reads as the text (missing), so a failed comparison shows why.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "(missing)";
    return f.readAll();
}
} // namespace

void TestReceipt::twoLineBillBytes() {
    TestHome home;
    Bill bill;
    bill.add("可乐", 3, 0.9, 2, 5.4);
    bill.add("牛肉干", 29.55, 1, 1, 29.55);
    // A fixed time makes the header line read 26-05-01 09:30:05.
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 30, 5));
    const QByteArray text = PosReceipt::Compose(bill.receipt("  应收：34.95  收款：50  找零：15.05"),
                                                settings(), PosReceipt::Layout(), at);
    // The default columns are 9, 5, 5, 5 and 5 bytes wide and have no separator between them. 牛肉干
    // takes 6 bytes plus 3 spaces. 29.55 fills its 5 bytes exactly, so the discount 1 follows it
    // directly as 29.551.
    const QStringList lines{
        "欢迎光临",
        "流水：XS0260501001",
        "收银:YWY1 26-05-01 09:30:05",
        "========================",
        "商品名称 单价 折扣 数量 总额 ",
        "可乐     3    0.9  2    5.4  ",
        "牛肉干   29.551    1    29.55",
        "[合计]  数量3    总金额34.95",
        "------------------------",
        "  应收：34.95  收款：50  找零：15.05",
        "",
        "",
        "谢谢惠顾",
        " ",
        " ",
        " ",
    };
    // Each line ends in CRLF, the last one included, and the whole text is then encoded in GBK.
    QCOMPARE(text, gbk(lines.join("\r\n") + "\r\n"));

    // Sent as one job: the text and one more line feed.
    const QString device = home.path("lp0");
    // An empty ordinary file stands in for the printer device, so Print opens and writes it as a
    // path.
    QFile f(device);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(PosReceipt::Print(device, text));
    // Print adds exactly one line feed after the composed text.
    QCOMPARE(readFile(device), text + "\n");
    QVERIFY(home.prompts.shown.isEmpty());
}

// Text that fits is kept whole. Longer text is cut to at most width - 1 bytes, never inside a
// character, and then padded to the width. For 一二三四五六 in 9, 8 bytes are kept plus one space. For
// A一二三四五, 四 would end at byte 9, past 8, so 7 bytes are kept plus two spaces.
void TestReceipt::cellCut_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("cell");
    QTest::newRow("12 bytes in 9") << "一二三四五六" << 9 << gbk("一二三四 ");
    QTest::newRow("12 letters in 9") << "ABCDEFGHIJKL" << 9 << QByteArray("ABCDEFGH ");
    QTest::newRow("8th byte starts a character") << "A一二三四五" << 9 << gbk("A一二三  ");
    QTest::newRow("exactly the width") << "一二三四A" << 9 << gbk("一二三四A");
    QTest::newRow("shorter") << "可乐" << 9 << gbk("可乐     ");
    QTest::newRow("empty") << "" << 5 << QByteArray("     ");
    QTest::newRow("width 1") << "可乐" << 1 << QByteArray(" ");
    // Width 0 yields no bytes at all, not even padding.
    QTest::newRow("no width") << "可乐" << 0 << QByteArray();
}

void TestReceipt::cellCut() {
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QByteArray, cell);
    QCOMPARE(PosReceipt::Cell(value, width), cell);
}

void TestReceipt::columnWithoutLineField() {
    TestHome home;
    // ColIndex 1.5 puts this column between price and discount. Its field matches nothing on the
    // line, so each line shows 4 blank bytes under the 4-byte title 备 plus padding.
    dm->ExecSQL("insert into Pos_Setting (CataType, ColIndex, Title, Field, Width, Align) "
                "values ('PosInvoice', 1.5, '备', 'nosuchfield', 4, 0)");
    // Another layout family is not the receipt's.
    dm->ExecSQL("insert into Pos_Setting (CataType, ColIndex, Title, Field, Width, Align) "
                "values ('Other', 0, 'X', 'danjia', 3, 0)");
    Bill bill;
    bill.add("可乐", 3, 1, 2, 6);
    // Splitting on the line feed leaves the CR on each piece. Index 4 is the header, 5 the first
    // goods line and 8 the payment text.
    const QList<QByteArray> lines =
        PosReceipt::Compose(bill.receipt("会员卡结账"), settings(), PosReceipt::Layout(), Clock::now())
            .split('\n');
    QCOMPARE(lines.value(4), gbk("商品名称 单价 备  折扣 数量 总额 \r"));
    QCOMPARE(lines.value(5), gbk("可乐     3        1    2    6    \r"));
    QCOMPARE(lines.value(8), gbk("会员卡结账\r"));
}

void TestReceipt::collectingModeOnlyWhileStarted() {
    TqzvPOSPrinter p("any");
    // With Mode 1, only lines printed between BeginDoc and EndDoc are kept.
    p.Mode = 1;
    p.PrintLine("before");
    QVERIFY(p.BeginDoc());
    p.PrintLine("one");
    p.FeedLines(2);
    QVERIFY(p.EndDoc());
    p.PrintLine("after");
    // FeedLines(2) adds two lines of one space each.
    QCOMPARE(p.Lines(), (QList<QByteArray>{"one", " ", " "}));

    TqzvPOSPrinter quiet("any");
    // With Mode 2, nothing printed is kept, even between BeginDoc and EndDoc.
    quiet.Mode = 2;
    QVERIFY(quiet.BeginDoc());
    quiet.PrintLine("nothing");
    QVERIFY(quiet.EndDoc());
    QVERIFY(quiet.Lines().isEmpty());
}

void TestReceipt::printsToDevicePath() {
    TestHome home;
    const QString device = home.path("usblp");
    QFile f(device);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The older content is longer than the new receipt, so any leftover bytes would show in the
    // file.
    f.write("an older receipt that is longer than the new one");
    f.close();
    TqzvPOSPrinter p(device);
    QVERIFY(p.BeginDoc());
    // The count includes the line feed: 4 GBK bytes for 小票 plus 1.
    QCOMPARE(p.PrintLine(gbk("小票")), qint64(5));
    QVERIFY(p.EndDoc());
    // The file holds only the new line, so the device is rewritten from its start with nothing of
    // the old text left.
    QCOMPARE(readFile(device), gbk("小票\n"));
}

void TestReceipt::missingPrinterIsAMessage_data() {
    QTest::addColumn<QString>("printer");
    QTest::newRow("device path that is not there") << "/nonexistent-dir/usb/lp9";
    QTest::newRow("queue that is not there") << "NoSuchReceiptPrinter-qzv";
}

void TestReceipt::missingPrinterIsAMessage() {
    QFETCH(QString, printer);
    TestHome home;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!PosReceipt::Print(printer, "text"));
    // The bound holds for the case with no print server and for the one where the server knows no
    // such queue.
    QVERIFY(timer.elapsed() < 15000);
    QCOMPARE(home.prompts.shown.size(), 1);
    // The message, then why: the device's reason, or the print system's
    // (no server here, or one that knows no such queue).
    const QStringList said = home.prompts.lastText().split('\n');
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0], "无法连接打印机\"" + printer + "\", 请检查打印机是否正常工作!");
    // The second line may come from the device or from the print system, but either way it names
    // the printer.
    QVERIFY2(said[1].contains(printer), qPrintable(said[1]));
    // A missing printer must not make Print create a directory or a file under that name.
    QVERIFY(!QFile::exists("/nonexistent-dir"));
    QVERIFY(!QFile::exists(printer));
}

void TestReceipt::receiptToQueue_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("trouble"); // of TM-T20 or of the print service
    QTest::addColumn<QString>("why");     // the message's second line; none when printed
    // stuck still counts as printed: the job is left waiting and no reason is expected.
    QTest::newRow("printed") << "TM-T20"
                             << ""
                             << "";
    QTest::newRow("printer off, job waits in the queue") << "TM-T20"
                                                         << "stuck"
                                                         << "";
    QTest::newRow("no such queue") << "TM-T88"
                                   << ""
                                   << "\"TM-T88\"既不是打印机设备，也不是打印队列";
    QTest::newRow("queue stopped") << "TM-T20"
                                   << "stopped"
                                   << "打印队列\"TM-T20\"已停止";
    QTest::newRow("not accepting jobs") << "TM-T20"
                                        << "refusing"
                                        << "打印队列\"TM-T20\"不接受打印任务";
    QTest::newRow("no server") << "TM-T20"
                               << "no service"
                               << "打印队列\"TM-T20\"：无法连接打印服务（localhost:631），"
                                  "打印服务没有运行或网络不通";
    QTest::newRow("server does not answer") << "TM-T20"
                                            << "no answer"
                                            << "打印队列\"TM-T20\"：打印服务（localhost:631）没有应答";
}

// The receipt reaches the queue as one raw job under the printer's document
// name, and is left to wait there for the printer; a queue that cannot take it
// says why, and nothing half is sent.
void TestReceipt::receiptToQueue() {
    QFETCH(QString, printer);
    QFETCH(QString, trouble);
    QFETCH(QString, why);
    TestHome home;
    // The spooler knows one queue, TM-T20. Each trouble sets one of its fields before the print.
    FakeSpooler spooler({"TM-T20"});
    if (trouble == "stuck") spooler.stuck << "TM-T20";
    if (trouble == "stopped") spooler.stopped["TM-T20"] = "Unplugged or turned off";
    if (trouble == "refusing") spooler.refusing["TM-T20"] = "Rejecting Jobs";
    if (trouble == "no service") spooler.down = PrintSpooler::Trouble::NoService;
    if (trouble == "no answer") spooler.down = PrintSpooler::Trouble::NoAnswer;
    const QByteArray text = gbk("欢迎光临\r\n谢谢惠顾\r\n");
    QElapsedTimer timer;
    timer.start();
    // Print returns true exactly in the rows that expect no message.
    QCOMPARE(PosReceipt::Print(printer, text), why.isEmpty());
    QVERIFY(timer.elapsed() < 1000); // nobody waits for the paper
    if (why.isEmpty()) {
        QVERIFY(home.prompts.shown.isEmpty());
        QCOMPARE(spooler.jobs.size(), 1);
        QCOMPARE(spooler.jobs[0].queue, printer);
        QCOMPARE(spooler.jobs[0].title, QString("qzvara POS Printer"));
        // The job title is the printer's document name, and the data is the text plus one line
        // feed.
        QCOMPARE(spooler.jobs[0].data, text + "\n");
        QVERIFY(!spooler.jobs[0].cancelled);
    } else {
        QCOMPARE(home.prompts.texts(),
                 QStringList{"无法连接打印机\"" + printer + "\", 请检查打印机是否正常工作!\n" + why});
        // A refused print leaves no job behind, not even a cancelled one.
        QVERIFY(spooler.jobs.isEmpty());
    }
    // A queue name is never written out as a file under the test home.
    QVERIFY(!QFile::exists(home.path(printer)));
}

void TestReceipt::realCupsQueue() {
    const QStringList queues = RawPrintJob::printerNames();
    // If printerNames lists nothing, the test is skipped. Otherwise a real job goes to the first
    // listed queue.
    if (queues.isEmpty()) QSKIP("no CUPS queue on this machine");
    TestHome home;
    QVERIFY(PosReceipt::Print(queues.first(), gbk("qzvara test receipt\r\n")));
    QVERIFY(home.prompts.shown.isEmpty());
}

QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
