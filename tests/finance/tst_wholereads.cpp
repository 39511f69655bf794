// Whole reads of the report windows while other PCs save: an export and a
// printout hold the rows of one moment with that moment's totals, read in one
// read or in short steps that start again when the data changed; when the
// data keep changing they say so below their rows.

#include "core/data/steppedread.h"
#include "core/report/reportflow.h"
#include "core/ui/radiogroup.h"
#include "core/ui/windows.h"
#include "finance/reports/lineanalysis.h"
#include "finance/reports/tj.h"
#include "otherpc.h"
#include "reportfixture.h"

#include <QFile>
#include <QSet>
#include <QTimer>

using namespace ReportFixture;

namespace {
// `n` March lines of 3.00 each, described L1, L2, ...
void marchLines(int n) {
    Transaction t(dm->ADOConnection1());
    for (int i = 1; i <= n; ++i)
        dm->ExecSQL("insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                    "khbianhao, sfpf, xsrq, zdyms) values (?, 'SP1', 'CK1', 3, 1, 1, 3, 'KH1', '销售', ?, ?)",
                    {QString("XS%1").arg(i / 50), QString("2024-03-%1").arg(1 + i % 31, 2, 10, QChar('0')),
                     QString("L%1").arg(i)});
    t.commit();
}

// Another PC's March line of 5.00, described N and its number.
const QString OtherPcLine =
    "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, khbianhao, sfpf, "
    "xsrq, zdyms) values (?, 'SP2', 'CK1', 5, 1, 1, 5, 'KH2', '销售', '2024-03-15', ?)";
QVariantList otherPcLine(int n) {
    return {QString("XN%1").arg(n), QString("N%1").arg(n)};
}

// The sales analysis of March, every kind of line.
void showMarch(QDialog* d) {
    auto* w = static_cast<LineAnalysisWindow*>(d);
    User::type(d, "DateTimePicker1", "2024-03-01");
    User::type(d, "DateTimePicker2", "2024-03-31");
    User::check(w->RzRadioGroup1, "Item2", true); // 实际销售
    User::click(d, "RzBitBtn1");
}

// What an exported text file holds: the descriptions of its rows, the
// footer's amount, and whether it says that the data changed while read.
struct Exported {
    QStringList described;
    QString amount;
    bool changedNote = false;
};
Exported readExport(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    Exported out;
    if (lines.last() == SteppedRead::ChangedNote) {
        out.changedNote = true;
        lines.removeLast();
    }
    const QStringList titles = lines.takeFirst().split('\t');
    const QStringList footer = lines.takeLast().split('\t');
    const int described = titles.indexOf("描述"), amount = titles.indexOf("小计金额");
    for (const QString& l : lines)
        out.described << l.split('\t').value(described);
    out.amount = footer.value(amount);
    return out;
}

// The rows are of one moment: every line of the `mine` first ones once, the
// other PC's first lines N1..Nk once each, and the footer their total.
void checkOneMoment(const Exported& e, int mine) {
    QVERIFY(!e.changedNote);
    const QSet<QString> found(e.described.begin(), e.described.end());
    QCOMPARE(found.size(), e.described.size()); // none twice
    for (int i = 1; i <= mine; ++i)
        QVERIFY2(found.contains(QString("L%1").arg(i)), qPrintable(QString("L%1 left out").arg(i)));
    const int others = int(e.described.size()) - mine;
    for (int n = 1; n <= others; ++n)
        QVERIFY2(found.contains(QString("N%1").arg(n)), qPrintable(QString("N%1 of another moment").arg(n)));
    QCOMPARE(e.amount, QString::number(mine * 3 + others * 5));
}

// Runs `write` as another PC between the steps of a whole read (the windows
// answer between two steps), at most `times` times.
struct WriteBetweenSteps {
    WriteBetweenSteps(std::function<void()> write, int times) {
        QObject::connect(&timer, &QTimer::timeout, [=, this] {
            if (written < times) {
                ++written;
                write();
            }
        });
        timer.start(0);
    }
    QTimer timer;
    int written = 0;
};

struct ShortSteps {
    ShortSteps() { SteppedRead::setStepMs(0); }
    ~ShortSteps() { SteppedRead::setStepMs(100); }
};
} // namespace

class TestWholeReads : public QObject {
    Q_OBJECT
  private slots:
    void init() { Clock::setFixed(QDateTime(Today, QTime(10, 0))); }
    void exportsOfOneMomentWhileAnotherPcSaves();
    void exportInStepsStartsAgainAfterAChange();
    void printoutSaysTheDataKeptChanging();
};

