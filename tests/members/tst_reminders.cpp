// Member reminders: the birthday list, the due and all reminder lists, the
// reminder editor, deleting, the SMS buttons and the saved layouts, driven
// through the reminders window.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "members/hytixing.h"
#include "members/sms/smsproc.h"
#include "testhome.h"
#include "user.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

class TestReminders : public QObject {
    Q_OBJECT
  private slots:
    void birthdays_data();
    void birthdays();
    void walkInCustomerHasNoBirthday();
    void due_data();
    void due();
    void reminderTexts();
    void editorRefuses();
    void editorSaves_data();
    void editorSaves();
    void deleteAsks();
    void smsButtons();
    void layoutsBySection();
};

namespace {
// Stores the birthday in jdrq as a QVariant, so a test can store NULL or an empty string. The card
// goes into zbianhao.
void addMember(const QString& name, const QVariant& birthday, const QString& phone = {},
               const QString& card = {}) {
    // Counts up for the whole test process, so codes stay unique across data rows and test slots.
    static int n = 0;
    dm->ExecSQL("insert into khinfo (bianhao, zbianhao, mingcheng, shouji, jdrq) values (?, ?, ?, ?, ?)",
                {QString("KH%1").arg(++n), card, name, phone, birthday});
}

void today(const QDate& d) {
    // Freezes the clock at this day, so the birthday window and due reminders follow the given
    // date.
    Clock::setFixed(QDateTime(d, QTime(9, 30)));
}

// Clicks the tab of that page, as a user does.
void showPage(QWidget* w, int index) {
    QTabBar* bar = w->findChild<QTabWidget*>("RzPageControl1")->tabBar();
    // Clicks the middle of the tab's rectangle, so the page changes through the tab bar's own
    // signals.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

QStringList column(QWidget* w, const char* grid, const char* field) {
    auto* g = w->findChild<DataGrid*>(grid);
    // Loads all rows before reading them. The result is sorted, so grid order does not matter.
    g->fetchAll();
    QStringList out;
    for (int r = 0; r < g->rowCountShown(); ++r)
        out << g->value(r, field).toString();
    std::sort(out.begin(), out.end());
    return out;
}

// fs picks the reminder kind: 0 once, 1 weekly, 2 monthly, as editorSaves records them. qtriqi
// holds the date, the weekday digits or the day of the month to match.
Reminders::Reminder reminder(const QString& title, int fs, const QString& when, const QDate& date = {}) {
    Reminders::Reminder r;
    r.content = title;
    r.context = title + "的内容";
    r.fs = fs;
    r.qtriqi = when;
    // Gives the reminder a fixed date when none is passed.
    r.riqi = date.isValid() ? date : QDate(2024, 1, 1);
    return r;
}

int openReminders() {
    return Windows::open("hytixing_frm");
}
} // namespace

void TestReminders::birthdays_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("today only") << QDate(2024, 3, 5) << "0" << QStringList{"今天"};
    // Empty and 1.5 both count as 1 day ahead, so today's and tomorrow's birthdays show.
    QTest::newRow("empty counts 1") << QDate(2024, 3, 5) << "" << QStringList{"今天", "明天"};
    QTest::newRow("1.5 counts 1") << QDate(2024, 3, 5) << "1.5" << QStringList{"今天", "明天"};
    QTest::newRow("two days") << QDate(2024, 3, 5) << "2" << QStringList{"今天", "后天", "明天"};
    // From 12-30, five days ahead reaches 01-04, so 12-31 and 01-02 show. 12-29 is before the
    // window, and the NULL and empty birthdays never show.
    QTest::newRow("across the year end") << QDate(2024, 12, 30) << "5" << QStringList{"元旦后", "年末"};
    // 2025 has no 29 February. A window from 02-27 to 02-28 still lists the 29 February birthday.
    QTest::newRow("29 February") << QDate(2025, 2, 27) << "1" << QStringList{"闰日"};
}

