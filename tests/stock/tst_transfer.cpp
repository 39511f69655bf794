// Transfers between warehouses: the bill driven through its controls and
// pickers, its refusals and questions, the quantity dialog, the same-barcode
// choice, the list with its delete and view, and the printouts.

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/report/reportpreview.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "filereaders.h"
#include "masterdata/sp_jiben1.h"
#include "otherpc.h"
#include "stock/diaoboz.h"
#include "stock/diaoboz_ck.h"
#include "stock/diaoboz_xx.h"
#include "stock/transfer.h"
#include "transferfixture.h"

#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQuery>

using namespace TransferFixture;

namespace {
// CK1 holds SP10 10 and SP11 2, CK2 SP10 4; SP12 has no row in CK1; SP13 is a
// service; SP14 and SP15 share a barcode with SP16, which CK1 does not hold.
void shop() {
    // The fourth goods argument "否" is what makes SP13 a service for the refusals tested below.
    // SP14, SP15 and SP16 share barcode 6905.
    setUp();
    goods("SP10", "毛巾", "6901");
    goods("SP11", "牙刷", "6902");
    goods("SP12", "杯子", "6903");
    goods("SP13", "包装服务", "6904", "否");
    goods("SP14", "红杯", "6905");
    goods("SP15", "蓝杯", "6905");
    goods("SP16", "绿杯", "6905");
    stockRow("SP10", "CK1", 10);
    stockRow("SP11", "CK1", 2);
    stockRow("SP10", "CK2", 4);
    stockRow("SP14", "CK1", 1);
    stockRow("SP15", "CK1", 1);
    stockRow("SP16", "CK2", 1);
    // With this tceshi row in place, the transfer window starts at DB124, as the worked example
    // expects.
    dm->ExecSQL("insert into tceshi (id, t) values (123, '1')");
}

// Source CK1, target CK2 and staff YWY7, chosen through the pickers.
void chooseHead(TestHome& home, Tdiaoboz_frm* w) {
    // Each answerPicker is queued before the click that opens that picker: SpeedButton2 for the
    // source, SpeedButton1 for the target and SpeedButton3 for staff. The source is chosen first
    // because the target button refuses without one.
    answerPicker(home, "ck_jiben_frm", "CK1");
    User::click(w, "SpeedButton2");
    answerPicker(home, "ck_jiben_frm", "CK2");
    User::click(w, "SpeedButton1");
    answerPicker(home, "ywy_jiben_frm1", "YWY7");
    User::click(w, "SpeedButton3");
}

// Reads the window's unsaved lines in grid order as "code quantity", for example "SP10 3". A
// single string comparison then checks both order and amounts.
QStringList lines(Tdiaoboz_frm* w) {
    QStringList out;
    for (int r = 0; r < w->ADOQc->count(); ++r)
        out << w->ADOQc->value(r, "spbianhao").toString() + " " +
                   floatText(w->ADOQc->value(r, "shuliang").toDouble());
    return out;
}

// The goods picker adds `code` with the quantity; the quantity dialog confirms.
void addThroughPicker(TestHome& home, const QString& code, const QString& quantity) {
    // Both handlers are registered before the caller clicks the window's add button. The goods
    // picker types the quantity into RzEdit2, picks the code and confirms with RzBitBtn3. The
    // quantity dialog that follows is confirmed unchanged with RzBitBtn1.
    home.prompts.onDialog("diaoboxg_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm1", [code, quantity](QDialog* d) {
        User::type(d, "RzEdit2", quantity);
        // QVERIFY returns from the function it is in, so it is wrapped in a void lambda inside a
        // handler that must return an int. The same pattern recurs in the handlers below.
        [&] { QVERIFY(pick(d, code)); }();
        User::click(d, "RzBitBtn3");
        return d->result();
    });
}
} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
  private slots:
    void workedExampleAndDelete();
    void refusals();
    void saveChecks_data();
    void saveChecks();
    void pickerRules();
    void quantityDialog();
    void sameBarcodeChoice();
    void serviceGoodsScannedIsRefused();
    void pickerCancelAndDeleteGuard();
    void failedSaveSaysSoAndKeepsTheLines();
    void refusesATargetGoneMeanwhile();
    void printoutsAndView();
};

