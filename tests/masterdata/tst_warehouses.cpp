// The warehouse list and editor driven through their controls: required,
// unique and reserved names, the gift warehouse left out, delete guards and
// the hand-back of a chosen warehouse to its caller.

#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "fakecaller.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/ckcz_caozuo.h"
#include "otherpc.h"
#include "stock/diaoboz.h"
#include "testhome.h"
#include "user.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// Slots come in _data/test pairs; each test seeds warehouses with addWarehouse, registers handlers
// for the list ck_jiben_frm and the editor ckcz_caozuo_frm, and opens the list, which makes
// Windows::open return what the handler returned.
class TestWarehouses : public QObject {
    Q_OBJECT
  private slots:
    void addRefusesBadNames_data();
    void addRefusesBadNames();
    void addSavesAndShowsTheNewRow();
    void editKeepsCodeAndAcceptsOtherName();
    void deleteGuards_data();
    void deleteGuards();
    void anotherPcChangesTheWarehouse();
    void pickerReturnsToItsOpener();
    void transferSidesAndSameWarehouse();
    void saveThatCannotWriteSaysWhy();
};

namespace {
// Inserts a row with the given code and name and sfmr '否', bypassing the editor.
void addWarehouse(const QString& code, const QString& name) {
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values (?, ?, '否')", {code, name});
}

// Opens the list, presses one of its tool buttons and fills the editor with `name`.
void runEditor(TestHome& home, const char* button, const QString& name, int row = 0) {
    home.prompts.onDialog("ckcz_caozuo_frm", [name](QDialog* d) {
        User::type(d, "mingcheng", name);
        User::type(d, "lianxiren", "张三");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // The grid row is selected by view position, 0 unless given, before the button opens the
    // editor inside this handler; the editor handler then types the name and 张三 as contact and
    // saves.
    home.prompts.onDialog("ck_jiben_frm", [button, row](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->selectViewRow(row);
        User::click(d, button);
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
}

// Counts rows with exactly that name, passed as a bound parameter.
int count(const QString& name) {
    return dm->Scalar("select count(*) from ck where mingcheng = ?", {name}).toInt();
}
} // namespace

// A name of only spaces must be refused like an empty one; the duplicate matches the seeded CKA;
// each of the two reserved names has its own message.
void TestWarehouses::addRefusesBadNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "仓库名称为必填项目";
    QTest::newRow("blank") << "  "
                           << "仓库名称为必填项目";
    QTest::newRow("duplicate") << "北区仓库"
                               << "仓库名称不能重复";
    QTest::newRow("reserved word") << "赠品库存"
                                   << "赠品库存不能添加，为系统保留字";
    QTest::newRow("gift warehouse") << "赠品仓库"
                                    << "赠品仓库不能添加，为系统保留字";
}

void TestWarehouses::addRefusesBadNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    int result = -1;
    home.prompts.onDialog("ckcz_caozuo_frm", [&](QDialog* d) {
        User::type(d, "mingcheng", name);
        User::click(d, "RzBitBtn1");
        result = d->isVisible() ? 0 : 1; // still open after the refusal
        return d->result();
    });
    home.prompts.onDialog("ck_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QCOMPARE(home.prompts.texts(), QStringList{message});
    QCOMPARE(result, 0);
    // Only the seeded row remains after the refusal.
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 1);
}

void TestWarehouses::addSavesAndShowsTheNewRow() {
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    addWarehouse("CKB", "赠品仓库"); // the gift warehouse, made by the points bill
    QString current;
    int shown = 0;
    bool codeHidden = false;
    home.prompts.onDialog("ckcz_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "南区仓库");
        User::choose(d, "sfmr", "是");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ck_jiben_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // The code column is expected hidden in the list.
        codeHidden = !grid->isFieldVisible("bianhao");
        User::click(d, "RzToolButton1");
        // 2 rows, CKA and the new one: CKB is in the table but, named as the gift warehouse, is
        // not listed.
        shown = grid->rowCountShown();
        current = grid->currentValue("mingcheng").toString();
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QVERIFY(home.prompts.shown.isEmpty());
    QVERIFY(codeHidden);
    QCOMPARE(shown, 2); // the gift warehouse stays out of the list
    QCOMPARE(current, QString("南区仓库"));
    QSqlQuery q = dm->OpenSQL("select bianhao, pinyin, sfmr from ck where mingcheng = '南区仓库'");
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString().startsWith("CK"));
    // The expected pinyin is the initials of the name's syllables: 南区仓库 gives nqck.
    QCOMPARE(q.value(1).toString(), QString("nqck"));
    QCOMPARE(q.value(2).toString(), QString("是"));
}

void TestWarehouses::editKeepsCodeAndAcceptsOtherName() {
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    addWarehouse("CKB", "南区仓库");
    QString loaded;
    home.prompts.onDialog("ckcz_caozuo_frm", [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("mingcheng");
        loaded = name->text();
        User::type(name, "南区仓库"); // another warehouse's name: accepted when editing
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("ck_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "CKA");
        User::click(d, "RzToolButton3");
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QCOMPARE(loaded, QString("北区仓库"));
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(dm->Scalar("select mingcheng from ck where bianhao = 'CKA'").toString(), QString("南区仓库"));
    // Still two rows: CKA was changed in place and kept its code.
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), 2);

    // The reserved name is refused in edit mode too.
    runEditor(home, "RzToolButton3", "赠品仓库");
    QCOMPARE(home.prompts.lastText(), QString("赠品仓库不能添加，为系统保留字"));
    QCOMPARE(count("赠品仓库"), 0);
}

void TestWarehouses::deleteGuards_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("whileAsking"); // booked at another PC while the question is open
    QTest::addColumn<bool>("kept");
    // A kc row with quantity 0 still counts as a reference.
    const QString stock = "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 0, ?)";
    const QString purchase = "insert into jhc (liushuihao, spbianhao, ckbianhao) values ('JH1', 'SP1', ?)";
    QTest::newRow("stock row of nothing") << stock << false << true;
    QTest::newRow("purchase line") << purchase << false << true;
    QTest::newRow("sales line")
        << "insert into yewuc (liushuihao, spbianhao, ckbianhao) values ('XS1', 'SP1', ?)" << false << true;
    QTest::newRow("unused") << "" << false << false;
    QTest::newRow("stock booked while asking") << stock << true << true;
    QTest::newRow("purchase booked while asking") << purchase << true << true;
}

void TestWarehouses::deleteGuards() {
    QFETCH(QString, use);
    QFETCH(bool, whileAsking);
    QFETCH(bool, kept);
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    if (whileAsking)
        home.prompts.whileAsking = [use] { OtherPc::exec(use, {"CKA"}); };
    else if (!use.isEmpty())
        dm->ExecSQL(use, {"CKA"});
    // Without whileAsking the first answer queued is No, then Yes; with whileAsking one question
    // is expected, so only Yes is queued. The kept rows refused up front use no answer.
    if (!whileAsking) home.prompts.answers << QMessageBox::No;
    home.prompts.answers << QMessageBox::Yes;
    int rows = -1, afterNo = -1;
    home.prompts.onDialog("ck_jiben_frm", [&](QDialog* d) {
        auto* del = d->findChild<QToolButton*>("RzToolButton2");
        User::click(del);
        // For the unused row the first click was answered No, so the row must still be there,
        // count 1, before the second click answers Yes.
        if (!kept && !whileAsking) {
            afterNo = dm->Scalar("select count(*) from ck").toInt();
            User::click(del);
        }
        rows = d->findChild<DataGrid*>("DBGridEh1")->rowCountShown();
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QCOMPARE(dm->Scalar("select count(*) from ck").toInt(), kept ? 1 : 0);
    // The grid must agree with the table: 1 row left when kept, 0 after the delete.
    QCOMPARE(rows, kept ? 1 : 0);
    if (!kept) QCOMPARE(afterNo, 1); // answered No first
    if (whileAsking)
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"确实要删除所选中的数据么?", "此仓库有相关连接，不能删除"}));
    else if (kept)
        QCOMPARE(home.prompts.texts(), QStringList{"此仓库有相关连接，不能删除"});
    else
        QCOMPARE(home.prompts.texts(),
                 (QStringList{"确实要删除所选中的数据么?", "确实要删除所选中的数据么?"}));
}

// Another PC edits or deletes the warehouse while it is open here.
void TestWarehouses::anotherPcChangesTheWarehouse() {
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng, dianhua, lianxiren, sfmr) values "
                "('CKA', '北区仓库', '111', '张三', '否')");
    // Opens the list, locates CKA, opens the editor and runs steps inside it; an editor still
    // visible after steps reports Rejected.
    auto edit = [&](const std::function<void(QDialog*)>& steps) {
        home.prompts.onDialog("ckcz_caozuo_frm", [steps](QDialog* d) {
            steps(d);
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        });
        home.prompts.onDialog("ck_jiben_frm", [](QDialog* d) {
            d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "CKA");
            User::click(d, "RzToolButton3");
            return int(QDialog::Rejected);
        });
        Windows::open("ck_jiben_frm");
    };
    // Joins name, phone and contact with '/' so one compare covers all three columns.
    auto row = [] {
        return dm
            ->Scalar("select mingcheng || '/' || dianhua || '/' || lianxiren from ck where bianhao = 'CKA'")
            .toString();
    };
    // The phone changed there, the contact here: both stay.
    edit([](QDialog* d) {
        // Different fields changed on each side merge: 222 from there and 李四 from here both end up
        // in the row.
        OtherPc::exec("update ck set dianhua = '222' where bianhao = 'CKA'");
        User::type(d, "lianxiren", "李四");
        User::click(d, "RzBitBtn1");
    });
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(row(), QString("北区仓库/222/李四"));

    // The phone changed at both: told, nothing written, the phone shown as it
    // now stands, the name typed here kept and saved with the phone typed again.
    QStringList shown;
    edit([&](QDialog* d) {
        // Both sides change dianhua: the first save is refused with the message naming 电话, writes
        // nothing, and reloads 333 while keeping the typed name 东区仓库 and the contact.
        OtherPc::exec("update ck set dianhua = '333' where bianhao = 'CKA'");
        User::type(d, "dianhua", "444");
        User::type(d, "mingcheng", "东区仓库");
        User::click(d, "RzBitBtn1");
        for (const char* name : {"mingcheng", "dianhua", "lianxiren"})
            shown << d->findChild<QLineEdit*>(name)->text();
        // Changed again over what is shown, it saves.
        User::type(d, "dianhua", "444");
        User::click(d, "RzBitBtn1");
    });
    QCOMPARE(home.prompts.texts(), QStringList{KeptWork::message(RecordEdit::ChangedText, {"电话"})});
    QCOMPARE(shown, (QStringList{"东区仓库", "333", "李四"}));
    QCOMPARE(row(), QString("东区仓库/444/李四"));

    // Deleted there while the list still shows it: the delete here says so.
    home.prompts.clear();
    home.prompts.onDialog("ck_jiben_frm", [](QDialog* d) {
        d->findChild<DataGrid*>("DBGridEh1")->locate("bianhao", "CKA");
        // The row is deleted after locate, so the list still shows it; after the question the
        // delete finds no row and says 记录已不存在.
        OtherPc::exec("delete from ck where bianhao = 'CKA'");
        User::click(d, "RzToolButton2");
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QCOMPARE(home.prompts.texts(), (QStringList{"确实要删除所选中的数据么?", "记录已不存在"}));
}

void TestWarehouses::pickerReturnsToItsOpener() {
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    addWarehouse("CKB", "南区仓库");
    QList<int> results;
    // Registers a handler that chooses row either by chooseRow or by a click then a double-click,
    // reports 99 if the list stayed open, and opens the list through choose for opener or, with
    // nullptr, by itself.
    auto pick = [&](int row, bool doubleClick, FakeCaller* opener) {
        home.prompts.onDialog("ck_jiben_frm", [row, doubleClick](QDialog* d) {
            auto* grid = d->findChild<DataGrid*>("DBGridEh1");
            if (doubleClick) {
                grid->selectViewRow(row);
                const QPoint at = grid->visualRect(grid->currentIndex()).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            } else {
                chooseRow(grid, row);
            }
            return d->isVisible() ? 99 : d->result();
        });
        results << (opener ? Tck_jiben_frm::choose(&opener->window, {Picker::taking(opener->take())})
                           : Windows::open("ck_jiben_frm"));
    };
    FakeCaller pos("ck"), sale("ck"), bundle("ck");
    pick(0, false, nullptr); // opened as a list, not for choosing: stays open
    QCOMPARE(results.last(), 99);
    QVERIFY(pos.edit()->text().isEmpty() && sale.edit()->text().isEmpty());

    // A double-click on row 1 chooses CKB for sale; pos, opened with the same field name ck, stays
    // empty.
    pick(1, true, &sale);
    QCOMPARE(results.last(), int(QDialog::Accepted));
    QCOMPARE(sale.edit()->text(), QString("南区仓库"));
    QCOMPARE(Picker::code(sale.edit()), QString("CKB"));
    QVERIFY(pos.edit()->text().isEmpty()); // only the window that opened it

    // A later pick into bundle leaves sale's earlier CKB in place.
    pick(0, false, &bundle);
    QCOMPARE(Picker::code(bundle.edit()), QString("CKA"));
    QCOMPARE(Picker::code(sale.edit()), QString("CKB"));
    QVERIFY(pos.edit()->text().isEmpty());
}

// The transfer window has two picker buttons, SpeedButton2 filling ck0 and SpeedButton1 filling
// ck1; both open ck_jiben_frm, whose handler chooses the row held in row.
void TestWarehouses::transferSidesAndSameWarehouse() {
    TestHome home;
    addWarehouse("CKA", "北区仓库");
    addWarehouse("CKB", "南区仓库");
    FakeCaller pos("ck"); // another open window that chooses warehouses
    int row = 0, result = 0;
    home.prompts.onDialog("ck_jiben_frm", [&](QDialog* d) {
        chooseRow(d->findChild<DataGrid*>("DBGridEh1"), row);
        result = d->isVisible() ? 99 : d->result();
        return result;
    });
    bool shown = false;
    home.prompts.onDialog("diaoboz_frm", [&](QDialog* d) {
        auto* transfer = static_cast<Tdiaoboz_frm*>(d);
        // The checks sit in a lambda called at once because QCOMPARE returns from its function on
        // failure, which needs a void function while this handler returns int; shown is set only
        // when all of them pass.
        [&] {
            User::click(transfer, "SpeedButton2"); // the source
            QCOMPARE(Picker::code(transfer->ck0), QString("CKA"));

            // row is still 0, CKA, the source already chosen: refused with the same-warehouse
            // message, the picker stays open (99) and ck1 stays empty.
            User::click(transfer, "SpeedButton1"); // the same as the target: refused, the picker stays open
            QCOMPARE(result, 99);
            QCOMPARE(home.prompts.lastText(), QString("调出仓库 和调入仓库不能是同一个仓库"));
            QVERIFY(transfer->ck1->text().isEmpty());

            // Row 1 is CKB, which differs from the source, so this choice is accepted into ck1 and
            // ck0 keeps CKA.
            row = 1;
            User::click(transfer, "SpeedButton1");
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(transfer->ck1->text(), QString("南区仓库"));
            QCOMPARE(Picker::code(transfer->ck1), QString("CKB"));
            QCOMPARE(Picker::code(transfer->ck0), QString("CKA"));
            shown = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::open("diaoboz_frm");
    QVERIFY(shown);
    // pos, a window that also chooses warehouses, received nothing from either pick.
    QVERIFY(pos.edit()->text().isEmpty());
}

QTEST_MAIN(TestWarehouses)
#include "tst_warehouses.moc"

// A save the database cannot write says that the save failed and why, in the
// shop's words; nothing is written and the editor stays open to try again.
void TestWarehouses::saveThatCannotWriteSaysWhy() {
    TestHome home;
    bool stillOpen = false;
    bool blocked = false;
    home.prompts.onDialog("ckcz_caozuo_frm", [&](QDialog* d) {
        User::type(d, "mingcheng", "南区仓库");
        // The file's journal cannot be made: a link the database will not follow stands in its place.
        blocked = QFile::link(home.path("elsewhere"), home.path("txl.mdb-journal"));
        User::click(d, "RzBitBtn1");
        // Read right after the press: not Accepted means the editor did not close with success.
        stillOpen = d->result() != QDialog::Accepted;
        // The link is removed before returning so the rest of this test can write and read again.
        QFile::remove(home.path("txl.mdb-journal"));
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("ck_jiben_frm", [](QDialog* d) {
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("ck_jiben_frm");
    QVERIFY(blocked);
    QVERIFY(stillOpen);
    QCOMPARE(home.prompts.texts().size(), 1);
    const QString told = home.prompts.lastText();
    // The text must begin with the save-failed words and end with the reason given for the link;
    // QVERIFY2 prints the actual text if it does not.
    QVERIFY2(told.startsWith("保存失败：") && told.endsWith("（是不能使用的符号链接）"), qPrintable(told));
    // Nothing was written under the typed name.
    QCOMPARE(count("南区仓库"), 0);
}
