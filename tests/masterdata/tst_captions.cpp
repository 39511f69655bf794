// The column-caption editors: what they write to "data/sys.ini", how the open
// list retitles its columns, and the label rule of the edit dialogs.

#include "core/data/dm.h"
#include "core/data/inifile.h"
#include "core/ui/b_jiben.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "testhome.h"
#include "user.h"
#include "writelock.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class TestCaptions : public QObject {
    Q_OBJECT
  private slots:
    void goodsNameRetitlesList();
    void staffQqKeyIgnoresCase();
    void emptyEditsFallBackToDefaults();
    void unwritableFileIsTold();
};

void TestCaptions::goodsNameRetitlesList() {
    TestHome home;
    QString before, after;
    int pages = 0;
    home.prompts.onDialog("spzd_caozuo_frm", [&](QDialog* d) {
        pages = d->findChild<QTabWidget*>("RzPageControl1")->count();
        // Another PC retitles another column meanwhile.
        IniFile(dm->RzRegIniFile1.path()).writeString("sp", "danwei", "计量");
        User::type(d, "mingcheng", "品名");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        before = grid->caption("mingcheng");
        User::trigger(d, "N4");
        after = grid->caption("mingcheng");
        return int(QDialog::Rejected);
    });
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '总仓')");
    Windows::open("sp_jiben_frm");
    QCOMPARE(pages, 2);
    QVERIFY(before != QString("品名"));
    QCOMPARE(after, QString("品名"));
    QCOMPARE(dm->RzRegIniFile1.readString("sp", "mingcheng"), QString("品名"));
    QCOMPARE(dm->RzRegIniFile1.readString("sp", "danwei"), QString("计量"));
    // A key the dialog does not offer keeps its value.
    QCOMPARE(dm->RzRegIniFile1.readString("sp", "pfjia2"), QString("批发价2"));
}

void TestCaptions::staffQqKeyIgnoresCase() {
    TestHome home;
    QString column, label, reopened;
    home.prompts.onDialog("ywyzd_caozuo_frm", [&](QDialog* d) {
        // "qq" is on the second page: the user opens its tab first.
        QTabBar* tabs = d->findChild<QTabWidget*>("RzPageControl1")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        User::type(d, "qq", "QQ号码");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ywycz_caozuo_frm", [&](QDialog* d) {
        label = d->findChild<QLabel*>("Rzqq")->text();
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("ywy_jiben_frm", [&](QDialog* d) {
        User::trigger(d, "N4");
        column = d->findChild<DataGrid*>("DBGridEh1")->caption("QQ");
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QCOMPARE(column, QString("QQ号码"));
    QCOMPARE(label, QString("QQ号码"));
    // The next opening of the list reads it too.
    home.prompts.onDialog("ywy_jiben_frm", [&](QDialog* d) {
        reopened = d->findChild<DataGrid*>("DBGridEh1")->caption("QQ");
        return int(QDialog::Rejected);
    });
    Windows::open("ywy_jiben_frm");
    QCOMPARE(reopened, QString("QQ号码"));
}

// 确定 with edits left empty removes their keys: lists show the column name,
// dialogs their designed captions, instead of blank captions.
void TestCaptions::emptyEditsFallBackToDefaults() {
    TestHome home;
    dm->RzRegIniFile1.eraseSection("ck"); // only the captions this test sets
    dm->RzRegIniFile1.writeString("ck", "mingcheng", "库名");
    dm->RzRegIniFile1.writeString("ck", "dizhi", "所在地");
    QString loaded, renamed, label, cleared, editorLabel;
    home.prompts.onDialog("ckzd_caozuo_frm", [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("mingcheng");
        loaded = name->text();
        label = d->findChild<QLabel*>("Rzmingcheng")->text();
        User::type(name, "");
        User::type(d, "lianxiren", "负责人");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ckcz_caozuo_frm", [&](QDialog* d) {
        editorLabel =
            d->findChild<QLabel*>("Rzmingcheng")->text() + "|" + d->findChild<QLabel*>("Rzlianxiren")->text();
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("ck_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        renamed = grid->caption("mingcheng");
        User::trigger(d, "N4");
        cleared =
            grid->caption("mingcheng") + "|" + grid->caption("lianxiren") + "|" + grid->caption("dizhi");
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QCOMPARE(renamed, QString("库名"));
    QCOMPARE(loaded, QString("库名"));
    QCOMPARE(label, QString("库名"));                      // the label rule holds in the caption editor too
    QCOMPARE(cleared, QString("mingcheng|负责人|所在地")); // an untouched edit keeps its value
    QCOMPARE(editorLabel, QString("仓库名称：|负责人"));
    QVERIFY(!dm->RzRegIniFile1.valueExists("ck", "mingcheng"));
    QVERIFY(!dm->RzRegIniFile1.valueExists("ck", "pinyin")); // left empty, never written
    QCOMPARE(dm->RzRegIniFile1.readString("ck", "lianxiren"), QString("负责人"));
}

// Captions that cannot be written are told and the editor stays open; the
// list keeps the captions the file holds.
void TestCaptions::unwritableFileIsTold() {
    TestHome home;
    const QString file = home.path("data/sys.ini");
    WriteLock lock(file);
    if (!lock.locked()) QSKIP("cannot make the file read-only here");
    bool stayed = false;
    QString after;
    home.prompts.onDialog("spzd_caozuo_frm", [&](QDialog* d) {
        User::type(d, "mingcheng", "品名");
        User::click(d, "RzBitBtn1");
        stayed = d->isVisible();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        User::trigger(d, "N4");
        after = d->findChild<DataGrid*>("DBGridEh1")->caption("mingcheng");
        return int(QDialog::Rejected);
    });
    const QString before = dm->RzRegIniFile1.readString("sp", "mingcheng");
    Windows::open("sp_jiben_frm");
    QVERIFY(stayed);
    QCOMPARE(home.prompts.texts(), QStringList{"设置文件无法写入：" + QDir::toNativeSeparators(file)});
    QCOMPARE(dm->RzRegIniFile1.readString("sp", "mingcheng"), before);
    QCOMPARE(after, before);
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
