#pragma once
// The shop after the worked card sale, written as the sale's save writes it:
// member KH5 (card "使用", now 银卡 with 101 points, 46 redeemable, stored
// value 0, spent 1090) bought SP10 twice at 50 × 0.9 from CK2 (stock now 8),
// paid 30 from the card and 60 in cash; sale XS123 with its line, its points
// row (+6) and its cash movement (+60). Beside it stand rows that its delete
// must leave alone: a cash sale XS124 of member KH6 yesterday from CK1 with a
// service line, a return bill XS125 of KH5, a points-bill row and a purchase's
// fund movement.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QSqlQuery>
#include <QTest>

namespace SavedSaleFixture {
using namespace TestData;

inline const QDate Day(2024, 3, 9);

struct SaleRow {
    QString serial, number, member, warehouse;
    QDate date;
    double due, paid, storedValue, cash, points, pieces;
    QString kind = "销售";
    QString repaymentLog = "";
};

inline void addSale(const SaleRow& s) {
    dm->ExecSQL(
        "insert into yewuzhu (fdbianhao, liushuihao, zddanjuhao, riqi, khbianhao, ckbianhao, "
        "jbywybianhao, zjine, zhekou, yfjine, sfjine, qkjine, zshuliang, qita, beizhu, chae, zdyouhui, "
        "sfpf, jifen, djzhuangtai, sfshangchuan, djh) values ('', ?, ?, ?, ?, ?, 'YWY1', ?, 1, ?, ?, 0, "
        "?, ?, '', '处理', ?, ?, ?, ?, ?, ?)",
        {s.serial, "Z-" + s.serial, Clock::dateText(s.date), s.member, s.warehouse, s.due, s.due, s.paid,
         s.pieces, s.paid - s.due, s.storedValue, s.kind, s.points, s.cash, s.repaymentLog, s.number});
}

inline void addLine(const QString& serial, const QString& goods, const QString& warehouse, double price,
                    double quantity, double discount, const QString& member, const QDate& date,
                    const QString& kind = "销售") {
    dm->ExecSQL(
        "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
        "ywybianhao, khbianhao, avgprice, sfpf, xsrq, tcds) values (?, ?, ?, ?, ?, ?, ?, 'YWY1', ?, 30, "
        "?, ?, 2)",
        {serial, goods, warehouse, price, quantity, discount, price * quantity * discount, member, kind,
         Clock::dateText(date)});
}

inline void addPoints(const QString& member, double points, const QString& reference) {
    dm->ExecSQL("insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh) values (?, 'YWY1', "
                "'2024-03-09', ?, '销售', '销售单据按商品积分积分', '增加', ?)",
                {member, points, reference});
}

inline void addMovement(double amount, const QString& party, const QString& source, const QString& reference,
                        const QString& kind = "销售") {
    dm->ExecSQL("insert into gsccmx (kahao, jine, mx, ywybianhao, khmc, gl, lsh, rq) values ('现金流', ?, ?, "
                "'YWY1', ?, ?, ?, '2024-03-09')",
                {amount, kind, party, source, reference});
}

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '否'), ('CK2', '二号仓库', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->ExecSQL(
        "insert into djjf (hydj, jfxx, jfsx) values ('普通', 0, 100), ('银卡', 100, 500), ('金卡', 500, -1)");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, lsjia, jifen, ygtc, avgPrice, sfjkc, mc, tiaoxingma, danwei, "
        "guige) values ('SP10', '毛巾', 50, 3, 2, 30, '是', 'A类', '6901', '条', '大号'),"
        "('SP11', '牙刷', 20, 1, 0, 8, '是', 'A类', '6902', '支', ''),"
        "('SP13', '包装服务', 5, 0, 0, 0, '否', '', '6904', '次', '')");
    dm->ExecSQL(
        "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 8, 'CK2'), ('SP11', 5, 'CK1')");
    dm->ExecSQL("insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, zhuangtai, jifen, xuqiu, "
                "yucunje, qiankuanje, jiesuanje, dianhua) values "
                "('KH5', '8005', '王五', ?, '使用', '银卡', 101, 46, 0, 0, 1090, '5550005'),"
                "('KH6', '8006', '赵六', ?, '使用', '普通', 10, 10, 0, 0, 40, '')",
                {CardKind1, CardKind1});

    addSale({"XS123",
             "XS1240309"
             "0001",
             "KH5", "CK2", Day, 90, 90, 30, 60, 6, 2});
    addLine("XS123", "SP10", "CK2", 50, 2, 0.9, "KH5", Day);
    addPoints("KH5", 6, "XS123");
    addMovement(60, "王五", "yewuzhu", "XS123");

    addSale({"XS124",
             "XS1240308"
             "0001",
             "KH6", "CK1", Day.addDays(-1), 45, 50, 0, 45, 0, 3});
    addLine("XS124", "SP11", "CK1", 20, 2, 1, "KH6", Day.addDays(-1));
    addLine("XS124", "SP13", "CK1", 5, 1, 1, "KH6", Day.addDays(-1));
    addPoints("KH6", 0, "XS124");
    addMovement(45, "赵六", "yewuzhu", "XS124");

    addSale({"XS125",
             "XS1240309"
             "0002",
             "KH5", "CK2", Day, -20, -20, -20, 0, 0, -1, "退货"});
    addLine("XS125", "SP11", "CK2", 20, -1, 1, "KH5", Day, "退货");

    // A points-bill row (no sale's serial) and a purchase movement that happens to carry the same reference.
    dm->ExecSQL("insert into jfmx (khbianhao, rq, jf, shiyou, zj, djh) values ('KH5', '2024-03-09', 20, "
                "'积分兑换', '减少', '')");
    addMovement(-300, "华联供货", "jh", "XS123", "进货");
}

inline QVariant member(const QString& code, const QString& column) {
    return dm->Scalar(QString("select %1 from khinfo where bianhao = ?").arg(column), {code});
}

// Everything the delete may touch, as text, to show that nothing changed.
inline QString snapshot() {
    QStringList out;
    for (const char* sql :
         {"select bianhao, jifen, xuqiu, yucunje, jiesuanje, zhuangtai from khinfo order by bianhao",
          "select spbianhao, ckbianhao, kcshuliang from kc order by spbianhao, ckbianhao",
          "select liushuihao from yewuzhu order by liushuihao",
          "select liushuihao, spbianhao from yewuc order by id", "select djh, jf from jfmx order by id",
          "select lsh, jine from gsccmx order by 编号"}) {
        for (const QStringList& row : queryRows(sql))
            out << row.join(",");
        out << "|";
    }
    return out.join(";");
}

// Runs a driver's checks (QCOMPARE may leave them early) and gives the dialog's result.
template <class F> int drive(QDialog* d, F checks) {
    checks();
    return d->result();
}

template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

// Clicks and double-clicks a row of a grid with the mouse, as a user does.
inline void doubleClickRow(DataGrid* grid, int viewRow, const QString& field) {
    const QModelIndex idx = grid->model()->index(viewRow, grid->viewColumn(field));
    grid->scrollTo(idx);
    const QPoint at = grid->visualRect(idx).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline int rowOf(DataGrid* grid, const QString& field, const QString& value) {
    grid->fetchAll();
    for (int r = 0; r < grid->rowCountShown(); ++r)
        if (grid->value(r, field).toString() == value) return r;
    return -1;
}
} // namespace SavedSaleFixture