void TestReminders::birthdays() {
    QFETCH(QDate, day);
    QFETCH(QString, days);
    QFETCH(QStringList, expected);
    TestHome home;
    today(day);
    addMember("今天", "1990-03-05");
    addMember("明天", "1991-03-06");
    addMember("后天", "1992-03-07");
    addMember("昨天", "1990-03-04");
    addMember("年末", "1980-12-31");
    addMember("元旦后", "1985-01-02");
    addMember("岁末前", "1970-12-29");
    addMember("闰日", "2000-02-29");
    addMember("无生日", QVariant());
    addMember("空生日", ""); // an older row's empty text is no birthday either, even across the year end
    QStringList names;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", days);
        User::click(d, "RzBitBtn1");
        names = column(d, "DBGridEh1", "mingcheng");
        // Returning 0 closes the reminders window once the list has been read.
        return 0;
    });
    openReminders();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(names, expected);
    QVERIFY(home.prompts.shown.isEmpty());
}

// The walk-in customer that a new database starts with is nobody's birthday,
// not even on the day the database was made.
void TestReminders::walkInCustomerHasNoBirthday() {
    TestHome home;
    // Uses the real current date, because the walk-in customer carries the date the database was
    // made.
    today(QDate::currentDate());
    addMember("今天", QDate::currentDate().addYears(-30).toString("yyyy-MM-dd"));
    QStringList names;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        User::type(d, "RzEdit1", "0");
        User::click(d, "RzBitBtn1");
        names = column(d, "DBGridEh1", "mingcheng");
        return 0;
    });
    openReminders();
    QCOMPARE(names, QStringList{"今天"});
}

void TestReminders::due_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("expected");
    // 2024-03-04 is a Monday. The weekly digits 135 mean Monday, Wednesday and Friday, and 7 means
    // Sunday.
    QTest::newRow("Monday") << QDate(2024, 3, 4) << QStringList{"一三五"};
    QTest::newRow("Tuesday") << QDate(2024, 3, 5) << QStringList{};
    QTest::newRow("Wednesday, the once day") << QDate(2024, 3, 6) << QStringList{"一三五", "一次"};
    QTest::newRow("Sunday") << QDate(2024, 3, 10) << QStringList{"周日"};
    QTest::newRow("Friday the 15th") << QDate(2024, 3, 15) << QStringList{"一三五", "十五号"};
    QTest::newRow("Sunday the 31st") << QDate(2024, 3, 31) << QStringList{"周日", "三十一号"};
    // April has no 31st, and the monthly 31 reminder is not moved to the 30th.
    QTest::newRow("30 April") << QDate(2024, 4, 30) << QStringList{};
}

void TestReminders::due() {
    QFETCH(QDate, day);
    QFETCH(QStringList, expected);
    TestHome home;
    today(day);
    Reminders::add(reminder("一次", 0, "2024-03-06", QDate(2024, 3, 6)));
    Reminders::add(reminder("一三五", 1, "135"));
    Reminders::add(reminder("周日", 1, "7"));
    Reminders::add(reminder("十五号", 2, "15"));
    Reminders::add(reminder("三十一号", 2, "31"));
    QStringList shownAtStart, afterClick;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        // The due list as it shows on opening, before anything is clicked.
        shownAtStart = column(d, "DBGridEh2", "content");
        showPage(d, 1);
        User::click(d, "RzBitBtn7"); // 全部提醒
        // Switching to all and back must give the same due list as on opening.
        User::click(d, "RzBitBtn4"); // 当日提醒
        afterClick = column(d, "DBGridEh2", "content");
        return 0;
    });
    openReminders();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shownAtStart, expected);
    QCOMPARE(afterClick, expected);
}

void TestReminders::reminderTexts() {
    TestHome home;
    today(QDate(2024, 3, 31));
    Reminders::add(reminder("一次", 0, "2024-03-31", QDate(2024, 3, 31)));
    // Weekly digits 17 include 7, so the reminder is due on Sunday the 31st.
    Reminders::add(reminder("周日", 1, "17"));
    Reminders::add(reminder("三十一号", 2, "31"));
    QStringList due, all;
    QString memo;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        showPage(d, 1);
        due = column(d, "DBGridEh2", "addfs");
        User::click(d, "RzBitBtn7");
        all = column(d, "DBGridEh2", "addfs");
        d->findChild<DataGrid*>("DBGridEh2")->locate("content", "周日");
        // The memo shows the content of whichever reminder the grid's current row holds.
        memo = d->findChild<QPlainTextEdit*>("RzMemo1")->toPlainText();
        return 0;
    });
    openReminders();
    QCOMPARE(due, (QStringList{"一次提醒：日期2024-03-31", "每周17提醒", "每月31提醒"}));
    // The two lists word the monthly reminder differently: 每月31提醒 when due, 每月31号提醒 in the full
    // list.
    QCOMPARE(all, (QStringList{"一次提醒：日期2024-03-31", "每周17提醒", "每月31号提醒"}));
    QCOMPARE(memo, QString("周日的内容"));
}

