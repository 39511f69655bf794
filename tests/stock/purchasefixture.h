#pragma once
// The shop of the purchase tests: warehouse CK2, supplier GHS3 owed 50, staff
// YWY1, goods SP10 (10 in stock at an average of 30) and SP11 (none), and a
// bundle, a service goods and two goods sharing one barcode.

#include "core/clock.h"
#include "core/currency.h"
#include "core/dm.h"

#include <QSqlQuery>

namespace PurchaseFixture {
inline const QDate Day(2024, 3, 9);

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL("insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '否'), ('CK2', '二号仓库', '否')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS3', '华联供货', 50, 0, 0), ('GHS4', '远方商行', 0, 0, 0)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma, danwei) values "
                "('SP10', '毛巾', 32, 30, '是', '否', '6901', '条'),"
                "('SP11', '牙刷', 20, 0, '是', '否', '6902', '支'),"
                "('SP12', '礼盒', 50, 0, '是', '是', '6903', '盒'),"
                "('SP13', '包装服务', 5, 0, '否', '否', '6904', '次'),"
                "('SP14', '红杯', 8, 0, '是', '否', '6905', '个'),"
                "('SP15', '蓝杯', 9, 0, '是', '否', '6905', '个')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 10, 'CK2')");
}

inline Currency money(const QVariant& v) {
    return Currency::fromDb(v);
}

inline Currency cash(const char* text) {
    return Currency::parse(QString::fromLatin1(text));
}

inline double stock(const QString& goods, const QString& warehouse = "CK2") {
    return dm->Scalar("select coalesce(sum(kcshuliang), 0) from kc where spbianhao = ? and ckbianhao = ?",
                      {goods, warehouse})
        .toDouble();
}

inline Currency average(const QString& goods) {
    return money(dm->Scalar("select avgPrice from sp where bianhao = ?", {goods}));
}

inline int rows(const QString& table, const QString& where = "1 = 1", const QVariantList& params = {}) {
    return dm->Scalar("select count(*) from " + table + " where " + where, params).toInt();
}
} // namespace PurchaseFixture
