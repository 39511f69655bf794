#include "benchdata.h"

#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

qint64 BenchData::median(const std::function<void()>& run) {
    QList<qint64> times;
    QElapsedTimer t;
    for (int i = 0; i < 5; ++i) {
        t.start();
        run();
        times << t.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void BenchData::report(const char* what, qint64 window, qint64 bare) {
    std::printf("%s: window %lld ms, bare SQL %lld ms, ratio %.2f (target: at most 2)\n", what, window, bare,
                bare > 0 ? double(window) / double(bare) : 0.0);
}

void BenchData::goods(int goods, int categories) {
    Transaction tr(dm->ADOConnection1());
    for (int c = 1; c <= categories; ++c)
        dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                    {QString("S%1").arg(c), c <= 20 ? QVariant() : QVariant(QString("S%1").arg(c % 20 + 1)),
                     QString("分类%1").arg(c)});
    for (int i = 1; i <= goods; ++i) {
        const int c = 21 + i % (categories - 20);
        dm->ExecSQL("insert into sp (bianhao, mingcheng, pinyin, tiaoxingma, spfl, leixing, jinjia, lsjia, "
                    "sfjkc, sfkb, cfptsp) values (?, ?, ?, ?, ?, ?, ?, ?, '是', '否', '否')",
                    {QString("SP%1").arg(i), QString("商品%1").arg(i), QString("SP%1").arg(i),
                     QString("69%1").arg(i, 11, 10, QChar('0')), QString("S%1").arg(c),
                     QString("分类%1").arg(c), 1.5 + i % 50, 2.5 + i % 80});
    }
    tr.commit();
}

QSqlDatabase BenchData::mainConnection() {
    return dm->ADOConnection1();
}

QString BenchData::goodsCode(int i) {
    return "SP" + QString::number(i + 1);
}
void BenchData::supplierShop(int goods) {
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '主仓库', '是')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS1', '华联供货', 0, 0, 0)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    insertMany("insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma) values "
               "(?, ?, ?, ?, '是', '否', ?)",
               goods, [](QSqlQuery& q, int i) {
                   q.addBindValue(goodsCode(i));
                   q.addBindValue("商品" + QString::number(i));
                   q.addBindValue(10.0 + i % 50);
                   q.addBindValue(10.0 + i % 50);
                   q.addBindValue(QString::number(6900000000000LL + i));
               });
    insertMany("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')", goods,
               [](QSqlQuery& q, int i) {
                   q.addBindValue(goodsCode(i));
                   q.addBindValue(double(100 + i % 7));
               });
}

void BenchData::cardMembers(int members) {
    insertMany("insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, zhuangtai, jifen, xuqiu, "
               "yucunje, jiesuanje) values (?, ?, ?, ?, '使用', '普通', 0, 0, 100, 0)",
               members, [](QSqlQuery& q, int i) {
                   q.addBindValue("KH" + QString::number(i + 1));
                   q.addBindValue(QString::number(80000000 + i));
                   q.addBindValue("会员" + QString::number(i));
                   q.addBindValue(CardKind1);
               });
}

SupplierDoc::Bill BenchData::supplierBill(const SupplierDoc::Kind& kind, int round, int goods,
                                          double quantity, Currency otherCosts) {
    SupplierDoc::Bill b;
    b.number = dm->NextDocNumber("djh", kind.head, kind.prefix + QString::number(StationNo));
    b.supplier = "GHS1";
    b.supplierName = "华联供货";
    b.warehouse = "CK1";
    b.staff = "YWY1";
    b.otherCosts = otherCosts;
    b.date = Clock::today();
    for (int i = 0; i < 50; ++i) {
        const Currency price = Currency::fromInt(12 + i % 9);
        b.lines.append({goodsCode((round * 1000 + i * 37) % goods),
                        price,
                        quantity,
                        0.95,
                        price * (quantity * 0.95),
                        {},
                        price});
    }
    b.due = SupplierDoc::total(b);
    b.paid = b.due - Currency::fromInt(10);
    return b;
}

