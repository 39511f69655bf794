// The receipt settings and the cash-drawer settings, driven through their
// controls: what they load, what 确定 writes and that 取消 writes nothing; the
// drawer's ports offered (the print queues and the devices present beside the
// port names), a stored port kept in any spelling, a port that is neither a
// device nor a queue refused, and the drawer settings with the print server
// failing.

#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/printerport.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "fakespooler.h"
#include "otherpc.h"
#include "printserver.h"
#include "pseudodevice.h"
#include "sales/pos/posreceipt.h"
#include "testhome.h"
#include "user.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTest>

class TestPosSettings : public QObject {
    Q_OBJECT
  private slots:
    void drawerSettingsLoad_data();
    void drawerSettingsLoad();
    void drawerSettingsSave();
    void drawerPortOnTheQueue();
    void drawerPortRefused_data();
    void drawerPortRefused();
    void drawerStoredOnPlainFileSwitchedOff();
    void drawerSettingsWhenThePrintServiceFails_data();
    void drawerSettingsWhenThePrintServiceFails();
    void receiptSettingsSaveColumns();
    void receiptSettingsCancelWritesNothing();
    void receiptSettingsWithSilentPrintServer();
    void receiptSettingsKeepAnotherPcsChanges();
    void drawerSettingsKeepAnotherPcsChanges();
};

namespace {
IniFile& ini() {
    return dm->RzRegIniFile1;
}

QString layoutRows() {
    QStringList rows;
    QSqlQuery q = dm->OpenSQL("select ColIndex, Title, Field, Width, Align from Pos_Setting where CataType = "
                              "'PosInvoice' order by ColIndex");
    while (q.next())
        rows << QString("%1 %2 %3 %4 %5")
                    .arg(q.value(0).toDouble())
                    .arg(q.value(1).toString(), q.value(2).toString())
                    .arg(q.value(3).toDouble())
                    .arg(q.value(4).toDouble());
    return rows.join("; ");
}

// Clicks a cell of the grid, opens its editor with F2 and returns the editor.
QWidget* editCell(DataGrid* grid, int row, const QString& field) {
    const QModelIndex index = grid->model()->index(row, grid->viewColumn(field));
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    User::key(grid, Qt::Key_F2);
    return User::control(grid, field);
}
} // namespace

void TestPosSettings::drawerSettingsLoad_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("portShown");
    QTest::addColumn<QString>("typeShown");
    QTest::newRow("defaults") << ""
                              << ""
                              << "LPT1"
                              << "EPSON及POS58兼容";
    QTest::newRow("stored items") << "COM3"
                                  << "STAR系列兼容"
                                  << "COM3"
                                  << "STAR系列兼容";
    QTest::newRow("a port not offered kept, an unknown type falls back") << "LPT7"
                                                                         << "其它"
                                                                         << "LPT7"
                                                                         << "STAR系列兼容";
    QTest::newRow("port name in small letters") << "com2"
                                                << ""
                                                << "COM2"
                                                << "EPSON及POS58兼容";
    QTest::newRow("port name with a colon") << "lpt1:"
                                            << ""
                                            << "LPT1"
                                            << "EPSON及POS58兼容";
    QTest::newRow("device path kept") << "/dev/usb/lp0"
                                      << ""
                                      << "/dev/usb/lp0"
                                      << "EPSON及POS58兼容";
}

void TestPosSettings::drawerSettingsLoad() {
    QFETCH(QString, port);
    QFETCH(QString, type);
    QFETCH(QString, portShown);
    QFETCH(QString, typeShown);
    TestHome home;
    if (!port.isEmpty()) ini().writeString("CashBoxSetting", "Port", port);
    if (!type.isEmpty()) ini().writeString("CashBoxSetting", "PrinterType", type);
    const QString stored = ini().readString("CashBoxSetting", "Port", "(none)");
    QStringList shown;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        shown << d->findChild<QComboBox*>("cbPort")->currentText()
              << d->findChild<QComboBox*>("cbPrint")->currentText()
              << (d->findChild<QCheckBox*>("ckCashBoxAvaiable")->isChecked() ? "on" : "off");
        User::click(d, "Button2");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Rejected));
    QCOMPARE(shown, (QStringList{portShown, typeShown, "off"}));
    // 取消 wrote nothing.
    QCOMPARE(ini().readString("CashBoxSetting", "Port", "(none)"), stored);
}

