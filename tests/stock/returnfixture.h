#pragma once
// The shop of the return tests: warehouse CK2 "二号仓", supplier GHS3 (owed
// 50, paid 400 so far, the default supplier), staff YWY1, goods SP10 (20 in
// CK2 at an average of 32) and SP11 (2 in CK2 at 20), a bundle and a service
// goods with stock rows, two goods sharing one barcode, a goods kept only in
// CK1, and the shared counter at 123.

#include "purchasefixture.h"
#include "stock/gsth_xs.h"
#include "stock/supplierreturn.h"

namespace ReturnFixture {
using namespace PurchaseFixture;

inline void setUpShop() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '否'), ('CK2', '二号仓', '否')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje, sfmr) values "
                "('GHS3', '华联供货', 50, 0, 400, '是'), ('GHS4', '远方商行', 0, 0, 0, '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma, danwei) values "
        "('SP10', '毛巾', 32, 32, '是', '否', '6901', '条'),"
        "('SP11', '牙刷', 20, 20, '是', '否', '6902', '支'),"
        "('SP12', '礼盒', 50, 45, '是', '是', '6903', '盒'),"
        "('SP13', '包装服务', 5, 0, '否', '否', '6904', '次'),"
        "('SP14', '红杯', 8, 7, '是', '否', '6905', '个'),"
        "('SP15', '蓝杯', 9, 6, '是', '否', '6905', '个'),"
        "('SP16', '茶壶', 40, 40, '是', '否', '6906', '把')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 20, 'CK2'), "
                "('SP11', 2, 'CK2'), ('SP12', 1, 'CK2'), ('SP13', 0, 'CK2'), ('SP14', 0, 'CK2'), "
                "('SP15', -3, 'CK2'), ('SP16', 5, 'CK1')");
    dm->ExecSQL("insert into tceshi (id, t) values (123, '1')");
}

// GHS3's three balances as "jiesuanje/yucunje/qiankuanje".
inline QString balances(const QString& supplier = "GHS3") {
    QSqlQuery g = dm->OpenSQL("select jiesuanje, yucunje, qiankuanje from gy where bianhao = ?", {supplier});
    if (!g.next()) return "none";
    return QStringList{money(g.value(0)).toString(0), money(g.value(1)).toString(0),
                       money(g.value(2)).toString(0)}
        .join('/');
}

// A return of the worked example's shape: SP10 3 × 32 and SP11 3 × 20 × 0.9.
inline SupplierReturn::Bill exampleBill() {
    SupplierReturn::Bill b;
    b.number = dm->NextDocNumber("djh", "gsth", "GSTH" + QString::number(StationNo));
    b.supplier = "GHS3";
    b.supplierName = "华联供货";
    b.warehouse = "CK2";
    b.staff = "YWY1";
    b.due = cash("150");
    b.paid = cash("120");
    b.otherCosts = cash("10");
    b.date = Day;
    b.lines = {{"SP10", cash("32"), 3, 1, cash("96"), {}, cash("32")},
               {"SP11", cash("20"), 3, 0.9, cash("54"), {}, cash("20")}};
    return b;
}

// Another document's journal rows, which a delete must leave alone.
inline void otherDocumentRows() {
    dm->ExecSQL("insert into gsccmx (kahao, jine, mx, gl, lsh, rq) values ('现金流', 5, '公司退货', 'gsth', "
                "'GSTH999', '2024-03-01'), ('现金流', -5, '进货', 'jh', 'JH998', '2024-03-01')");
    dm->ExecSQL("insert into gyhk (riqi, khbianhao, leixing, jine, caozuo, beizhu) values ('2024-03-01', "
                "'GHS3', '加欠款，减应付', 5, 'GSTH999', '公司退货')");
}

// The return window, opened as the purchase window is.
template <class F> void withReturn(TestHome& home, F body) {
    withDocument<Tgsth_xs_frm>(home, "gsth_xs_frm", "二号仓", body);
}

// "SP10 x3 = 96 (32)": goods, quantity, amount and the average kept.
inline QStringList linesOf(const LineModel* lines) {
    QStringList out;
    for (int r = 0; r < lines->count(); ++r)
        out << QString("%1 x%2 = %3 (%4)")
                   .arg(lines->value(r, "spbianhao").toString(),
                        floatText(lines->value(r, "shuliang").toDouble()),
                        floatText(lines->value(r, "xjjine").toDouble()),
                        floatText(lines->value(r, "avgprice").toDouble()));
    return out;
}
} // namespace ReturnFixture
