// The member panel of the main window: finding a member, the card data and
// purchase history, and the windows it opens for the chosen member with what
// it hands over to them. The work windows are stand-ins registered under their
// form names; the sales windows, the points bill and the count-card use are
// the real ones, since the panel hands them the member through their own calls.

#include "../members/memberfixture.h"
#include "app/mainformhy.h"
#include "app/memberpanel.h"
#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/kh_frame.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "members/jf_xs.h"
#include "members/ncount_xs.h"
#include "sales/xs_xs.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

using namespace TestData;

namespace {
// A work window of a later step as far as the panel meets it.
class StandIn : public QDialog {
    Q_OBJECT
  public:
    // Creates the children the factory reads back by object name: seven line edits, three labels
    // with a default text and the RzBitBtn1 button. The factory dereferences the findChild results
    // for rzlblhydj, RzLabel2, cardkind and RzBitBtn1 without checking, so none of these can be
    // dropped.
    explicit StandIn(const QString& form) {
        setObjectName(form);
        for (const char* name : {"ghshang", "kh", "card", "hymc", "hylx", "leftcount", "totalcount"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
        }
        for (const char* name : {"rzlblhydj", "RzLabel2", "cardkind"}) {
            auto* l = new QLabel("暂无内容", this);
            l->setObjectName(name);
        }
        auto* pay = new QPushButton("储值结账", this);
        pay->setObjectName("RzBitBtn1");
    }
    // Set only through OpenMember, so it stays empty when the preset never calls that slot.
    QString openedMember;

  public slots:
    // Declared as a slot, so it can be invoked by name through Qt's meta-object system without the
    // caller knowing the StandIn type.
    void OpenMember(const QString& code) { openedMember = code; }
};

// What one opening handed over.
struct Opening {
    // texts is keyed by the object name of each edit or label; hints holds the Picker code of each
    // edit and the tooltips of RzLabel2 and cardkind.
    QString form, memberProperty, openedMember;
    QHash<QString, QString> texts, hints;
    QVariant tag, cardMember;
    // Both default to false, so a watch branch that does not set them records false.
    bool payShown = false, maximized = false;
};
// Cleared by standIns, which every Counter runs through prepare; each recorded opening appends one
// entry, so tests compare its size to the number of windows opened.
QList<Opening> g_opened;
std::function<void()> g_work; // what the stand-in does to the database before it closes

// Registers one factory per form name. It clears g_opened and g_work first, and Counter calls this
// even with no forms, so every test starts with nothing recorded and no database work pending.
void standIns(const QStringList& forms) {
    g_opened.clear();
    g_work = {};
    for (const QString& form : forms)
        Windows::registerFactory(form, [form](QWidget*, const Windows::Preset& preset) {
            // The window is built on the stack and never shown or executed. The factory runs
            // straight through: apply the preset, record what it set, run g_work, then return a
            // result code.
            StandIn w(form);
            // The preset may be empty, so it is called only when set.
            if (preset) preset(&w);
            Opening o;
            o.form = form;
            // Reads the dynamic MemberCode property as text; it is empty when the preset never set
            // it.
            o.memberProperty = w.property("MemberCode").toString();
            o.openedMember = w.openedMember;
            for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
                o.texts[e->objectName()] = e->text();
                // Picker::code is the code Picker keeps beside an edit's shown text, e.g. KH1
                // while the text reads 张三.
                o.hints[e->objectName()] = Picker::code(e);
            }
            // Label texts go into the same map as the edit texts, since none of the label names
            // repeats an edit name.
            for (QLabel* l : w.findChildren<QLabel*>())
                o.texts[l->objectName()] = l->text();
            auto* label = w.findChild<QLabel*>("rzlblhydj");
            o.tag = label->property("tag");
            // These two labels carry data in their tooltips, so the tooltips are kept in hints
            // under the label names.
            o.hints["RzLabel2"] = w.findChild<QLabel*>("RzLabel2")->toolTip();
            o.hints["cardkind"] = w.findChild<QLabel*>("cardkind")->toolTip();
            o.cardMember = w.property("IsCardMember");
            // Uses isHidden rather than isVisible. The StandIn is never shown, so isVisible would
            // be false for every child and could not tell whether the preset hid the button.
            o.payShown = !w.findChild<QPushButton*>("RzBitBtn1")->isHidden();
            o.maximized = w.windowState() & Qt::WindowMaximized;
            g_opened << o;
            // g_work runs after the recording and before returning. Its database change is
            // therefore seen only by what the panel reads once the window has returned, which is
            // how the tests check that the panel refreshes.
            if (g_work) g_work();
            // Accepted is returned as the window's result code.
            return int(QDialog::Accepted);
        });
}

// The real window `form` as it opened from the panel, recorded as a stand-in's opening.
void watch(TestHome& home, const QString& form) {
    // Records a real window instead of a StandIn. home.prompts hands the dialog named form to this
    // handler, which reads the dialog's typed members and returns Accepted as its result.
    home.prompts.onDialog(form, [form](QDialog* d) {
        Opening o;
        o.form = form;
        o.maximized = d->windowState() & Qt::WindowMaximized;
        const auto edit = [&o](QLineEdit* e, const QString& name) {
            o.texts[name] = e->text();
            o.hints[name] = Picker::code(e);
        };
        // The casts are tried in order: the sale window, then the points window, then
        // CardMoneyWindow. Any other dialog records only its form name and maximized state.
        if (auto* sale = qobject_cast<Txs_xs_frm*>(d)) {
            edit(sale->ghshang, "ghshang");
            // The member code comes from the bianhao field of the sale window's ADOQhy query.
            o.openedMember = sale->ADOQhy.value("bianhao").toString();
            o.texts["rzlblhydj"] = sale->rzlblhydj->text();
            o.tag = sale->rzlblhydj->property("tag");
            o.payShown = !sale->RzBitBtn1->isHidden();
            o.cardMember = sale->IsCardMember;
        } else if (auto* points = qobject_cast<Tjf_xs_frm*>(d)) {
            edit(points->kh, "kh");
            o.texts["RzLabel2"] = points->RzLabel2->text();
            o.hints["RzLabel2"] = points->RzLabel2->toolTip();
            o.texts["cardkind"] = points->cardkind->text();
            o.hints["cardkind"] = points->cardkind->toolTip();
        } else if (auto* cardWindow = qobject_cast<CardMoneyWindow*>(d)) {
            // Every CardMoneyWindow records its MemberCode. Only the count-use subclass also has
            // the card edits read below.
            o.memberProperty = cardWindow->MemberCode;
            if (auto* use = qobject_cast<Tncount_xs_frm*>(d)) {
                edit(use->card, "card");
                edit(use->hymc, "hymc");
                edit(use->hylx, "hylx");
                edit(use->leftcount, "leftcount");
                edit(use->totalcount, "totalcount");
            }
        }
        // Recorded and followed by g_work exactly as in the StandIn factory, so a test can check
        // both kinds of opening the same way.
        g_opened << o;
        if (g_work) g_work();
        return int(QDialog::Accepted);
    });
}

// Today 2024-03-15; three members, two goods, and three sales of 张三 (one of
// them before the panel's month).
void shop() {
    // Fixes today to 2024-03-15 10:00, so the panel's default range comes out as 2024-02-15 to
    // 2024-03-15.
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    addMember({"KH1", "88001234", "张三", CardKind1, "使用", "", 50, 0, 12, 300, "金卡", "13900000001"});
    addMember({"KH2", "88005678", "李四", CardKind2, "使用", "", 0, 8, 0, 0, "", ""});
    // KH3 has no card number, so it can be found only by its name.
    addMember({"KH3", "", "张小五", CardKind3, "使用", "", 0, 0, 0, 0, "", ""});
    // Gives KH1 and KH2 the same details. Their visible effects are jiesuanje 420 showing as 累计金额
    // 420.00 for KH1, kaihuhang 2 showing as 累计次数 2 for KH2, and numcountkind 洗车 appearing as hylx
    // in the count-use window.
    dm->ExecSQL(
        "update khinfo set jiesuanje = 420, kaihuhang = 2, numcountkind = '洗车', zhengjianlx = '身份证', "
        "zhengjianhao = '110101', dianhua = '010-1234', dizhi = '长安街1号', qitams = '老顾客' "
        "where bianhao in ('KH1', 'KH2')");
    // The only store; sales show its name 门店 in the czckmc column.
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '门店')");
    // SP2 has a model and a colour while SP1 has neither, so the lines grid's czspxh and czspyanse
    // columns show one empty and one filled value.
    dm->ExecSQL("insert into sp (bianhao, mingcheng, xinghao, yanse) values ('SP1', '牙刷', '', ''), "
                "('SP2', '毛巾', 'L', '白')");
    // XS10 falls in January, outside the default range, and XS13 belongs to KH2. KH1's March sums
    // are therefore yfjine 30 + 12.5 = 42.5 and jifen 3 + 1 = 4.
    dm->ExecSQL(
        "insert into yewuzhu (liushuihao, zddanjuhao, riqi, khbianhao, ckbianhao, yfjine, jifen, zshuliang) "
        "values ('XS11', 'A1', '2024-03-01', 'KH1', 'CK1', 30, 3, 3), "
        "('XS12', 'A2', '2024-03-10', 'KH1', 'CK1', 12.5, 1, 1), "
        "('XS10', 'A0', '2024-01-05', 'KH1', 'CK1', 99, 9, 9), "
        "('XS13', 'B1', '2024-03-02', 'KH2', 'CK1', 7, 0, 1)");
    // Only XS11 and XS12 have lines. XS11's come to xjjine 10 + 20 = 30 and quantity 2 + 1 = 3,
    // while XS13 has none, so KH2's lines grid stays empty.
    dm->ExecSQL(
        "insert into yewuc (liushuihao, spbianhao, danjia, shuliang, zhekou, xjjine) values "
        "('XS11', 'SP1', 5, 2, 1, 10), ('XS11', 'SP2', 20, 1, 1, 20), ('XS12', 'SP2', 12.5, 1, 1, 12.5)");
}