void TestTransfer::workedExampleAndDelete() {
    TestHome home;
    shop();
    // A printshow value of 2 for diaoboz_pas keeps the save from printing, so no preview dialog
    // interrupts the worked example.
    dm->RzRegIniFile1.writeInteger("printshow", "diaoboz_pas", 2);
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        QCOMPARE(w->bianhao->text(), QString("DB124"));
        chooseHead(home, w);
        QCOMPARE(w->ck0->text(), QString("一号仓"));
        QCOMPARE(w->ck1->text(), QString("二号仓"));
        QCOMPARE(w->ywy->text(), QString("李四"));
        // Three scans of one barcode add up on one line, SP10 3, and each scan empties the barcode
        // field.
        for (int i = 0; i < 3; ++i)
            scan(w, "6901");
        QCOMPARE(w->tiaoxingma->text(), QString());
        // The picker adds 5 of SP11 although CK1 holds 2. The stock question asked for it is
        // accepted, since the line appears.
        addThroughPicker(home, "SP11", "5");
        User::click(w, "RzBitBtn3");
        QCOMPARE(lines(w), (QStringList{"SP10 3", "SP11 5"}));
        QCOMPARE(home.prompts.shown.last().text, QString("库存数量不足是否继续添加?"));
        QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        QCOMPARE(w->DBGridEh1->footerText("shuliang"), QString("8"));
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), QString("添加成功"));
        // The saved head gets DB125 while the window moves on to DB126. After saving, source and
        // target stay chosen, staff is cleared and the lines are emptied.
        QCOMPARE(w->bianhao->text(), QString("DB126"));
        QCOMPARE(w->ck0->text(), QString("一号仓"));
        QCOMPARE(Picker::code(w->ck1), QString("CK2"));
        QCOMPARE(w->ywy->text(), QString());
        QCOMPARE(w->ADOQc->count(), 0);
    });
    // Any dialog that no handler answered would be listed here, so this also proves no unasked-for
    // prompt appeared.
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());

    QSqlQuery h =
        dm->OpenSQL("select liushuihao, zshuliang, ckbianhao0, ckbianhao1, jbywybianhao, riqi from diaoboz");
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toString(), QString("DB125"));
    QCOMPARE(h.value(1).toDouble(), 8.0);
    QCOMPARE(h.value(2).toString(), QString("CK1"));
    QCOMPARE(h.value(3).toString(), QString("CK2"));
    QCOMPARE(h.value(4).toString(), QString("YWY7"));
    QCOMPARE(h.value(5).toString(), QString("2024-05-20"));
    QVERIFY(!h.next());
    QSqlQuery l = dm->OpenSQL("select liushuihao, spbianhao, ckbianhao0, ckbianhao1, ywybianhao, shuliang "
                              "from diaoboc order by id");
    QStringList got;
    while (l.next())
        got << QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                           l.value(3).toString(), l.value(4).toString(), floatText(l.value(5).toDouble())}
                   .join(' ');
    QCOMPARE(got, (QStringList{"DB125 SP10 CK1 CK2 YWY7 3", "DB125 SP11 CK1 CK2 YWY7 5"}));
    // The stock moves as worked out: SP10 CK1 10−3=7 and CK2 4+3=7. SP11 CK1 2−5=−3, and CK2 gets
    // a new row at 5.
    QCOMPARE(stock("SP10", "CK1"), 7.0);
    QCOMPARE(stock("SP10", "CK2"), 7.0);
    QCOMPARE(stock("SP11", "CK1"), -3.0);
    QCOMPARE(stock("SP11", "CK2"), 5.0);

    // SP11 sold out in CK2 and its row cleaned away; the delete still moves it back.
    dm->ExecSQL("delete from kc where spbianhao = 'SP11' and ckbianhao = 'CK2'");
    // The delete in the list takes each line back out of CK2 and into CK1. SP11 in CK2 had no row
    // left, so it ends at −5 while CK1 returns to 2.
    withWindow<Tdiaoboz_ck_frm>(home, "diaoboz_ck_frm", [&](Tdiaoboz_ck_frm* w) {
        QCOMPARE(w->DBGridEh1->rowCountShown(), 1);
        clickRow(w->DBGridEh1, 0);
        QCOMPARE(w->DBGridEh1->currentValue("ckmingcheng0").toString(), QString("一号仓"));
        QCOMPARE(w->DBGridEh1->footerText("zshuliang"), QString("8"));
        User::trigger(w, "N2");
        QVERIFY(w->DBGridEh1->isEmpty());
    });
    QCOMPARE(rows("diaoboz"), 0);
    QCOMPARE(rows("diaoboc"), 0);
    QCOMPARE(stock("SP10", "CK1"), 10.0);
    QCOMPARE(stock("SP10", "CK2"), 4.0);
    QCOMPARE(stock("SP11", "CK1"), 2.0);
    QCOMPARE(stock("SP11", "CK2"), -5.0);
}