void TestReminders::editorRefuses() {
    TestHome home;
    addMember("张三", "1990-01-01", "", "K1");
    QString name, card;
    home.prompts.onDialog("other_hytixing_frm", [&](QDialog* e) {
        // Saving with no title gives the first refusal.
        User::click(e, "RzBitBtn1"); // no title
        User::type(e, "RzEdit1", "K404");
        // An unknown card gives the second refusal. The lookup for K1 then fills name and card.
        User::click(e, "RzBitBtn3");
        User::type(e, "RzEdit1", "K1");
        User::click(e, "RzBitBtn3");
        name = e->findChild<QLineEdit*>("hymc")->text();
        card = e->findChild<QLineEdit*>("hycard")->text();
        return 0;
    });
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        showPage(d, 1);
        User::click(d, "RzBitBtn6");
        return 0;
    });
    openReminders();
    QCOMPARE(home.prompts.texts(),
             (QStringList{"提醒标题为必填项", "没有查找到会员卡编号，请确认会员卡是否正确"}));
    QCOMPARE(name, QString("张三"));
    QCOMPARE(card, QString("K1"));
    // Neither refusal saved a reminder.
    QCOMPARE(dm->Scalar("select count(*) from ohterhytixing").toInt(), 0);
}

void TestReminders::editorSaves_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("fs");
    QTest::addColumn<QString>("qtriqi");
    QTest::newRow("once") << "一次性提醒" << QStringList{} << "" << 0 << "2024-03-05";
    // Ticking boxes 1, 5 and 7 is saved as the digits 157.
    QTest::newRow("weekly") << "每周提醒" << QStringList{"CheckBox1", "CheckBox5", "CheckBox7"} << "" << 1
                            << "157";
    // The typed day 05 is saved without its leading zero, as 5.
    QTest::newRow("monthly, leading zero") << "每月提醒" << QStringList{} << "05" << 2 << "5";
}

void TestReminders::editorSaves() {
    QFETCH(QString, kind);
    QFETCH(QStringList, ticks);
    QFETCH(QString, day);
    QFETCH(int, fs);
    QFETCH(QString, qtriqi);
    TestHome home;
    today(QDate(2024, 3, 5));
    addMember("张三", "1990-01-01", "", "K1");
    QString caption;
    int result = -1;
    home.prompts.onDialog("other_hytixing_frm", [&](QDialog* e) {
        User::type(e, "RzEdit1", "K1");
        User::click(e, "RzBitBtn3");
        User::paste(User::control(e, "content"), "回访");
        User::paste(e->findChild<QPlainTextEdit*>("RzMemo1"), "电话回访张三");
        User::choose(e, "RzComboBox1", kind);
        // The group box caption follows the chosen kind.
        caption = e->findChild<QGroupBox*>("RzGroupBox1")->title();
        for (const QString& t : ticks)
            User::check(e, t, true);
        if (!day.isEmpty()) User::type(e, "RzComboBox2", day);
        User::click(e, "RzBitBtn1");
        // Kept so the test can check that the save accepted and closed the editor.
        result = e->result();
        return result;
    });
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        showPage(d, 1);
        User::click(d, "RzBitBtn6");
        return 0;
    });
    openReminders();
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(caption, kind);
    QVERIFY(home.prompts.shown.isEmpty());
    QSqlQuery q = dm->OpenSQL("select hymc, hycard, content, context, riqi, qtriqi, fs from ohterhytixing");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("张三"));
    QCOMPARE(q.value(1).toString(), QString("K1"));
    QCOMPARE(q.value(2).toString(), QString("回访"));
    QCOMPARE(q.value(3).toString(), QString("电话回访张三"));
    // The date field is today's fixed date for every kind.
    QCOMPARE(q.value(4).toString(), QString("2024-03-05"));
    QCOMPARE(q.value(5).toString(), qtriqi);
    QCOMPARE(q.value(6).toInt(), fs);
    QVERIFY(!q.next());
}