// The main window over that shop, shown, logged in as admin, with stand-ins
// for `forms`.
struct Counter {
    // ready is declared before w, so prepare fills the database and registers the StandIns before
    // the main window is built.
    explicit Counter(const QStringList& forms = {}) : ready(prepare(forms)) {
        w.show();
        // The panel is taken only after the main window has been shown.
        p = w.memberPanel;
    }
    // Finds a member as staff do: part of the card number or name, then Enter.
    void find(const QString& text) {
        // Types into the panel's RzEdit1 and presses Return, which searches for that text.
        User::type(p, "RzEdit1", text);
        User::key(p->RzEdit1, Qt::Key_Return);
    }
    // Returns true only so that this setup can run from the member initializer list.
    static bool prepare(const QStringList& forms) {
        shop();
        standIns(forms);
        // Login id 2 is the one the logpass rows use later to refuse a right.
        dm->LoginId = 2;
        return true;
    }
    // Must stay declared before w; the initialization order depends on it.
    bool ready;
    TMainFormhy_frm w;
    TMemberPanel* p = nullptr;
};

// Reads one field from each shown row, in view order, so filtered-out rows do not appear.
QStringList column(DataGrid* grid, const QString& field) {
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

// Clicks the centre of the first field's cell in the given view row. scrollTo comes first so the
// cell's visualRect lies inside the viewport and the click lands on it.
void clickCell(DataGrid* grid, int viewRow) {
    const QModelIndex index = grid->model()->index(viewRow, grid->viewColumn(grid->fields().first()));
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}
} // namespace

