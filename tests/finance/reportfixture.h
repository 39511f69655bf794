#pragma once
// The sales and purchase lines the statistics and report tests share, written
// straight into the line tables, and the ways a test looks at a report window.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace ReportFixture {
using namespace TestData;

// Reports are opened on the last day of March 2024.
inline const QDate Today(2024, 3, 31);

inline void masterData() {
    dm->ExecSQL("insert into khinfo (bianhao, mingcheng) values ('KH1', '张三'), ('KH2', '李四')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '小王'), ('YWY2', '小李')");
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓')");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, danwei, guige, leixing, spfl) values "
                "('SP1', '甲商品', '瓶', '500ml', '饮料', '2'), ('SP2', '乙商品', '袋', '', '零食', '3'), "
                "('SP3', '丙商品', '个', '', '', '3')");
    // 食品 (1) holds 饮料 (2) and 零食 (3).
    dm->ExecSQL("insert into spfl (keyid, parentid, cataname) values ('1', '0', '食品'), ('2', '1', '饮料'), "
                "('3', '1', '零食')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHS1', '甲供货商'), ('GHS2', '乙供货商')");
}

inline void sale(const char* member, const char* goods, double qty, double amount, QVariant cost,
                 const char* kind, const char* staff, QVariant tcds, const char* date) {
    dm->ExecSQL(
        "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, ywybianhao, "
        "khbianhao, avgprice, sfpf, xsrq, tcds) values ('XS1', ?, 'CK1', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)",
        {goods, qty ? amount / qty : 0.0, qty, amount, staff, member, cost, kind, date, tcds});
}

// Lines (1) to (7): March but the last; a return, a line without cost, a gift, a line without member.
inline void sales() {
    const QVariant none;
    sale("KH1", "SP1", 5, 250, 30.0, "销售", "YWY1", 2.0, "2024-03-02");
    sale("KH1", "SP1", -2, -100, 30.0, "退货", "YWY1", -2.0, "2024-03-03");
    sale("KH2", "SP2", 4, 80, 10.0, "销售", "YWY2", none, "2024-03-04");
    sale("KH2", "SP2", 1, 20, none, "销售", "YWY2", none, "2024-03-04");
    sale("KH2", "SP3", 1, 0, 12.0, "积分兑换", "YWY1", none, "2024-03-05");
    sale("", "SP2", 1, 20, 10.0, "销售", "YWY2", none, "2024-03-06");
    sale("KH1", "SP1", 1, 50, 30.0, "销售", "YWY1", 2.0, "2024-04-01");
}

// Two equal purchase lines, a purchase of GHS2, one in April, and a return to GHS1.
inline void purchases() {
    const char* line = "insert into jhc (liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, "
                       "ywybianhao, khbianhao, jhrq) values (?, ?, ?, ?, ?, 1, ?, 'YWY1', ?, ?)";
    dm->ExecSQL(line, {"JH1", "SP1", "CK1", 30.0, 10.0, 300.0, "GHS1", "2024-03-01"});
    dm->ExecSQL(line, {"JH1", "SP1", "CK1", 30.0, 10.0, 300.0, "GHS1", "2024-03-01"});
    dm->ExecSQL(line, {"JH2", "SP2", "CK2", 5.0, 20.0, 100.0, "GHS2", "2024-03-10"});
    dm->ExecSQL(line, {"JH3", "SP1", "CK1", 30.0, 4.0, 120.0, "GHS1", "2024-04-02"});
    dm->ExecSQL(
        "insert into gsthc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, ywybianhao, "
        "khbianhao, rq) values ('TH1', 'SP1', 'CK1', 30, 3, 1, 90, 'YWY1', 'GHS1', '2024-03-01')");
}

template <class T> T* child(QObject* parent, const char* name) {
    T* c = parent->findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
}

// Every row the grid shows, the listed fields of each as text.
inline QList<QStringList> rows(DataGrid* grid, const QStringList& fields) {
    grid->fetchAll();
    QList<QStringList> out;
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        QStringList row;
        for (const QString& f : fields) {
            const QVariant v = grid->value(r, f);
            row << (v.typeId() == QMetaType::Double ? floatText(v.toDouble()) : v.toString());
        }
        out << row;
    }
    return out;
}

// Double-clicks the node of that text, as a user picks it in the tree.
inline void doubleClickNode(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) qFatal("no node %s", qPrintable(text));
    QTreeWidgetItem* node = found.first();
    tree->scrollToItem(node);
    const QPoint p = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, p);
}

// Opens the window and runs `body` on it while it is shown.
inline void drive(TestHome& home, const QString& form, const std::function<void(QDialog*)>& body) {
    bool driven = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        driven = true;
        body(d);
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY(driven);
}
} // namespace ReportFixture
