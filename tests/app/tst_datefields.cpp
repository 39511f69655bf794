// Every date field of the program's windows reads a date typed from the
// keyboard as the date typed, or refuses it in words: each window is opened
// by its form name through the window registry, and its date field is typed
// into key by key as a cashier does, Tab and Shift+Tab between the parts.

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/windows.h"
#include "testhome.h"
#include "typing.h"
#include "user.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {
struct Field {
    QString form;
    QString name;
    QString caption; // the field's name in a refusal
    std::function<void(QDialog*)> reach = {};
};

const QList<Field>& fields() {
    static const QList<Field> all = {
        {"jinhuo_xs_frm", "DateTimePicker1", "日期"},
        {"xs_xs_frm", "DateTimePicker1", "日期"},
        {"gsth_xs_frm", "DateTimePicker1", "日期"},
        {"diaoboz_frm", "DateTimePicker1", "日期"},
        {"kcpandian_frm", "DateTimePicker1", "盘点日期"},
        {"khcz_caozuo_frm", "jdrq", "会员生日"},
        {"ywycz_caozuo_frm", "ruzhiriqi", "入职日期"},
        {"gsqtsr_frm", "DateTimePicker1", "时间"},
        {"hychongzhi_frm", "DateTimePicker1", "日期"},
        {"jinhuo_ck_frm", "DateTimePicker1", "起始日期"},
        {"jinhuo_ck_frm", "DateTimePicker2", "截止日期"},
        {"tj_frm", "DateTimePicker3", "截止日期",
         [](QDialog* d) { User::chooseTab(d, "RzPageControl2", "月报表"); }},
    };
    return all;
}
} // namespace

class TestDateFields : public QObject {
    Q_OBJECT
  private slots:
    void typedIntoEveryDateField_data();
    void typedIntoEveryDateField();
    void queryOfADateThatCannotBe_data();
    void queryOfADateThatCannotBe();
};

void TestDateFields::typedIntoEveryDateField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("taken"); // invalid: refused, the field's date as it was
    QTest::addColumn<QString>("shown");
    const struct {
        const char* name;
        const char* keys;
        QDate taken;
        const char* shown;
    } cases[] = {
        // The day, then Shift+Tab to the month, then to the year: each counts
        // from the part just typed, though the 7 moved on to the day by itself.
        {"day first", "\t\t9<7<2023\t\t\t", QDate(2023, 7, 9), "2023-07-09"},
        {"year, month, day", "2023\t7\t9\t", QDate(2023, 7, 9), "2023-07-09"},
        {"year of two digits", "23\t7\t9\t", QDate(2023, 7, 9), "2023-07-09"},
        {"whole, year of two digits", "23-7-9\t", QDate(2023, 7, 9), "2023-07-09"},
        {"February 30", "2023\t2\t30\t", QDate(), "2023-02-30"},
        {"February 29 of 2023", "2023\t2\t29\t", QDate(), "2023-02-29"},
        {"month 13", "1990\t13\t1\t", QDate(), "1990-13-01"},
        {"whole, February 30", "2023-02-30\t", QDate(), "2023-02-30"},
    };
    for (int i = 0; i < fields().size(); ++i)
        for (const auto& c : cases)
            QTest::newRow(qPrintable(QString("%1 %2, %3").arg(fields()[i].form, fields()[i].name, c.name)))
                << i << QString(c.keys) << c.taken << QString(c.shown);
}

void TestDateFields::typedIntoEveryDateField() {
    QFETCH(int, field);
    QFETCH(QString, keys);
    QFETCH(QDate, taken);
    QFETCH(QString, shown);
    const Field& f = fields()[field];
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '是')");
    QVERIFY2(Windows::hasFactory(f.form), qPrintable(f.form));
    bool walked = false;
    home.prompts.onDialog(f.form, [&](QDialog* d) {
        [&] {
            if (f.reach) f.reach(d);
            QDateEdit* date = nullptr;
            for (QDateEdit* e : d->findChildren<QDateEdit*>(f.name))
                if (e->isVisible()) date = e;
            QVERIFY2(date, qPrintable(f.name + " is not shown"));
            const QDate before = date->date();
            const int asked = home.prompts.shown.size();
            User::clickText(date, 0); // the cursor into the year
            User::keys(keys);
            QVERIFY2(!date->hasFocus(), "the last Tab left the field");
            QCOMPARE(date->findChild<QLineEdit*>()->text(), shown);
            if (taken.isValid()) {
                QCOMPARE(date->date(), taken);
                QCOMPARE(home.prompts.shown.size(), asked);
            } else {
                QCOMPARE(date->date(), before);
                QCOMPARE(home.prompts.shown.size(), asked + 1);
                QCOMPARE(home.prompts.lastText(),
                         QString("%1“%2”不是正确的日期，请按 年-月-日 重新输入。").arg(f.caption, shown));
            }
            walked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::open(f.form);
    QVERIFY2(walked, qPrintable(f.form + " was not walked"));
}

void TestDateFields::queryOfADateThatCannotBe_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button"); // its 查询 or 查找
    QTest::newRow("财务往来查询") << "gsccmx_frm"
                                  << "RzBitBtn2";
    QTest::newRow("供货商往来明细") << "ghshkmx_frm"
                                    << "RzBitBtn2";
    QTest::newRow("营业报表") << "tj_yybb_frm"
                              << "RzBitBtn1";
    QTest::newRow("会员消费分析") << "tj_mx_frm"
                                  << "RzBitBtn1";
    QTest::newRow("财务统计") << "tj_cwtj_frm"
                              << "RzBitBtn1";
    QTest::newRow("会员消费统计") << "tj_fl_frm"
                                  << "RzBitBtn2";
    QTest::newRow("业务员提成") << "ywy_tcck_frm"
                                << "RzBitBtn1";
    QTest::newRow("盘点记录") << "kcpd_frm"
                              << "RzBitBtn1";
}

// A range whose first date cannot be (February 30) is refused at the
// window's 查询 as when the field is left: nothing is read for the date the
// field showed before.
void TestDateFields::queryOfADateThatCannotBe() {
    QFETCH(QString, form);
    QFETCH(QString, button);
    TestHome home;
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    QStringList read;
    bool walked = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        [&] {
            QDateEdit* from = nullptr;
            for (QDateEdit* e : d->findChildren<QDateEdit*>("DateTimePicker1"))
                if (e->isVisible()) from = e;
            QVERIFY2(from, "no date range shown");
            User::clickText(from, 0); // the cursor into the year
            User::keys("2023\t2\t30");
            Db::setStatementLog(dm->ADOConnection1(), [&](const QString& sql) { read << sql; });
            User::click(d, qPrintable(button));
            Db::setStatementLog(dm->ADOConnection1(), {});
            QCOMPARE(home.prompts.lastText(),
                     QString("起始日期“2023-02-30”不是正确的日期，请按 年-月-日 重新输入。"));
            walked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY(walked);
    QCOMPARE(read, QStringList());
}

QTEST_MAIN(TestDateFields)
#include "tst_datefields.moc"