void TestTransfer::refusals() {
    TestHome home;
    shop();
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        // Each action that needs a source is refused with its own message until one is chosen: the
        // target button, the goods picker and a scan.
        User::click(w, "SpeedButton1");
        QCOMPARE(home.prompts.lastText(), QString("请先选择 调出仓库"));
        User::click(w, "RzBitBtn3");
        QCOMPARE(home.prompts.lastText(), QString("请您先选择调出仓库"));
        scan(w, "6901");
        QCOMPARE(home.prompts.lastText(), QString("请您先填写调出仓库信息"));

        answerPicker(home, "ck_jiben_frm", "CK1");
        User::click(w, "SpeedButton2");
        // The source chosen again as the target: refused, the picker stays open.
        int result = 0;
        // The handler picks CK1 again as the target. If the dialog is still visible the pick was
        // refused, and 99 is returned to record that.
        home.prompts.onDialog("ck_jiben_frm", [&](QDialog* d) {
            pick(d, "CK1");
            result = d->isVisible() ? 99 : d->result();
            return result;
        });
        User::click(w, "SpeedButton1");
        QCOMPARE(result, 99);
        QCOMPARE(home.prompts.lastText(), QString("调出仓库 和调入仓库不能是同一个仓库"));
        QCOMPARE(w->ck1->text(), QString());

        // SP12 has no row in CK1, so scanning it is refused with the source warehouse's name in
        // the message.
        scan(w, "6903");
        QCOMPARE(home.prompts.lastText(), QString("仓库一号仓里暂无此商品"));
        scan(w, "6901");
        scan(w, "6902");
        QCOMPARE(lines(w), (QStringList{"SP10 1", "SP11 1"}));
        // Another source empties the lines.
        answerPicker(home, "ck_jiben_frm", "CK2");
        User::click(w, "SpeedButton2");
        QCOMPARE(w->ck0->text(), QString("二号仓"));
        QCOMPARE(w->ADOQc->count(), 0);
    });
    QCOMPARE(rows("diaoboz"), 0);
}

void TestTransfer::saveChecks_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    // Each row names the field to leave out and the message Transfer::check must return. The
    // "none" row expects an empty message, meaning the bill passes.
    QTest::newRow("source") << "source"
                            << "请选择调出仓库名称";
    QTest::newRow("target") << "target"
                            << "请选择调入仓库名称";
    QTest::newRow("same") << "same"
                          << "调入调出仓库不能相同";
    QTest::newRow("lines") << "lines"
                           << "请添加商品信息";
    QTest::newRow("staff") << "staff"
                           << "请选择经办人";
    QTest::newRow("none") << ""
                          << "";
}