// QTest runs each private slot as a test. A slot with a matching _data slot runs once per data
// row.
class TestMemberPanel : public QObject {
    Q_OBJECT
  private slots:
    void findsMemberByCardNumber();
    void severalMatchesListed();
    void wholeCardNumberChoosesItsMember();
    void countCardData();
    void detailsShownOnRequest();
    void saleStartsWithMemberPreset_data();
    void saleStartsWithMemberPreset();
    void saleWithoutMember();
    void cardWindows_data();
    void cardWindows();
    void pointsExchange();
    void addMemberTakesTheListsRight_data();
    void addMemberTakesTheListsRight();
    void linesPanelWidth_data();
    void linesPanelWidth();
};

void TestMemberPanel::findsMemberByCardNumber() {
    TestHome home;
    Counter c;
    TMemberPanel* p = c.p;
    // One month back from the fixed today.
    QCOMPARE(p->DateTimePicker1->date(), QDate(2024, 2, 15));
    QCOMPARE(p->DateTimePicker2->date(), QDate(2024, 3, 15));

    // Only KH1's card 88001234 contains 1234, so the single match is chosen directly and the list
    // stays hidden.
    c.find("1234");
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->RzEdit1->text(), QString("张三"));
    QCOMPARE(Picker::code(p->RzEdit1), QString("KH1"));
    QCOMPARE(p->memberCode(), QString("KH1"));
    // The card data.
    QCOMPARE(p->zbianhao->text(), QString("88001234"));
    QCOMPARE(p->mingcheng->text(), QString("张三"));
    QCOMPARE(p->shuihao->text(), CardKind1);
    QCOMPARE(p->zhuangtai->text(), QString("金卡"));
    QCOMPARE(p->xuqiu->text(), QString("12"));
    QCOMPARE(p->kehuly->text(), QString("使用"));
    // A card of CardKind1 shows the total amount from jiesuanje and the balance of 50 as its two
    // kind values.
    QCOMPARE(p->kindCaption1->text(), QString("累计金额"));
    QCOMPARE(p->kindValue1->text(), QString("420.00"));
    QCOMPARE(p->kindCaption2->text(), QString("可用余额"));
    QCOMPARE(p->kindValue2->text(), QString("50.00"));

    // The month's purchases, the first one's lines, and their sums.
    QCOMPARE(column(p->DBGridEh1, "liushuihao"), (QStringList{"XS11", "XS12"}));
    QCOMPARE(column(p->DBGridEh1, "czckmc"), (QStringList{"门店", "门店"}));
    QCOMPARE(column(p->DBGridEh1, "czkhmc"), (QStringList{"张三", "张三"}));
    QCOMPARE(p->DBGridEh1->footerText("liushuihao"), QString("合计："));
    // 30 + 12.5 from XS11 and XS12; the points sum is 3 + 1.
    QCOMPARE(p->DBGridEh1->footerSum("yfjine"), cash("42.5"));
    QCOMPARE(p->DBGridEh1->footerSum("jifen"), Currency::fromInt(4));
    QCOMPARE(p->DBGridEh1->caption("yfjine"), QString("结算金额"));
    // The first sale, XS11, is current, so its two lines show.
    QCOMPARE(column(p->DBGridEh2, "czspmc"), (QStringList{"牙刷", "毛巾"}));
    // Model and colour beside the name tell variants of one goods apart.
    QCOMPARE(column(p->DBGridEh2, "czspxh"), (QStringList{"", "L"}));
    QCOMPARE(column(p->DBGridEh2, "czspyanse"), (QStringList{"", "白"}));
    QCOMPARE(p->DBGridEh2->fields().mid(0, 3), (QStringList{"czspmc", "czspxh", "czspyanse"}));
    // XS11's lines: 10 + 20 and 2 + 1.
    QCOMPARE(p->DBGridEh2->footerSum("xjjine"), Currency::fromInt(30));
    QCOMPARE(p->DBGridEh2->footerSum("shuliang"), Currency::fromInt(3));

    // A click on another sale shows its lines.
    clickCell(p->DBGridEh1, 1);
    QCOMPARE(column(p->DBGridEh2, "czspmc"), QStringList{"毛巾"});

    // A wider range takes in the older sale.
    p->DateTimePicker1->setDate(QDate(2024, 1, 1));
    // RzBitBtn7 reruns the history search with the new start date, so XS10 joins for 3 rows.
    User::click(p, "RzBitBtn7");
    QCOMPARE(column(p->DBGridEh1, "liushuihao").size(), 3);

    // 清除会员: no member, and the history search does nothing.
    User::click(p, "RzBitBtn3");
    QCOMPARE(p->RzEdit1->text(), QString());
    QCOMPARE(Picker::code(p->RzEdit1), QString());
    QVERIFY(p->member().isEmpty());
    QCOMPARE(p->zbianhao->text(), QString());
    // With no member the grid keeps its earlier 3 rows and no prompt appears.
    User::click(p, "RzBitBtn7");
    QCOMPARE(column(p->DBGridEh1, "liushuihao").size(), 3);
    QVERIFY(home.prompts.shown.isEmpty());
}