// A month of 8,200 lines exported three times while another PC saves a line
// into that month every 100 ms: each file holds the rows of one moment with
// that moment's total, or says that the data changed while it was read.
void TestWholeReads::exportsOfOneMomentWhileAnotherPcSaves() {
    TestHome home;
    masterData();
    marchLines(8200);
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        showMarch(d);
        DataGrid* grid = static_cast<LineAnalysisWindow*>(d)->DBGridEh1;
        OtherPcSavingEvery other(dm->ADOConnection1().databaseName(), 100, OtherPcLine, otherPcLine);
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(250);
            const QString file = home.path(QString("lines%1.txt").arg(i));
            QString error;
            QVERIFY2(grid->exportTo(file, DataGrid::ExportFormat::Text, &error), qPrintable(error));
            const Exported e = readExport(file);
            if (!e.changedNote) checkOneMoment(e, 8200);
        }
        other.stop();
        QVERIFY(other.saves() >= 3);
        QCOMPARE(other.failed(), 0);
    });
    QCOMPARE(home.prompts.texts(), QStringList());
}

// Read in short steps, an export starts again when another PC saves between
// two of them and writes the rows of the moment after; when the other PC
// saves between every two steps, the file and the footer say so.
void TestWholeReads::exportInStepsStartsAgainAfterAChange() {
    TestHome home;
    masterData();
    marchLines(2000);
    ShortSteps steps;
    drive(home, "tj_mx_frm", [&](QDialog* d) {
        showMarch(d);
        DataGrid* grid = static_cast<LineAnalysisWindow*>(d)->DBGridEh1;
        int n = 0;
        {
            WriteBetweenSteps write([&] { OtherPc::exec(OtherPcLine, otherPcLine(++n)); }, 1);
            QVERIFY(grid->exportTo(home.path("once.txt"), DataGrid::ExportFormat::Text));
            QCOMPARE(write.written, 1); // in steps, started again
        }
        const Exported once = readExport(home.path("once.txt"));
        QCOMPARE(once.described.size(), 2001);
        checkOneMoment(once, 2000);

        QVERIFY(grid->refresh());
        {
            WriteBetweenSteps write([&] { OtherPc::exec(OtherPcLine, otherPcLine(++n)); }, 1000);
            QVERIFY(grid->exportTo(home.path("changing.txt"), DataGrid::ExportFormat::Text));
            QVERIFY(write.written >= SteppedRead::Tries);
        }
        const Exported changing = readExport(home.path("changing.txt"));
        QVERIFY(changing.changedNote);
        // The footer is the total of the rows written, whichever moment they are of.
        double total = 0;
        for (const QString& text : changing.described)
            total += text.startsWith('L') ? 3 : 5;
        QCOMPARE(changing.amount, QString::number(total));
        QVERIFY(grid->footerChangedWhileRead());
        QCOMPARE(grid->findChild<QWidget*>("DataGridFooter")->toolTip(), DataGrid::ChangedWhileRead);
    });
}

// The printout of a range of lines read while another PC saves between every
// two steps of it says so below the rows.
void TestWholeReads::printoutSaysTheDataKeptChanging() {
    TestHome home;
    masterData();
    marchLines(2000);
    home.prompts.onDialog("ReportPreview", [](QDialog*) { return int(QDialog::Rejected); });
    ShortSteps steps;
    const auto noteBelowRows = [](const Report& r) {
        for (const ReportFlow::Part& part : r.flow().parts)
            if (part.html.contains(SteppedRead::ChangedNote)) return true;
        return false;
    };
    drive(home, "tj_frm", [&](QDialog* d) {
        auto* w = static_cast<Ttj_frm*>(d);
        User::chooseTab(w, "RzPageControl2", "月报表");
        User::type(w, "DateTimePicker2", "2024-03-01");
        User::type(w, "DateTimePicker3", "2024-03-31");
        User::click(w, "RzBitBtn2");
        User::click(w, "RzBitBtn4"); // 打印, the data unchanged
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->rowCount(), 2000);
        QVERIFY(!noteBelowRows(w->LastPrintout));

        User::click(w, "RzBitBtn2");
        int n = 0;
        WriteBetweenSteps write([&] { OtherPc::exec(OtherPcLine, otherPcLine(++n)); }, 1000);
        User::click(w, "RzBitBtn4");
        QVERIFY(w->LastPrintout.dataset("frxDBDataset1")->changedWhileRead());
        QVERIFY(noteBelowRows(w->LastPrintout));
    });
}

QTEST_MAIN(TestWholeReads)
#include "tst_wholereads.moc"