void TestPosSettings::drawerSettingsSave() {
    TestHome home;
    // A port stored in another spelling stays that port at 确定.
    ini().writeString("CashBoxSetting", "Port", "com2");
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QCOMPARE(ini().readString("CashBoxSetting", "Port").toUpper(), QString("COM2"));

    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::check(d, "ckCashBoxAvaiable", true);
        User::choose(d, "cbPort", "COM2");
        User::choose(d, "cbPrint", "STAR系列兼容");
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY(ini().readBool("CashBoxSetting", "Avaiable"));
    // COM2 chosen where it already showed is no change: the stored spelling stays.
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("com2"));
    QCOMPARE(ini().readString("CashBoxSetting", "PrinterType"), QString("STAR系列兼容"));

    // The drawer of a USB receipt printer is typed in as its device.
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::type(d, "cbPort", "/dev/usb/lp0");
        User::check(d, "ckCashBoxAvaiable", false);
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY(!ini().readBool("CashBoxSetting", "Avaiable", true));
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("/dev/usb/lp0"));
}

// The port list offers the print queues and the devices present after the
// port names; the receipt printer's queue is chosen, kept and shown again,
// also while the print server is down.
void TestPosSettings::drawerPortOnTheQueue() {
    TestHome home;
    FakeSpooler spooler({"TM-T20", "Office"});
    QStringList offered;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        auto* port = d->findChild<QComboBox*>("cbPort");
        for (int i = 0; i < port->count(); ++i)
            offered << port->itemText(i);
        User::choose(d, "cbPort", "TM-T20");
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QCOMPARE(offered.mid(0, 7), (QStringList{"LPT1", "COM1", "COM2", "COM3", "COM4", "TM-T20", "Office"}));
    QCOMPARE(offered.mid(7), PrinterPort::devicesPresent());
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("TM-T20"));
    QVERIFY(home.prompts.shown.isEmpty());

    spooler.down = PrintSpooler::Trouble::NoService;
    QString shown;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        shown = d->findChild<QComboBox*>("cbPort")->currentText();
        User::click(d, "Button2");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Rejected));
    QCOMPARE(shown, QString("TM-T20"));
}

void TestPosSettings::drawerPortRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("message"); // none: kept
    QTest::addColumn<QString>("stored");
    QTest::newRow("no such queue") << "TM-T88" << false << "\"TM-T88\"既不是打印机设备，也不是打印队列"
                                   << "COM2";
    QTest::newRow("a port name misspelt") << "LTP1" << false << "\"LTP1\"既不是打印机设备，也不是打印队列"
                                          << "COM2";
    QTest::newRow("print server down")
        << "TM-T20" << true
        << "打印队列\"TM-T20\"：无法连接打印服务（localhost:631），打印服务没有运行或网络不通"
        << "COM2";
    QTest::newRow("empty") << "  " << false << "请选择钱箱端口"
                           << "COM2";
    QTest::newRow("a queue in other case, completed") << "tm-t20" << false << ""
                                                      << "TM-T20";
    QTest::newRow("a device not plugged in") << "/dev/usb/lp7" << true << ""
                                             << "/dev/usb/lp7";
    QTest::newRow("a port name") << "COM9" << true << ""
                                 << "COM9";
    QTest::newRow("a plain file") << "%home/notes.txt" << false
                                  << "\"%home/notes.txt\"是普通文件，不是打印机设备"
                                  << "COM2";
    QTest::newRow("a character device") << "/dev/null" << false << ""
                                        << "/dev/null";
}