// A card read whole at the counter finds its member by the card's index, even
// when the number also stands inside another member's card; a part of it
// still lists every member it matches.
void TestMemberPanel::wholeCardNumberChoosesItsMember() {
    // Adds KH4, whose card 188001234 contains KH1's whole card number.
    TestHome home;
    Counter c;
    TMemberPanel* p = c.p;
    addMember({"KH4", "188001234", "王六", CardKind1, "使用", "", 0, 0, 0, 0, "", ""});
    // The exact card number picks KH1 without the list, even though KH4's card also contains it.
    c.find("88001234");
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->memberCode(), QString("KH1"));
    // 8800123 is part of both KH1's and KH4's cards but not of KH2's 88005678, so both are listed.
    c.find("8800123");
    QVERIFY(p->kh_frame_frm1->isVisible());
    QCOMPARE(column(p->kh_frame_frm1->DBGridEh1, "bianhao"), (QStringList{"KH1", "KH4"}));
}

void TestMemberPanel::severalMatchesListed() {
    TestHome home;
    Counter c;
    TMemberPanel* p = c.p;
    // Sets the caption of the card column in the list to 卡号, which is checked below.
    dm->RzRegIniFile1.writeString("sjk", "zbianhao", "卡号");
    DataGrid* list = p->kh_frame_frm1->DBGridEh1;

    // An empty search lists every member, the walk-in customer too.
    User::click(p, "RzBitBtn1");
    QVERIFY(p->kh_frame_frm1->isVisible());
    QCOMPARE(list->rowCountShown(), 4);
    QCOMPARE(list->fields(), (QStringList{"bianhao", "zbianhao", "mingcheng", "shuihao", "kehuly"}));
    QCOMPARE(list->caption("zbianhao"), QString("卡号"));
    // The list opens below RzGroupBox1.
    QVERIFY(p->kh_frame_frm1->geometry().top() > p->RzGroupBox1->geometry().bottom());

    // Part of a name found twice: Down moves in the list, Enter chooses.
    User::click(p->kh_frame_frm1, "RzButton2");
    User::paste(p->RzEdit1, "张");
    User::key(p->RzEdit1, Qt::Key_Return);
    QCOMPARE(column(list, "mingcheng"), (QStringList{"张三", "张小五"}));
    // Down moves the list's selection without changing the edit's text.
    User::key(p->RzEdit1, Qt::Key_Down);
    QCOMPARE(p->RzEdit1->text(), QString("张"));
    // Enter takes the selected second row, 张小五 (KH3).
    User::key(p->RzEdit1, Qt::Key_Return);
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(Picker::code(p->RzEdit1), QString("KH3"));
    QCOMPARE(p->mingcheng->text(), QString("张小五"));

    // 取消 puts back the chosen member's name; a click on a group does the same.
    User::paste(p->RzEdit1, "张");
    // The panel searches the text pasted into the edit again and reopens the list.
    User::click(p, "RzBitBtn1");
    QVERIFY(p->kh_frame_frm1->isVisible());
    User::click(p->kh_frame_frm1, "RzButton2");
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->RzEdit1->text(), QString("张小五"));
    User::paste(p->RzEdit1, "张");
    User::click(p, "RzBitBtn1");
    User::click(p->RzGroupBox3);
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->RzEdit1->text(), QString("张小五"));
    QCOMPARE(p->memberCode(), QString("KH3"));

    // No match: 确定 on the empty list leaves no member.
    User::type(p, "RzEdit1", "nobody");
    User::click(p, "RzBitBtn1");
    QVERIFY(p->kh_frame_frm1->isVisible());
    QCOMPARE(list->rowCountShown(), 0);
    // 确定 with no row clears the earlier KH3, leaving no member.
    User::click(p->kh_frame_frm1, "RzButton1");
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->RzEdit1->text(), QString());
    QCOMPARE(Picker::code(p->RzEdit1), QString());
    QVERIFY(p->member().isEmpty());

    // A double-click in the list chooses.
    User::paste(p->RzEdit1, "张");
    User::click(p, "RzBitBtn1");
    // Centre of row 1, the second 张 match, in the name column; it is clicked first and then
    // double-clicked.
    const QPoint second = list->visualRect(list->model()->index(1, list->viewColumn("mingcheng"))).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(p->memberCode(), QString("KH3"));

    // Up goes back in the list; Enter in the list chooses.
    User::paste(p->RzEdit1, "张");
    User::click(p, "RzBitBtn1");
    // Down then Up returns to row 0, and Enter is sent to the list itself.
    User::key(p->RzEdit1, Qt::Key_Down);
    User::key(p->RzEdit1, Qt::Key_Up);
    User::key(list, Qt::Key_Return);
    QVERIFY(p->kh_frame_frm1->isHidden());
    QCOMPARE(p->memberCode(), QString("KH1"));
    QCOMPARE(p->RzEdit1->text(), QString("张三"));
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestMemberPanel::countCardData() {
    TestHome home;
    Counter c;
    TMemberPanel* p = c.p;
    // Only 李四 matches, so RzBitBtn1 chooses KH2 directly.
    User::paste(p->RzEdit1, "李四");
    User::click(p, "RzBitBtn1");
    QCOMPARE(p->memberCode(), QString("KH2"));
    // A count card shows counts instead of amounts: the total of 2 from kaihuhang and the
    // remaining 8.
    QCOMPARE(p->kindCaption1->text(), QString("累计次数"));
    QCOMPARE(p->kindValue1->text(), QString("2"));
    QCOMPARE(p->kindCaption2->text(), QString("剩余次数"));
    QCOMPARE(p->kindValue2->text(), QString("8"));
    // XS13 has no lines, so the lines grid is empty.
    QCOMPARE(column(p->DBGridEh1, "liushuihao"), QStringList{"XS13"});
    QCOMPARE(p->DBGridEh2->rowCountShown(), 0);
}