void TestTransfer::saveChecks() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    TestHome home;
    shop();
    // The "source" case empties the whole bill and still gets the source message, so the source is
    // checked before target, lines and staff. In the "same" case, "ck1" against "CK1" counts as
    // the same warehouse, so the comparison ignores case.
    Transfer::Bill b{{}, Day, "YWY7", {}, "CK1", "CK2", {{"SP10", "CK1", 1}}};
    if (missing == "source") b = {{}, Day, {}, {}, {}, {}, {}};
    if (missing == "target") b.target.clear();
    if (missing == "same") b.target = "ck1";
    if (missing == "lines") b.lines.clear();
    if (missing == "staff") b.staff.clear();
    QCOMPARE(Transfer::check(b), message);
    // Only the staff and lines cases are also driven through the window; the others end after the
    // check.
    if (missing != "staff" && missing != "lines") return;
    // Through the window: the save refuses with the same message and writes nothing.
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        // For the staff case a line is scanned first, so the lines check passes and the missing
        // staff is what the save reports.
        if (missing == "staff") {
            scan(w, "6901");
            Picker::clear(w->ywy); // no staff chosen yet
        }
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.lastText(), message);
    });
    QCOMPARE(rows("diaoboz"), 0);
    QCOMPARE(stock("SP10", "CK1"), 10.0);
}

void TestTransfer::pickerRules() {
    TestHome home;
    shop();
    // A zero stock row in CK1 puts the service SP13 among the picker's goods, so its refusal can
    // be tested.
    stockRow("SP13", "CK1", 0); // a service listed through an old stock row
    QStringList shown;
    home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
        shown = listed(d);
        // The queued No answers the question asked for SP12 below. In the end neither SP13 nor
        // SP12 is added and the window stays without lines.
        home.prompts.answers.enqueue(QMessageBox::No);
        [&] { QVERIFY(pick(d, "SP13")); }();
        [&] { QCOMPARE(home.prompts.lastText(), QString("服务类型的商品不能调拨")); }();
        // Every goods, whatever the caller (Alt + Right): one without a source row is asked about.
        QTest::keyClick(d, Qt::Key_Right, Qt::AltModifier);
        [&] { QVERIFY(pick(d, "SP12")); }();
        [&] {
            QCOMPARE(home.prompts.shown.last().text, QString("一号仓无此商品是否继续添加?"));
            QCOMPARE(home.prompts.shown.last().caption, QString("提示框"));
        }();
        User::click(d, "RzBitBtn3");
        return d->result();
    });
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        User::click(w, "RzBitBtn3");
        QCOMPARE(w->ADOQc->count(), 0);
    });
    // shown was taken when the picker opened, before Alt + Right widened it. It lists just the
    // goods with a CK1 row: not SP12, which has none, and not SP16, which is only in CK2.
    QCOMPARE(shown, (QStringList{"SP10", "SP11", "SP13", "SP14", "SP15"}));
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