// 确定 with a port that is neither a device nor a queue says so naming it,
// writes nothing and leaves the window open on the port.
void TestPosSettings::drawerPortRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, serverDown);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TestHome home;
    for (QString* text : {&typed, &message, &stored})
        text->replace("%home", home.dir());
    // A plain file typed as the port is refused and left as it was.
    const PlainFile file(home.path("notes.txt"));
    FakeSpooler spooler({"TM-T20"});
    if (serverDown) spooler.down = PrintSpooler::Trouble::NoService;
    ini().writeString("CashBoxSetting", "Port", "COM2");
    bool stayed = false, onPort = false;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::check(d, "ckCashBoxAvaiable", true);
        User::type(d, "cbPort", typed);
        User::click(d, "Button1");
        stayed = d->isVisible();
        QWidget* focus = QApplication::focusWidget();
        onPort = focus && d->findChild<QComboBox*>("cbPort")->isAncestorOf(focus);
        if (stayed) User::click(d, "Button2");
        return d->result();
    });
    const int result = Windows::open("frmCashBoxSetting");
    if (message.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(home.prompts.shown.isEmpty());
        QCOMPARE(ini().readString("CashBoxSetting", "Port"), stored);
        QVERIFY(ini().readBool("CashBoxSetting", "Avaiable"));
        return;
    }
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QVERIFY(stayed);
    QVERIFY(onPort);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), stored);
    QVERIFY(!ini().readBool("CashBoxSetting", "Avaiable", false));
    QVERIFY(spooler.jobs.isEmpty());
    QVERIFY(file.untouched());
}

// A port stored as a plain file is kept at 确定 when it is not changed, so
// that the drawer can be switched off; the file is not touched.
void TestPosSettings::drawerStoredOnPlainFileSwitchedOff() {
    TestHome home;
    const PlainFile file(home.path("notes.txt"));
    ini().writeString("CashBoxSetting", "Port", file.path);
    ini().writeBool("CashBoxSetting", "Avaiable", true);
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::check(d, "ckCashBoxAvaiable", false);
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY(home.prompts.shown.isEmpty());
    QVERIFY(!ini().readBool("CashBoxSetting", "Avaiable", true));
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), file.path);
    QVERIFY(file.untouched());
}

void TestPosSettings::drawerSettingsWhenThePrintServiceFails_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("opening"); // said as the window opens
    QTest::addColumn<QString>("service"); // said of the print service when a queue is chosen
    QTest::newRow("takes the connection, never answers")
        << int(StandInPrintServer::Kind::Silent) << "打印服务（%1）没有应答，未能列出打印队列"
        << "打印服务（%1）没有应答";
    QTest::newRow("nothing listens") << int(StandInPrintServer::Kind::Absent) << ""
                                     << "无法连接打印服务（%1），打印服务没有运行或网络不通";
}

// With the print server failing and the drawer on its queue, 钱箱设置 opens
// within a few seconds showing the queue, switches the drawer off and sets a
// COM port; a queue chosen now is refused, saying why.
void TestPosSettings::drawerSettingsWhenThePrintServiceFails() {
    QFETCH(int, kind);
    QFETCH(QString, opening);
    QFETCH(QString, service);
    TestHome home;
    StandInPrintServer server{StandInPrintServer::Kind(kind)};
    opening = opening.arg(server.service());
    const QStringList opened = opening.isEmpty() ? QStringList() : QStringList{opening};
    ini().writeString("CashBoxSetting", "Port", "TM-T20");
    ini().writeBool("CashBoxSetting", "Avaiable", true);
    QElapsedTimer timer;
    qint64 waited = -1;
    QString shown;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        waited = timer.elapsed();
        shown = d->findChild<QComboBox*>("cbPort")->currentText();
        User::check(d, "ckCashBoxAvaiable", false);
        User::click(d, "Button1");
        return d->result();
    });
    timer.start();
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY2(waited < 8000, qPrintable(QString::number(waited)));
    QCOMPARE(shown, QString("TM-T20"));
    QCOMPARE(home.prompts.texts(), opened);
    QVERIFY(!ini().readBool("CashBoxSetting", "Avaiable", true));
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("TM-T20"));

    home.prompts.clear();
    bool stayed = false;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        User::type(d, "cbPort", "TM-T30");
        User::click(d, "Button1");
        stayed = d->isVisible();
        User::choose(d, "cbPort", "COM2");
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY(stayed);
    QCOMPARE(home.prompts.texts(),
             opened + QStringList{"打印队列\"TM-T30\"：" + service.arg(server.service())});
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("COM2"));
}