void TestMemberPanel::detailsShownOnRequest() {
    TestHome home;
    Counter c;
    TMemberPanel* p = c.p;
    User::type(p, "RzEdit1", "88001234");
    User::click(p, "RzBitBtn1");
    // The details group stays hidden until requested.
    QVERIFY(p->RzGroupBox4->isHidden());
    // Clicking RzLabel6 toggles the details group: the first click shows it and the second hides
    // it.
    User::click(p, "RzLabel6");
    QVERIFY(p->RzGroupBox4->isVisible());
    QCOMPARE(p->zhengjianlx->text(), QString("身份证"));
    QCOMPARE(p->zhengjianhao->text(), QString("110101"));
    QCOMPARE(p->dianhua->text(), QString("010-1234"));
    // Comes from KH1's addMember entry, unlike the other details, which come from the update in
    // shop.
    QCOMPARE(p->shouji->text(), QString("13900000001"));
    QCOMPARE(p->dizhi->text(), QString("长安街1号"));
    QCOMPARE(p->qitams->text(), QString("老顾客"));
    User::click(p, "RzLabel6");
    QVERIFY(p->RzGroupBox4->isHidden());
}

void TestMemberPanel::saleStartsWithMemberPreset_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    // Mapped to CardKind1, CardKind2 or CardKind3 in the test body.
    QTest::addColumn<QString>("kind"); // 1, 2 or 3
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("payShown");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("cardMember");
    // A card in use: the pay button shows, the tag is 1 and IsCardMember is true.
    QTest::newRow("pos, card in use") << "PNGButton1"
                                      << "xs_xspos_frm"
                                      << "1"
                                      << "使用"
                                      << "客户等级为：金卡" << true << 1 << true;
    // A lost card still marks a card member, but the pay button is hidden and the label adds the
    // lost state.
    QTest::newRow("pos, card lost") << "PNGButton1"
                                    << "xs_xspos_frm"
                                    << "1"
                                    << "挂失"
                                    << "客户等级为：金卡现在为挂失状态" << false << 1 << true;
    // A stopped card gives a fixed label, hides pay and marks no card member.
    QTest::newRow("sales, card stopped") << "PNGButton8"
                                         << "xs_xs_frm"
                                         << "1"
                                         << "停用"
                                         << "会员卡已经停用" << false << 1 << false;
    // A count card at the sales window gets tag 2 and a label saying the purchase counts as a
    // CardKind3 customer.
    QTest::newRow("sales, count card")
        << "PNGButton8"
        << "xs_xs_frm"
        << "2"
        << "使用" << CardKind2 + "客户，在此消费会当做" + CardKind3 << false << 2 << false;
    // CardKind3 gets tag 0 and just the kind name as its label.
    QTest::newRow("pos, no card") << "PNGButton1"
                                  << "xs_xspos_frm"
                                  << "3"
                                  << "使用" << CardKind3 << false << 0 << false;
}