void TestTransfer::quantityDialog() {
    TestHome home;
    shop();
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        scan(w, "6901");
        scan(w, "6901");
        // A second line of the same goods through the picker: 9 + 2 on the lines > 10 asks.
        home.prompts.onDialog("diaoboxg_frm", [&](QDialog* d) {
            [&] { QCOMPARE(d->windowTitle(), QString("调拨单修改")); }();
            // Paste is refused as keys are: no minus, nothing that is no number.
            auto* quantity = qobject_cast<QLineEdit*>(User::control(d, "shuliang"));
            for (const char* pasted : {"-1", "nan"}) {
                User::paste(quantity, pasted);
                [&] { QCOMPARE(quantity->text(), QString()); }();
            }
            home.prompts.answers.enqueue(QMessageBox::No);
            User::type(d, "shuliang", "9");
            User::click(d, "RzBitBtn1");
            [&] { QVERIFY(d->isVisible()); }(); // No: stays open
            User::type(d, "shuliang", "8");
            User::click(d, "RzBitBtn1");
            return d->result();
        });
        home.prompts.onDialog("sp_jiben_frm1", [](QDialog* d) {
            [&] { QVERIFY(pick(d, "SP10")); }();
            User::click(d, "RzBitBtn3");
            return d->result();
        });
        User::click(w, "RzBitBtn3");
        QCOMPARE(lines(w), (QStringList{"SP10 2", "SP10 8"}));
        QCOMPARE(home.prompts.texts().count("库存数量不足是否继续添加?"), 1);

        // 修改数量 on the first line: 11 + the other line's 8 > 10, caption with the stock.
        clickRow(w->DBGridEh1, 0);
        home.prompts.onDialog("diaoboxg_frm", [&](QDialog* d) {
            // Text that is no number is taken as quantity 0, not refused.
            User::type(d, "shuliang", "abc"); // not a number: 0
            User::click(d, "RzBitBtn1");
            return d->result();
        });
        User::trigger(w, "N3");
        QCOMPARE(lines(w), (QStringList{"SP10 0", "SP10 8"}));
        // Changing the first line to 3 makes 3 + 8 = 11 > 10, so the question is asked again, with
        // CK1's stock of 10 in its caption. The answer lets the change through.
        home.prompts.onDialog("diaoboxg_frm", [&](QDialog* d) {
            User::type(d, "shuliang", "3");
            User::click(d, "RzBitBtn1");
            return d->result();
        });
        User::trigger(w, "N3");
        QCOMPARE(home.prompts.shown.last().caption, QString("库存数量：10"));
        QCOMPARE(lines(w), (QStringList{"SP10 3", "SP10 8"}));
    });
}

void TestTransfer::sameBarcodeChoice() {
    TestHome home;
    shop();
    QStringList offered;
    // The barcode shared by SP14, SP15 and SP16 opens this choice on each scan, so two scans
    // record the offered goods twice.
    home.prompts.onDialog("txmxz_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        for (int r = 0; r < grid->rowCountShown(); ++r)
            offered << grid->value(r, "bianhao").toString();
        grid->locate("bianhao", "SP15");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        scan(w, "6905");
        scan(w, "6905");
        // Both scans choose SP15 and add up on one line. That line carries the head's source,
        // target and staff.
        QCOMPARE(lines(w), (QStringList{"SP15 2"}));
        QCOMPARE(w->ADOQc->value(0, "ckbianhao0").toString(), QString("CK1"));
        QCOMPARE(w->ADOQc->value(0, "ckbianhao1").toString(), QString("CK2"));
        QCOMPARE(w->ADOQc->value(0, "ywybianhao").toString(), QString("YWY7"));
        QCOMPARE(w->tiaoxingma->text(), QString());
    });
    // Only the goods the source holds are offered.
    QCOMPARE(offered, (QStringList{"SP14", "SP15", "SP14", "SP15"}));
}

// A service goods found through an old stock row moves no stock, so it is
// refused as in the picker, also when chosen among goods of one barcode.
void TestTransfer::serviceGoodsScannedIsRefused() {
    TestHome home;
    shop();
    // A zero CK1 row and barcode 6905 put the service SP13 among the goods offered for that
    // barcode. Choosing it gives only the refusal, and no line is added.
    stockRow("SP13", "CK1", 0);
    dm->ExecSQL("update sp set tiaoxingma = '6905' where bianhao = 'SP13'");
    home.prompts.onDialog("txmxz_frm", [](QDialog* d) {
        child<DataGrid>(d, "DBGridEh1")->locate("bianhao", "SP13");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        scan(w, "6905");
        QCOMPARE(home.prompts.texts(), QStringList{"服务类型的商品不能调拨"});
        QCOMPARE(w->ADOQc->count(), 0);
    });
}