void BenchData::timeSaveAndDelete(const std::function<QString(int)>& save,
                                  const std::function<bool(const QString&)>& remove) {
    QList<qint64> saves, deletes;
    QElapsedTimer t;
    for (int round = 0; round < 5; ++round) {
        t.restart();
        const QString serial = save(round);
        saves << t.elapsed();
        t.restart();
        if (!remove(serial)) qFatal("document not found");
        deletes << t.elapsed();
        std::printf("round %d: save %lld ms, delete %lld ms\n", round + 1, saves.last(), deletes.last());
    }
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    std::printf("median of 5: save %lld ms, delete %lld ms (target: well under 100 ms each)\n", saves[2],
                deletes[2]);
}

void BenchData::supplierHistory(const SupplierDoc::Kind& kind, int heads, int linesPerHead, int goods) {
    const QString serial = kind.prefix + "B";
    // A return is received 5 short; its money comes in, a purchase's goes out.
    const int paid = kind.isReturn ? 495 : 500;
    insertMany("insert into " + kind.head +
                   " (liushuihao, khbianhao, ckbianhao, jbywybianhao, zjine, sfjine, yfjine, qkjine, "
                   "zshuliang, riqi, djh) values (?, 'GHS1', 'CK1', 'YWY1', 500, ?, 500, ?, 50, ?, ?)",
               heads, [&](QSqlQuery& q, int i) {
                   const QDate day = QDate(2020, 1, 1).addDays(i / 20);
                   q.addBindValue(serial + QString::number(i));
                   q.addBindValue(paid);
                   q.addBindValue(500 - paid);
                   q.addBindValue(Clock::dateText(day));
                   q.addBindValue(kind.prefix + "1" + day.toString("yyMMdd") +
                                  QString::number(i % 20 + 1).rightJustified(4, '0'));
               });
    const QString lineColumns = kind.isReturn ? "avgprice, rq" : "jhrq";
    const QString lineValues = kind.isReturn ? "10, '2020-01-01'" : "'2020-01-01'";
    insertMany("insert into " + kind.lines + " (liushuihao, spbianhao, ckbianhao, " + kind.price +
                   ", shuliang, zhekou, xjjine, " + lineColumns + ") values (?, ?, 'CK1', 10, 1, 1, 10, " +
                   lineValues + ")",
               heads * linesPerHead, [&](QSqlQuery& q, int i) {
                   q.addBindValue(serial + QString::number(i / 50));
                   q.addBindValue(goodsCode(int((i * 7919LL) % goods)));
               });
    insertMany(
        "insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', ?, ?, ?, ?, '2020-01-01')",
        heads, [&](QSqlQuery& q, int i) {
            q.addBindValue(kind.isReturn ? paid : -paid);
            q.addBindValue(kind.isReturn ? "供货商欠款退货" : "进货");
            q.addBindValue(kind.source);
            q.addBindValue(serial + QString::number(i));
        });
    insertMany("insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2020-01-01', "
               "'GHS1', ?, 5, ?, ?)",
               heads, [&](QSqlQuery& q, int i) {
                   q.addBindValue(kind.isReturn ? "加欠款，减应付" : "加应付，减欠款");
                   q.addBindValue(serial + QString::number(i));
                   q.addBindValue(kind.isReturn ? "公司退货" : "进货");
               });
}

int BenchData::supplierDocBench(int argc, char** argv, const SupplierDoc::Kind& kind, double quantity,
                                Currency otherCosts,
                                const std::function<QString(const SupplierDoc::Bill&)>& save,
                                const std::function<bool(const QString& serial)>& remove) {
    const int goodsCount = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int heads = argc > 2 ? QString(argv[2]).toInt() : 20000;
    const int linesPerHead = 50;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(dm->ADOConnection1());
        supplierShop(goodsCount);
        supplierHistory(kind, heads, linesPerHead, goodsCount);
        tr.commit();
    }
    std::printf("data: %d goods, %d %s lines: %lld ms\n", goodsCount, heads * linesPerHead,
                kind.isReturn ? "return" : "purchase", t.restart());
    dm->ExecSQL("analyze");
    dm->EnsureStationNo();

    timeSaveAndDelete(
        [&](int round) { return save(supplierBill(kind, round, goodsCount, quantity, otherCosts)); }, remove);
    return 0;
}