void TestMemberPanel::saleStartsWithMemberPreset() {
    QFETCH(QString, button);
    QFETCH(QString, form);
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(QString, label);
    QFETCH(bool, payShown);
    QFETCH(int, tag);
    QFETCH(bool, cardMember);
    TestHome home;
    Counter c;
    // Records the real sale window; this Counter registers no StandIns.
    watch(home, form);
    TMemberPanel* p = c.p;
    const QString kindName = kind == "1" ? CardKind1 : kind == "2" ? CardKind2 : CardKind3;
    // Sets KH1's kind and state before the search, so the panel loads the changed values.
    dm->ExecSQL("update khinfo set shuihao = ?, kehuly = ? where bianhao = 'KH1'", {kindName, state});
    c.find("88001234");
    // The window sells for 20 from the card, as a sale would.
    g_work = [] {
        dm->ExecSQL("update khinfo set yucunje = yucunje - 20, jiesuanje = jiesuanje + 20, xuqiu = xuqiu + 2 "
                    "where bianhao = 'KH1'");
        dm->ExecSQL("insert into yewuzhu (liushuihao, riqi, khbianhao, ckbianhao, yfjine, jifen) "
                    "values ('XS14', '2024-03-15', 'KH1', 'CK1', 20, 2)");
    };
    // The sale buttons belong to the main window, not to the panel.
    User::click(&c.w, button);

    QCOMPARE(g_opened.size(), 1);
    const Opening& o = g_opened.first();
    QCOMPARE(o.form, form);
    // Only the xs_xspos_frm window opens maximized.
    QCOMPARE(o.maximized, form == "xs_xspos_frm");
    QCOMPARE(o.texts["ghshang"], QString("张三"));
    QCOMPARE(o.hints["ghshang"], QString("KH1"));
    QCOMPARE(o.openedMember, QString("KH1"));
    QCOMPARE(o.texts["rzlblhydj"], label);
    QCOMPARE(o.tag.toInt(), tag);
    QCOMPARE(o.payShown, payShown);
    QCOMPARE(o.cardMember.toBool(), cardMember);
    QVERIFY(home.prompts.shown.isEmpty());

    // After the sale the panel shows the member as it now stands, and the sale.
    QCOMPARE(p->xuqiu->text(), QString("14"));
    if (kind != "2") QCOMPARE(p->kindValue2->text(), QString("30.00"));
    QCOMPARE(column(p->DBGridEh1, "liushuihao"), (QStringList{"XS11", "XS12", "XS14"}));
}

