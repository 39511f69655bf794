// Every edit of the program's windows that takes a number keeps to the one
// rule of typed numbers: each window is opened by its form name through the
// window registry, as a user would reach it, and text that is no such number
// is pasted into each of its number edits. The paste must leave the edit
// empty; a whole number (and a negative one where the field takes it) stays.

#include "core/data/dm.h"
#include "core/ui/windows.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {
struct NumberEdit {
    QString name;
    bool negative = false; // the field takes a leading minus
};

// What a user does first to bring the edits into view.
using Reach = std::function<void(QDialog*)>;

struct Window {
    QString form;
    QList<NumberEdit> edits;
    Reach reach = {};
};

Reach tab(const QString& tabs, const QString& text) {
    return [=](QDialog* d) { User::chooseTab(d, tabs, text); };
}

Reach kind(const QString& cardKind) {
    return [=](QDialog* d) { User::choose(d, "shuihao", cardKind); };
}

const QList<Window>& windows() {
    static const QList<NumberEdit> line = {{"RzEdit1"}, {"RzEdit2"}, {"RzEdit3"}};
    static const QList<NumberEdit> lineChange = {{"danjia"}, {"shuliang"}, {"zhekou"}};
    static const QList<NumberEdit> goodsFigures = {{"jinjia"},    {"lsjia"}, {"avgPrice"}, {"xianxian"},
                                                   {"shangxian"}, {"ygtc"},  {"jifen"}};
    static const QList<Window> all = {
        // sales and the point of sale
        {"xs_xs_frm", {{"yfjine"}, {"sfjine"}}},
        {"xs_xz_frm", line},
        {"xiaoshouxg_frm", lineChange},
        {"xs_postj_frm", {{"RzEdit1", true}}},
        {"hypaid_frm", {{"card"}, {"edtpay"}}},
        {"xs_xspos_modify_frm", {{"RzEdit1"}}},
        // goods, suppliers, categories
        {"spcz_caozuo_frm", goodsFigures},
        {"cfsp_tj_frm", goodsFigures},
        {"sp_chushikc_frm", {{"CK1"}}},
        {"Form1", {{"RzEdit1"}}},
        {"spfl_frm", {{"RzEdit2"}}},
        {"ghs_caozuo_frm", {{"yucunje"}, {"qiankuanje"}}},
        // members and cards
        {"khcz_caozuo_frm", {{"xuqiu"}, {"jifen"}, {"yucunje"}, {"jiesuanje"}}, kind("折扣卡")},
        {"khcz_caozuo_frm", {{"qiankuanje"}, {"kaihuhang"}}, kind("计次卡")},
        {"hychongzhi_frm", {{"sfmoney", true}}},
        {"ncountchongzhi_frm", {{"sfmoney", true}}},
        {"ncount_xs_frm", {{"xfcount"}}},
        {"back_card_frm", {{"sfjine"}}},
        {"back_cardn_frm", {{"sfjine"}}},
        {"card_operate_frm", {{"RzEdit2"}}},
        {"jf_xs_frm", {{"RzEdit1"}}},
        {"hytixing_frm", {{"RzEdit1"}}},
        {"hycard_frm", {{"xx"}, {"sx", true}, {"RzEdit1"}}},
        {"hycard_frm", {{"sx"}}, tab("RzTabControl1", "会员折扣")},
        {"hycard_frm",
         {{"RzEdit1"}},
         [](QDialog* d) {
             User::chooseTab(d, "RzTabControl1", "积分设置");
             User::check(User::control(d, "RadioGroup1"), "Item1", true); // 按付款总额
         }},
        {"hycard_frm", {{"fjine"}, {"ocount"}}, tab("RzTabControl1", "计次卡设置")},
        {"hycard_frm", {{"edtintroduce"}, {"edtcredit"}, {"edtywytc"}}, tab("RzTabControl1", "员工提成")},
        // purchases, returns to suppliers, stock
        {"jinhuo_xs_frm", {{"yfjine"}, {"zk"}, {"sfjine"}, {"qita"}}},
        {"jinhuo_ts_frm", {{"zk"}, {"yfjine"}, {"sfjine"}}},
        {"jinhuo_xz_frm", line},
        {"jinhuoxg_frm", lineChange},
        {"gsth_xs_frm", {{"yfjine"}, {"zk"}, {"sfjine"}}},
        {"gsth_ts_frm", {{"zk"}, {"yfjine"}, {"sfjine"}}},
        {"gsth_xz_frm", line},
        {"gsthxg_frm", lineChange},
        {"diaoboxg_frm", {{"shuliang"}}},
        {"kbsp_xz_frm", {{"RzEdit2"}}},
        {"kbcaifen_frm", {{"spshuliang"}}},
        {"cfsp_pt_frm", {{"spshuliang", true}, {"mxsl"}}},
        {"kcpandian_frm", {{"RzEdit1"}}},
        {"kcdh_xz_frm", {{"sl"}}},
        {"dhkc_xz_frm", {{"sl"}, {"jf"}}},
        // money
        {"gsqtsr_frm", {{"RzEdit2"}}},
        {"gsqtzc_frm", {{"RzEdit2"}}},
        {"ghswldk_frm", {{"hkje"}}, tab("RzPageControl1", "打款")},
    };
    return all;
}