void TestPosSettings::receiptSettingsSaveColumns() {
    TestHome home;
    ini().writeString("pos_setting", "title1", "欢迎");
    const QString defaults = "0 商品名称 spmingcheng 9 0; 1 单价 danjia 5 0; 2 折扣 zhekou 5 0; "
                             "3 数量 shuliang 5 0; 4 总额 xjjine 5 0";
    QCOMPARE(layoutRows(), defaults);
    QStringList loaded;
    home.prompts.onDialog("pos_set_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("grid");
        loaded << d->findChild<QLineEdit*>("title1")->text() << grid->footerText("Title")
               << grid->footerText("Width")
               << static_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(grid->viewColumn("Field")))
                      ->displayText(grid->value(0, "Field"), QLocale());
        // Chinese text comes in as an input method delivers it, pasted whole.
        User::paste(User::control(d, "title1"), "欢迎光临");
        User::paste(User::control(d, "end1"), "谢谢惠顾");
        User::type(d, "RzComboBox1", "/dev/usb/lp0");
        User::check(d, "RzCheckBox1", true);
        // A new column for the unit, completed in the grid.
        User::click(d, "RzBitBtn3");
        QWidget* title = editCell(grid, 5, "Title");
        User::paste(title, "单位");
        User::key(title, Qt::Key_Return);
        QWidget* field = editCell(grid, 5, "Field");
        User::choose(grid, "Field", "单位");
        User::key(field, Qt::Key_Return);
        QWidget* width = editCell(grid, 5, "Width");
        User::typeKeys(width, "4");
        User::key(width, Qt::Key_Return);
        // The discount column goes, the price column is aligned right.
        QWidget* align = editCell(grid, 1, "Align");
        User::choose(grid, "Align", "右对齐");
        User::key(align, Qt::Key_Return);
        editCell(grid, 2, "Title");
        User::key(User::control(grid, "Title"), Qt::Key_Escape);
        User::click(d, "RzBitBtn4");
        loaded << grid->footerText("Title") << grid->footerText("Width");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QCOMPARE(Windows::open("pos_set_frm"), int(QDialog::Accepted));
    // The field shows its caption, the goods name's from [sp].
    const QString name = ini().readString("sp", "mingcheng", "商品名称");
    QCOMPARE(loaded, (QStringList{"欢迎", "5", "29", name, "5", "28"}));
    QCOMPARE(layoutRows(), QString("0 商品名称 spmingcheng 9 0; 1 单价 danjia 5 1; 3 数量 shuliang 5 0; "
                                   "4 总额 xjjine 5 0; 5 单位 spdanwei 4 0"));
    const PosSettings s = PosSettings::Load();
    QCOMPARE(s.title1, QString("欢迎光临"));
    QCOMPARE(s.end1, QString("谢谢惠顾"));
    QCOMPARE(s.pos, QString("/dev/usb/lp0"));
    QVERIFY(s.printpos);
}