void TestMemberPanel::saleWithoutMember() {
    TestHome home;
    Counter c;
    watch(home, "xs_xs_frm");
    // No member chosen: the sales window opens with an empty member, its own default label text
    // and not maximized.
    User::click(c.w.PNGButton8);
    QCOMPARE(g_opened.size(), 1);
    QCOMPARE(g_opened.first().texts["ghshang"], QString());
    QCOMPARE(g_opened.first().texts["rzlblhydj"], QString("暂无内容"));
    QCOMPARE(g_opened.first().openedMember, QString());
    QVERIFY(!g_opened.first().maximized);
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestMemberPanel::cardWindows_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("card"); // the member chosen, by card number; empty for none
    QTest::addColumn<bool>("refused"); // the button's right refused
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("opened"); // form name; empty when nothing opens
    // KH1's card (CardKind1) and KH2's card (CardKind2).
    const QString valueCard = "88001234", countCard = "88005678";
    QTest::newRow("recharge") << "RzBitBtn4" << valueCard << false << QStringList{} << "hychongzhi_frm";
    // An empty card means no search and no member.
    QTest::newRow("recharge, no member") << "RzBitBtn4"
                                         << "" << false << QStringList{"请选择需要充值的会员"} << "";
    QTest::newRow("recharge, count card")
        << "RzBitBtn4" << countCard << false << QStringList{"请选择" + CardKind1 + "会员进行充值"} << "";
    QTest::newRow("recharge, no right")
        << "RzBitBtn4" << valueCard << true << QStringList{"您没有权限"} << "";
    QTest::newRow("count recharge") << "RzBitBtn6" << countCard << false << QStringList{}
                                    << "ncountchongzhi_frm";
    QTest::newRow("count recharge, value card")
        << "RzBitBtn6" << valueCard << false << QStringList{"请选择" + CardKind2 + "会员进行充值"} << "";
    QTest::newRow("count use") << "PNGButton12" << countCard << false << QStringList{} << "ncount_xs_frm";
    // Count use on a value card opens nothing and shows no message.
    QTest::newRow("count use, value card") << "PNGButton12" << valueCard << false << QStringList{} << "";
    // With no member nothing is shown, even though the right is refused.
    QTest::newRow("count use, no member") << "PNGButton12"
                                          << "" << true << QStringList{} << "";
    QTest::newRow("count use, no right")
        << "PNGButton12" << countCard << true << QStringList{"没有权限"} << "";
}

void TestMemberPanel::cardWindows() {
    QFETCH(QString, button);
    QFETCH(QString, card);
    QFETCH(bool, refused);
    QFETCH(QStringList, messages);
    QFETCH(QString, opened);
    TestHome home;
    Counter c;
    for (const char* form : {"hychongzhi_frm", "ncountchongzhi_frm", "ncount_xs_frm"})
        watch(home, form);
    TMemberPanel* p = c.p;
    // Count use checks the right of ncount_xs_frm; both recharge buttons check kh_jiben_frm's.
    const QString right = button == "PNGButton12" ? "ncount_xs_frm" : "kh_jiben_frm";
    if (refused)
        dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {dm->RightId(right)});
    if (!card.isEmpty()) c.find(card);
    // Taken before the click; it is empty when no card was searched.
    const QString code = p->memberCode();
    // The stand-in adds to the card, as a recharge or a use would change it.
    g_work = [code] {
        dm->ExecSQL(
            "update khinfo set yucunje = yucunje + 100, qiankuanje = qiankuanje + 10 where bianhao = ?",
            {code});
    };
    User::click(&c.w, button);
    // The prompt texts must match exactly and in order, including when none are expected.
    QCOMPARE(home.prompts.texts(), messages);
    if (opened.isEmpty()) {
        QVERIFY(g_opened.isEmpty());
        return;
    }
    QCOMPARE(g_opened.size(), 1);
    const Opening& o = g_opened.first();
    QCOMPARE(o.form, opened);
    // The opened window receives the chosen member's code in MemberCode.
    QCOMPARE(o.memberProperty, code);
    if (opened == "ncount_xs_frm") {
        // The count-use window is filled from KH2: card, name with KH2 behind it, the count kind
        // 洗车, 8 left and 2 in total.
        QCOMPARE(o.texts["card"], QString("88005678"));
        QCOMPARE(o.texts["hymc"], QString("李四"));
        QCOMPARE(o.hints["hymc"], QString("KH2"));
        QCOMPARE(o.texts["hylx"], QString("洗车"));
        QCOMPARE(o.texts["leftcount"], QString("8"));
        QCOMPARE(o.texts["totalcount"], QString("2"));
    }
    // The card as it now stands.
    QCOMPARE(p->kindValue2->text(), opened == "hychongzhi_frm" ? QString("150.00") : QString("18"));
}