// The edit of that name that the user sees (pages of one window may share names).
QLineEdit* shownEdit(QDialog* d, const QString& name) {
    for (QLineEdit* e : d->findChildren<QLineEdit*>(name))
        if (e->isVisible()) return e;
    return nullptr;
}

// Texts that are no number an edit takes, whatever its rule.
const QStringList NoNumber = {"nan", "inf", "1e3", "1,000", "１２", "0.00001", "99999999999999999999"};
} // namespace

class TestNumberEdits : public QObject {
    Q_OBJECT
  private slots:
    void pasteIntoEveryNumberEdit_data();
    void pasteIntoEveryNumberEdit();
    void digitBeyondEveryNumberEdit_data() { pasteIntoEveryNumberEdit_data(); }
    void digitBeyondEveryNumberEdit();
};

void TestNumberEdits::pasteIntoEveryNumberEdit_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < windows().size(); ++i)
        QTest::newRow(qPrintable(QString("%1 %2").arg(windows()[i].form).arg(i))) << i;
}

namespace {
// Opens the window of that row by its form name as a user reaches it, and
// runs `each` on every number edit it shows.
void walkEdits(int row, const std::function<void(TestHome&, QLineEdit*, const NumberEdit&)>& each) {
    const Window& w = windows()[row];
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '门店')");
    QVERIFY2(Windows::hasFactory(w.form), qPrintable(w.form));
    bool walked = false;
    home.prompts.onDialog(w.form, [&](QDialog* d) {
        [&] {
            if (w.reach) w.reach(d);
            for (const NumberEdit& e : w.edits) {
                QLineEdit* edit = shownEdit(d, e.name);
                QVERIFY2(edit, qPrintable(e.name + " is not shown"));
                each(home, edit, e);
                if (QTest::currentTestFailed()) return;
            }
            walked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::open(w.form);
    QVERIFY2(walked, qPrintable(w.form + " was not walked"));
}
} // namespace

void TestNumberEdits::pasteIntoEveryNumberEdit() {
    QFETCH(int, row);
    walkEdits(row, [](TestHome&, QLineEdit* edit, const NumberEdit& e) {
        QStringList refused = NoNumber;
        if (!e.negative) refused << "-5";
        for (const QString& text : refused) {
            User::paste(edit, text);
            QVERIFY2(edit->text().isEmpty(), qPrintable(e.name + " took " + text));
        }
        User::paste(edit, "12");
        QCOMPARE(edit->text(), QString("12"));
        User::paste(edit, "34\r\n"); // a spreadsheet cell
        QCOMPARE(edit->text(), QString("34"));
        if (e.negative) {
            User::paste(edit, "-5");
            QCOMPARE(edit->text(), QString("-5"));
        }
    });
}

// A fourteenth whole digit is refused with a message in every number edit,
// the thirteen typed before it kept; none is dropped unseen.
void TestNumberEdits::digitBeyondEveryNumberEdit() {
    QFETCH(int, row);
    walkEdits(row, [](TestHome& home, QLineEdit* edit, const NumberEdit&) {
        home.prompts.clear();
        User::typeKeys(edit, "12345678901234");
        QCOMPARE(edit->text(), QString("1234567890123"));
        QCOMPARE(home.prompts.texts(), QStringList{"数字不能超过9999999999999.9999，多出的数字没有输入"});
    });
}

QTEST_MAIN(TestNumberEdits)
#include "tst_numberedits.moc"