void TestReminders::deleteAsks() {
    TestHome home;
    today(QDate(2024, 3, 4));
    Reminders::add(reminder("一三五", 1, "135"));
    Reminders::add(reminder("周一", 1, "1"));
    // The first delete question is answered No and the second Yes.
    home.prompts.answers << QMessageBox::No << QMessageBox::Yes;
    QStringList afterNo, afterYes;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        showPage(d, 1);
        d->findChild<DataGrid*>("DBGridEh2")->locate("content", "周一");
        User::click(d, "RzBitBtn5");
        afterNo = column(d, "DBGridEh2", "content");
        User::click(d, "RzBitBtn5");
        afterYes = column(d, "DBGridEh2", "content");
        return 0;
    });
    openReminders();
    QCOMPARE(home.prompts.shown.size(), 2);
    QCOMPARE(home.prompts.shown.first().text, QString("确实要删除所选中的数据么?"));
    QCOMPARE(home.prompts.shown.first().caption, QString("提示框"));
    QCOMPARE(afterNo, (QStringList{"一三五", "周一"}));
    QCOMPARE(afterYes, QStringList{"一三五"});
    QCOMPARE(dm->Scalar("select count(*) from ohterhytixing").toInt(), 1);
}

void TestReminders::smsButtons() {
    TestHome home;
    today(QDate(2024, 3, 5));
    // Sets the caption that the phone column of the birthday grid shows.
    dm->RzRegIniFile1.writeString("sjk", "shouji", "手机号码");
    addMember("甲", "1990-03-05", "13900000001");
    addMember("乙", "1990-03-06", "");
    addMember("丙", "1990-03-06", "13900000003");
    QStringList smsShown;
    home.prompts.onDialog("SMSForm", [&](QDialog* d) {
        auto* w = static_cast<TSMSForm*>(d);
        smsShown << (w->Edit4->text() + "|" + w->mmo1->toPlainText());
        return 0;
    });
    QString caption;
    QString current;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        caption = grid->caption("shouji");
        grid->sortByField("mingcheng", Qt::AscendingOrder);
        grid->locate("mingcheng", "甲");
        // A single message goes to the current member: the phone sits in Edit4 and the text box
        // stays empty.
        User::click(d, "RzBitBtn3"); // 单独发短信
        User::click(d, "RzBitBtn2"); // 群发短信
        current = grid->currentValue("mingcheng").toString();
        return 0;
    });
    openReminders();
    QCOMPARE(caption, QString("手机号码"));
    QCOMPARE(smsShown.size(), 2);
    QCOMPARE(smsShown.at(0), QString("13900000001|"));
    // For the group message the numbers sit one per line in the text box. mid(1) drops the
    // separator left by the empty Edit4, and 乙's empty phone gives an empty line.
    QStringList group = smsShown.at(1).mid(1).split('\n');
    std::sort(group.begin(), group.end());
    QCOMPARE(group, (QStringList{"", "13900000001", "13900000003"}));
    // Sending to the group leaves the grid's current row on 甲.
    QCOMPARE(current, QString("甲"));
}

void TestReminders::layoutsBySection() {
    TestHome home;
    home.prompts.onDialog("hytixing_frm", [&](QDialog* d) {
        // Saves the first page's grid layout. The second page's layout is saved under the form's
        // own section with other appended.
        User::trigger(d, "N1");
        showPage(d, 1);
        User::trigger(d, "N1");
        return 0;
    });
    openReminders();
    QCOMPARE(home.prompts.texts(), (QStringList{"列状态保存成功!", "列状态保存成功!"}));
    QVERIFY(dm->LayoutIni.sectionExists("hytixing_frm"));
    QVERIFY(dm->LayoutIni.sectionExists("hytixing_frmother"));
}

QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"