void TestMemberPanel::pointsExchange() {
    TestHome home;
    Counter c;
    watch(home, "jf_xs_frm");
    TMemberPanel* p = c.p;
    c.find("88001234");
    // Leaves KH1 with 2 points once the points window returns.
    g_work = [] { dm->ExecSQL("update khinfo set xuqiu = 2 where bianhao = 'KH1'"); };
    User::click(p, "RzBitBtn5");
    QCOMPARE(g_opened.size(), 1);
    const Opening& o = g_opened.first();
    QCOMPARE(o.texts["kh"], QString("张三"));
    QCOMPARE(o.hints["kh"], QString("KH1"));
    // The label shows the 12 points in text, and its tooltip holds the bare number.
    QCOMPARE(o.texts["RzLabel2"], QString("剩余积分：12"));
    QCOMPARE(o.hints["RzLabel2"], QString("12"));
    QCOMPARE(o.texts["cardkind"], CardKind1);
    // The cardkind label shows the card kind, and its tooltip holds the card number.
    QCOMPARE(o.hints["cardkind"], QString("88001234"));
    // The panel reloads the member after the window returns.
    QCOMPARE(p->xuqiu->text(), QString("2"));

    // Refused the right: a message, nothing opens.
    g_opened.clear();
    // Refusing jf_xs_frm's right makes the same button show a message and open nothing.
    dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)", {dm->RightId("jf_xs_frm")});
    User::click(p, "RzBitBtn5");
    QCOMPARE(home.prompts.texts(), QStringList{"没有权限"});
    QVERIFY(g_opened.isEmpty());
}

void TestMemberPanel::addMemberTakesTheListsRight_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("with the member list's right") << false;
    QTest::newRow("without") << true;
}

// 添加会员 runs the member list's own 添加, which asks the list's right.
void TestMemberPanel::addMemberTakesTheListsRight() {
    QFETCH(bool, refused);
    TestHome home;
    Counter c;
    if (refused)
        dm->ExecSQL("insert into logpass (logid, passid, enable) values (2, ?, 0)",
                    {dm->RightId("kh_jiben_frm")});
    int editors = 0;
    // Counts how often the member editor opens, and rejects it so nothing is saved.
    home.prompts.onDialog("khcz_caozuo_frm", [&](QDialog*) {
        ++editors;
        return int(QDialog::Rejected);
    });
    // With the right refused, the editor never opens and only the message appears.
    User::click(c.p, "RzBitBtn2");
    QCOMPARE(editors, refused ? 0 : 1);
    QCOMPARE(home.prompts.texts(), refused ? QStringList{"您没有权限"} : QStringList());
}

void TestMemberPanel::linesPanelWidth_data() {
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("applied");
    // A saved width above 120 is applied to RzPanel9. A saved 120 is not, and the panel keeps a
    // width above 120.
    QTest::newRow("wider than 120") << 260 << true;
    QTest::newRow("120 keeps the designed width") << 120 << false;
}

void TestMemberPanel::linesPanelWidth() {
    QFETCH(int, saved);
    QFETCH(bool, applied);
    TestHome home;
    // Written before the window is built, since the window takes the width at start.
    dm->RzRegIniFile1.writeInteger("Main_width", "detailwidth", saved);
    TMainFormhy_frm w;
    // A fixed size gives the splitter room for both checks.
    w.resize(1200, 800);
    w.show();
    TMemberPanel* p = w.memberPanel;
    if (applied)
        QCOMPARE(p->RzPanel9->width(), saved);
    else
        QVERIFY(p->RzPanel9->width() > 120);

    // 保存整体宽度 keeps the width the user dragged to; the next start takes it.
    const QList<int> sizes = p->splitter->sizes();
    // Gives the right pane 200 and the left pane the rest, keeping the total unchanged.
    p->splitter->setSizes({sizes[0] + sizes[1] - 200, 200});
    // N18 saves the current width to Main_width/detailwidth and reports it.
    User::trigger(p, "N18");
    QCOMPARE(home.prompts.texts(), QStringList{"保存宽度布局成功"});
    QCOMPARE(dm->RzRegIniFile1.readInteger("Main_width", "detailwidth"), 200);
    TMainFormhy_frm again;
    again.resize(1200, 800);
    again.show();
    // A new main window takes the saved 200.
    QCOMPARE(again.memberPanel->RzPanel9->width(), 200);

    // 保存布局 of either grid writes its section.
    User::trigger(p, "N16");
    User::trigger(p, "N17");
    QVERIFY(dm->LayoutIni.sectionExists("MainFormhy_frmDBGridEh1"));
    QVERIFY(dm->LayoutIni.sectionExists("MainFormhy_frmDBGridEh2"));
    // mid(1) skips the width message from N18.
    QCOMPARE(home.prompts.texts().mid(1), (QStringList{"列状态保存成功!", "列状态保存成功!"}));
}

// Generates main for the test object; the moc include is needed because this file defines classes
// with Q_OBJECT.
QTEST_MAIN(TestMemberPanel)
#include "tst_memberpanel.moc"