void TestTransfer::pickerCancelAndDeleteGuard() {
    TestHome home;
    shop();
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        scan(w, "6902");
        home.prompts.onDialog("diaoboxg_frm", [](QDialog* d) {
            User::click(d, "RzBitBtn1");
            return d->result();
        });
        // The picker's lower grid shows the window's lines, here the scanned SP11 and the picked
        // SP10. Through the bill's pop-up the earlier line cannot be deleted from the picker.
        home.prompts.onDialog("sp_jiben_frm1", [&](QDialog* d) {
            [&] { QVERIFY(pick(d, "SP10")); }();
            auto* lower = child<DataGrid>(d, "DBGridEh2");
            [&] { QCOMPARE(lower->rowCountShown(), 2); }();
            [&] { QCOMPARE(lower->caption("shuliang"), QString("调拨数量")); }();
            // The bill's pop-up in the picker: the line there before cannot go.
            clickRow(lower, 0);
            emit w->PopupMenu1->aboutToShow();
            [&] { QVERIFY(!w->N1->isVisible() && w->N5->isVisible()); }();
            User::trigger(w->N2);
            [&] { QCOMPARE(home.prompts.lastText(), QString("不能在此窗口删除上次记录")); }();
            // Cancelling the picker removes the SP10 added in it and keeps the SP11 line from
            // before. RzBitBtn4 on the window then clears all lines.
            User::click(d, "RzBitBtn4"); // 取消: the lines added meanwhile go
            return d->result();
        });
        User::click(w, "RzBitBtn3");
        QCOMPARE(lines(w), (QStringList{"SP11 1"}));
        User::click(w, "RzBitBtn4");
        QCOMPARE(w->ADOQc->count(), 0);
    });
}

void TestTransfer::failedSaveSaysSoAndKeepsTheLines() {
    TestHome home;
    shop();
    // The second line's target row is rejected after the head and the first line were written.
    dm->ExecSQL("create trigger refuse_stock before insert on kc when new.spbianhao = 'SP11' "
                "begin select raise(abort, 'disk full'); end");
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        scan(w, "6901");
        scan(w, "6902");
        User::click(w, "RzBitBtn1");
        QVERIFY(home.prompts.lastText().startsWith("保存失败："));
        QVERIFY(home.prompts.lastText().contains("disk full"));
        QCOMPARE(w->ADOQc->count(), 2);
    });
    // Nothing stays written, neither head, lines nor SP10's move, while the window keeps both
    // lines for another try.
    QCOMPARE(rows("diaoboz"), 0);
    QCOMPARE(rows("diaoboc"), 0);
    QCOMPARE(stock("SP10", "CK1"), 10.0);
    QCOMPARE(stock("SP10", "CK2"), 4.0);
}

// The target warehouse deleted at another PC after it was chosen: named,
// nothing moves, and the lines stay for another choice.
void TestTransfer::refusesATargetGoneMeanwhile() {
    TestHome home;
    shop();
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK3', '三号仓', '否')");
    dm->RzRegIniFile1.writeInteger("printshow", "diaoboz_pas", 2); // no printout
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        chooseHead(home, w);
        answerPicker(home, "ck_jiben_frm", "CK3");
        User::click(w, "SpeedButton1");
        QCOMPARE(w->ck1->text(), QString("三号仓"));
        scan(w, "6901");
        // The warehouse is deleted through another connection after it was chosen. prompts.clear
        // leaves only this save's messages to compare.
        OtherPc::exec("delete from ck where bianhao = 'CK3'");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"仓库“三号仓”（CK3）已不存在，请重新选择"});
        QCOMPARE(lines(w), QStringList{"SP10 1"});
        QCOMPARE(rows("diaoboz"), 0);
        QCOMPARE(rows("kc", "ckbianhao = 'CK3'"), 0);
        QCOMPARE(stock("SP10", "CK1"), 10.0);
        // Another target chosen: the same lines go.
        answerPicker(home, "ck_jiben_frm", "CK2");
        User::click(w, "SpeedButton1");
        home.prompts.clear();
        User::click(w, "RzBitBtn1");
        QCOMPARE(home.prompts.texts(), QStringList{"添加成功"});
    });
    QCOMPARE(rows("diaoboz", "ckbianhao1 = 'CK2'"), 1);
    QCOMPARE(stock("SP10", "CK1"), 9.0);
    QCOMPARE(stock("SP10", "CK2"), 5.0);
}