void TestPosSettings::receiptSettingsCancelWritesNothing() {
    TestHome home;
    const QString before = layoutRows();
    home.prompts.onDialog("pos_set_frm", [&](QDialog* d) {
        User::paste(User::control(d, "title1"), "欢迎光临");
        User::check(d, "RzCheckBox1", true);
        User::click(d, "RzBitBtn3");
        User::click(d, "RzBitBtn4");
        User::click(d, "RzBitBtn4");
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    QCOMPARE(Windows::open("pos_set_frm"), int(QDialog::Rejected));
    QCOMPARE(layoutRows(), before);
    QVERIFY(!ini().valueExists("pos_setting", "title1"));
    QVERIFY(!ini().valueExists("pos_setting", "printpos"));
}

// The receipt printer's list waits a few seconds for a print server that never
// answers, then the window opens with the printer as it is set, saying why the
// list holds no queues.
void TestPosSettings::receiptSettingsWithSilentPrintServer() {
    TestHome home;
    StandInPrintServer server{StandInPrintServer::Kind::Silent};
    ini().writeString("pos_setting", "pos", "TM-T20");
    QElapsedTimer timer;
    qint64 waited = -1;
    QString shown;
    home.prompts.onDialog("pos_set_frm", [&](QDialog* d) {
        waited = timer.elapsed();
        shown = d->findChild<QComboBox*>("RzComboBox1")->currentText();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    timer.start();
    QCOMPARE(Windows::open("pos_set_frm"), int(QDialog::Rejected));
    QVERIFY2(waited < 8000, qPrintable(QString::number(waited)));
    QCOMPARE(shown, QString("TM-T20"));
    QCOMPARE(home.prompts.texts(),
             QStringList{"打印服务（" + server.service() + "）没有应答，未能列出打印队列"});
}

// Another PC changes a column width and the receipt's last line while F10 is
// open here: only the title changed here, 确定 keeps both; a width changed at
// both PCs is told, nothing is written, and the columns show as they now stand.
void TestPosSettings::receiptSettingsKeepAnotherPcsChanges() {
    TestHome home;
    ini().writeString("pos_setting", "end1", "谢谢");
    home.prompts.onDialog("pos_set_frm", [&](QDialog* d) {
        OtherPc::exec("update Pos_Setting set Width = 12 where Field = 'spmingcheng'");
        ini().writeString("pos_setting", "end1", "欢迎再来"); // the shared settings file, written there
        User::paste(User::control(d, "title1"), "欢迎光临");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QCOMPARE(Windows::open("pos_set_frm"), int(QDialog::Accepted));
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(layoutRows(), QString("0 商品名称 spmingcheng 12 0; 1 单价 danjia 5 0; 2 折扣 zhekou 5 0; "
                                   "3 数量 shuliang 5 0; 4 总额 xjjine 5 0"));
    QCOMPARE(ini().readString("pos_setting", "title1"), QString("欢迎光临"));
    QCOMPARE(ini().readString("pos_setting", "end1"), QString("欢迎再来"));
    QVERIFY(!ini().valueExists("pos_setting", "printpos"));

    QString widthShown;
    home.prompts.onDialog("pos_set_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("grid");
        OtherPc::exec("update Pos_Setting set Width = 10 where Field = 'danjia'");
        QWidget* width = editCell(grid, 1, "Width");
        User::typeKeys(width, "7");
        User::key(width, Qt::Key_Return);
        User::paste(User::control(d, "end1"), "再见");
        User::click(d, "RzBitBtn1");
        widthShown = grid->value(1, "Width").toString();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    QCOMPARE(Windows::open("pos_set_frm"), int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), QStringList{RecordEdit::ChangedText});
    QCOMPARE(widthShown, QString("10"));
    QCOMPARE(layoutRows(), QString("0 商品名称 spmingcheng 12 0; 1 单价 danjia 10 0; 2 折扣 zhekou 5 0; "
                                   "3 数量 shuliang 5 0; 4 总额 xjjine 5 0"));
    QCOMPARE(ini().readString("pos_setting", "end1"), QString("欢迎再来"));
}

// Another PC sets the port and the printer type while F9 is open here: the
// drawer switched on here, 确定 keeps both as that PC set them.
void TestPosSettings::drawerSettingsKeepAnotherPcsChanges() {
    TestHome home;
    home.prompts.onDialog("frmCashBoxSetting", [&](QDialog* d) {
        ini().writeString("CashBoxSetting", "PrinterType", "STAR系列兼容"); // written there
        ini().writeString("CashBoxSetting", "Port", "COM3");
        User::check(d, "ckCashBoxAvaiable", true);
        User::click(d, "Button1");
        return d->result();
    });
    QCOMPARE(Windows::open("frmCashBoxSetting"), int(QDialog::Accepted));
    QVERIFY(ini().readBool("CashBoxSetting", "Avaiable"));
    QCOMPARE(ini().readString("CashBoxSetting", "PrinterType"), QString("STAR系列兼容"));
    QCOMPARE(ini().readString("CashBoxSetting", "Port"), QString("COM3"));
}

QTEST_MAIN(TestPosSettings)
#include "tst_possettings.moc"
