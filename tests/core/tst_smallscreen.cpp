// The program on the smallest screen a shop's PC has, 1024 x 768 (the
// offscreen platform given that screen before the application starts): the
// print preview opens over the whole screen with its print button in reach.

#include "core/report/report.h"
#include "core/report/reportpreview.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

class TestSmallScreen : public QObject {
    Q_OBJECT
  private slots:
    void previewFillsTheScreenWithPrintInReach();
};

void TestSmallScreen::previewFillsTheScreenWithPrintInReach() {
    TestHome home;
    Report r("report/列表");
    ReportDataset rows({"mingcheng", "jine"});
    rows.appendRow({"毛巾", 26.0});
    r.setDataset("frxDBDataset1", rows);
    QRect screen, frame;
    bool printShown = false, printInBar = false;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        screen = d->screen()->availableGeometry();
        frame = d->frameGeometry();
        for (QToolBar* bar : d->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == "Print") {
                    // On the bar itself, not in the menu of what the bar has no room for.
                    QWidget* button = bar->widgetForAction(a);
                    printShown = button && User::reachable(button) && a->isEnabled();
                    printInBar = button && bar->rect().contains(button->geometry());
                }
        return int(QDialog::Rejected);
    });
    r.preview();
    QCOMPARE(screen, QRect(0, 0, 1024, 768));
    QCOMPARE(frame, screen);
    QVERIFY(printShown);
    QVERIFY(printInBar);
}

int main(int argc, char** argv) {
    // The screen, given to the offscreen platform before it starts.
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(R"({"screens": [{"name": "shop", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 2;
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestSmallScreen t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_smallscreen.moc"