void TestTransfer::printoutsAndView() {
    TestHome home;
    shop();
    // A printshow value of 1 shows the preview straight after saving, without the 是否打印单据 question.
    // The preview handler counts its pages and closes it.
    dm->RzRegIniFile1.writeInteger("printshow", "diaoboz_pas", 1);
    int previewPages = 0;
    home.prompts.onDialog("ReportPreview", [&](QDialog* d) {
        previewPages = static_cast<TReportPreview*>(d)->pageCount();
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("printshow_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    QString serial;
    withWindow<Tdiaoboz_frm>(home, "diaoboz_frm", [&](Tdiaoboz_frm* w) {
        User::click(w, "RzBitBtn5");
        chooseHead(home, w);
        User::type(w, "bz", "补货");
        scan(w, "6901");
        User::click(w, "RzBitBtn1");
        QVERIFY(!home.prompts.texts().contains("是否打印单据"));
        QCOMPARE(previewPages, 1);
        const Report& p = w->LastPrintout;
        QCOMPARE(QFileInfo(p.templateFile()).fileName(), QString("调拨单.html"));
        QCOMPARE(p.dataset("frxDBDatasetz")->value(0, "czck0").toString(), QString("一号仓"));
        QCOMPARE(p.dataset("frxDBDatasetz")->value(0, "ckmingcheng1").toString(), QString("二号仓"));
        QCOMPARE(p.dataset("frxDBDatasetc")->value(0, "spmingcheng").toString(), QString("毛巾"));
        // The serial is kept to find this transfer in the view and in the list's printout.
        serial = w->SerialNo;
    });
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());

    // The view reuses the return view's field names: ck shows the source, ghshang the target. The
    // yfjine amount cannot be reached on a transfer.
    home.prompts.onDialog("diaoboz_xx_frm", [&](QDialog* d) {
        auto* v = static_cast<Tdiaoboz_xx_frm*>(d);
        [&] {
            QCOMPARE(v->ck->text(), QString("一号仓"));
            QCOMPARE(v->ghshang->text(), QString("二号仓"));
            QCOMPARE(v->bianhao->text(), serial);
            QCOMPARE(v->ywy->text(), QString("李四"));
            QCOMPARE(v->bz->text(), QString("补货"));
            QCOMPARE(v->DBGridEh1->rowCountShown(), 1);
            QVERIFY(!User::reachable(v->yfjine));
        }();
        User::click(d, "RzBitBtn1");
        [&] {
            // The printed bill's text layer reads as its page: the serial whole.
            const QString pdf = home.path("transfer.pdf");
            QVERIFY(v->LastPrintout.exportPdf(pdf));
            QVERIFY2(FileReaders::pdfText(pdf).contains(serial), qPrintable(serial));
        }();
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    // 全部 lists the transfer whatever its date. N1 on row 0 opens the view handled above, and
    // RzBitBtn2 prints the list, counted through the preview handler.
    withWindow<Tdiaoboz_ck_frm>(home, "diaoboz_ck_frm", [&](Tdiaoboz_ck_frm* w) {
        User::click(w, "RzBitBtn1"); // 全部
        clickRow(w->DBGridEh1, 0);
        User::trigger(w, "N1");
        previewPages = 0;
        User::click(w, "RzBitBtn2");
        QCOMPARE(previewPages, 1);
        QCOMPARE(QFileInfo(w->LastPrintout.templateFile()).fileName(), QString("调拨单列表列表.html"));
        QCOMPARE(w->LastPrintout.variable("开始日期").toString(), QString("全部日期"));
        QCOMPARE(w->LastPrintout.dataset("frxDBDataset1")->value(0, "ckmingcheng0").toString(),
                 QString("一号仓"));
        // The list's printout names its title once, its serials whole.
        const QString pdf = home.path("transfers.pdf");
        QVERIFY(w->LastPrintout.exportPdf(pdf));
        const QString text = FileReaders::pdfText(pdf);
        // The title 调拨单列表 is printed once, and the transfer's serial appears whole in the list
        // printout.
        QCOMPARE(text.count("调拨单列表"), 1);
        QVERIFY2(text.contains(serial), qPrintable(text));
    });
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
