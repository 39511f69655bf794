// The staff commission totals (page 0) over 1,000,000 sales lines and 100,000
// commission rows, and the member consumption report over a range of
// 1,000,000 lines as it opens (the first rows, the footer over every line), each beside the
// bare SQL it needs, measured in the same run.
// Build with `cmake --build build --target bench_commission`, run it headless:
// bench_commission [SALES LINES [COMMISSION ROWS]]

#include "benchdata.h"
#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "finance/reports/tj.h"
#include "finance/reports/ywy_tcck.h"
#include "testhome.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {
using BenchData::insertMany;
using BenchData::median;
using BenchData::report;

const QDate From(2024, 1, 1);
const QDate To(2024, 12, 31);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    TestHome home;
    const int lines = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int commissions = argc > 2 ? QString(argv[2]).toInt() : 100000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Both windows open on a range holding every line.
    Clock::setFixed(QDateTime(To, QTime(9, 0)));

    QElapsedTimer t;
    t.start();
    BenchData::goods(10000);
    {
        Transaction tr(dm->ADOConnection1());
        for (const char* ck : {"('CK1', '一号仓')", "('CK2', '二号仓')", "('CK3', '三号仓')"})
            dm->ExecSQL(QString("insert into ck (bianhao, mingcheng) values %1").arg(ck));
        insertMany("insert into yewuyuan (bianhao, mingcheng) values (?, ?)", 50, [](QSqlQuery& q, int i) {
            q.addBindValue("YWY" + QString::number(i + 1));
            q.addBindValue("员工" + QString::number(i + 1));
        });
        insertMany("insert into khinfo (bianhao, mingcheng) values (?, ?)", 20000, [](QSqlQuery& q, int i) {
            q.addBindValue("KH" + QString::number(i + 1));
            q.addBindValue("会员" + QString::number(i + 1));
        });
        insertMany(
            "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
            "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds) values (?, ?, ?, 10, ?, 1, ?, ?, ?, 6, "
            "?, ?, ?)",
            lines, [](QSqlQuery& q, int i) {
                const bool back = i % 20 == 0;
                q.addBindValue("XS" + QString::number(i / 5));
                q.addBindValue("SP" + QString::number(int((i * 7919LL) % 10000) + 1));
                q.addBindValue("CK" + QString::number(i % 3 + 1));
                q.addBindValue(back ? -1.0 : 2.0);
                q.addBindValue(back ? -10.0 : 20.0);
                q.addBindValue("YWY" + QString::number(i % 55 + 1)); // some without a staff row
                q.addBindValue("KH" + QString::number(i % 20000 + 1));
                q.addBindValue(QString(back ? "退货" : "销售"));
                q.addBindValue(From.addDays(i % 366).toString("yyyy-MM-dd"));
                q.addBindValue(back ? -0.5 : 0.5);
            });
        insertMany("insert into introducemember (hymc, hycard, riqi, ncount, ywy, kind, contmoney) values "
                   "(?, ?, ?, ?, ?, ?, ?)",
                   commissions, [](QSqlQuery& q, int i) {
                       q.addBindValue("会员" + QString::number(i + 1));
                       q.addBindValue("C" + QString::number(i + 1));
                       q.addBindValue(From.addDays(i % 366).toString("yyyy-MM-dd"));
                       q.addBindValue(double(i % 7));
                       q.addBindValue("YWY" + QString::number(i % 55 + 1));
                       q.addBindValue(QString(i % 3 == 0 ? "业务员介绍客户" : "折扣卡客户充值"));
                       q.addBindValue(100.0);
                   });
        tr.commit();
    }
    dm->ExecSQL("analyze");
    std::printf("data: %d sales lines, %d commission rows: %lld ms\n", lines, commissions, t.elapsed());
    const QVariantList range{Clock::dateText(From), Clock::dateText(To)};

    // Page 0, opened on its range; the window's first query rebuilds it.
    QString total;
    const qint64 commissionWindow = median([&] {
        Tywy_tcck_frm w;
        w.DateTimePicker1->setDate(From);
        w.RzBitBtn1Click();
        total = w.DBGridEh1->footerText("ncount");
    });
    // The three sums by staff member of the statements the totals stand for.
    const qint64 commissionBare = median([&] {
        for (const char* sql :
             {"select ywybianhao, sum(abs(shuliang) * tcds) from yewuc where xsrq between ? and ? "
              "group by ywybianhao",
              "select ywy, sum(ncount) from introducemember where kind <> '业务员介绍客户' and riqi between "
              "? "
              "and ? group by ywy",
              "select ywy, sum(ncount) from introducemember where kind = '业务员介绍客户' and riqi between ? "
              "and ? group by ywy"}) {
            QSqlQuery q = dm->OpenSQL(sql, range);
            while (q.next()) {
            }
        }
    });
    std::printf("commission total %s\n", qPrintable(total));
    report("staff commission, page 0", commissionWindow, commissionBare);

    // The range page as it opens: the first rows, and the footer summed over every line.
    dm->RzRegIniFile1.writeInteger("tj_frm", "pageindex", 1);
    QString amount;
    const qint64 linesWindow = median([&] {
        Ttj_frm w;
        w.DateTimePicker2->setDate(From);
        w.RangeFind->click();
        w.DBGridEh1->value(0, "xjjine");
        amount = w.DBGridEh1->footerText("xjjine") + " / " + w.DBGridEh1->footerText("shuliang") + " / " +
                 w.DBGridEh1->footerText("mltj");
    });
    // The footer needs every line: the statement read through, summing as it goes.
    const qint64 linesBare = median([&] {
        const ReportLines::Statement s = MemberConsumption::lines(From, To, MemberConsumption::Kind::All);
        QSqlQuery q = dm->OpenSQL(s.sql, s.params);
        Currency a, p;
        double qty = 0;
        while (q.next()) {
            a += Currency::fromDb(q.value("xjjine"));
            qty += q.value("shuliang").toDouble();
            p += Currency::fromDb(q.value("mltj"));
        }
    });
    std::printf("member consumption footer %s\n", qPrintable(amount));
    report("member consumption, range", linesWindow, linesBare);
    return 0;
}
