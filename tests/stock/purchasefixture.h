#pragma once
// The shop of the purchase tests: warehouse CK2, supplier GHS3 owed 50, staff
// YWY1, goods SP10 (10 in stock at an average of 30) and SP11 (none), and a
// bundle, a service goods and two goods sharing one barcode.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "pickerlist.h"
#include "stock/jinhuo_xs.h"
#include "stock/supplierdoc.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>

namespace PurchaseFixture {
inline const QDate Day(2024, 3, 9);

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '门店', '否'), ('CK2', '二号仓库', '否')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, yucunje, qiankuanje, jiesuanje) values "
                "('GHS3', '华联供货', 50, 0, 0), ('GHS4', '远方商行', 0, 0, 0)");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->ExecSQL(
        "insert into sp (bianhao, mingcheng, jinjia, avgPrice, sfjkc, sfkb, tiaoxingma, danwei) values "
        "('SP10', '毛巾', 32, 30, '是', '否', '6901', '条'),"
        "('SP11', '牙刷', 20, 0, '是', '否', '6902', '支'),"
        "('SP12', '礼盒', 50, 0, '是', '是', '6903', '盒'),"
        "('SP13', '包装服务', 5, 0, '否', '否', '6904', '次'),"
        "('SP14', '红杯', 8, 0, '是', '否', '6905', '个'),"
        "('SP15', '蓝杯', 9, 0, '是', '否', '6905', '个')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 10, 'CK2')");
}

using TestData::cash;
using TestData::GoodsRow;
using TestData::money;
using TestData::queryRows;
using TestData::rows;

// The stock of goods in CK2 unless told (NaN when it has no stock row).
inline double stock(const QString& goods, const QString& warehouse = "CK2") {
    return TestData::stock(goods, warehouse);
}

inline Currency average(const QString& goods) {
    return money(dm->Scalar("select avgPrice from sp where bianhao = ?", {goods}));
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

// Double-clicks a row of a list with the mouse, as a user does.
inline void doubleClickRow(DataGrid* grid, int viewRow) {
    const QModelIndex idx = grid->model()->index(viewRow, grid->viewColumn("mingcheng"));
    grid->scrollTo(idx);
    const QPoint at = grid->visualRect(idx).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Double-clicks the row of `code` in a picker's list.
inline void chooseInPicker(QDialog* picker, const QString& code) {
    auto* grid = child<DataGrid>(picker, "DBGridEh1");
    grid->fetchAll();
    for (int r = 0; r < grid->rowCountShown(); ++r) {
        if (grid->value(r, "bianhao").toString() != code) continue;
        doubleClickRow(grid, r);
        return;
    }
    QFAIL(qPrintable("not listed: " + code));
}

// Opens the document window `form` (a W) as the launcher does, with warehouse
// CK2 (named `warehouse`), supplier GHS3 and handler YWY1 chosen, runs `body`
// on it and closes it.
template <class W, class F>
void withDocument(TestHome& home, const QString& form, const QString& warehouse, F body) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        auto* w = static_cast<W*>(d);
        Picker::setChoice(w->ck, warehouse, "CK2");
        Picker::setChoice(w->ghshang, "华联供货", "GHS3");
        Picker::setChoice(w->ywy, "张三", "YWY1");
        body(w);
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY(ran);
}

// The purchase window so opened.
template <class F> void withPurchase(TestHome& home, F body) {
    withDocument<Tjinhuo_xs_frm>(home, "jinhuo_xs_frm", "二号仓库", body);
}

// Two documents of a list's tests, saved by `save`: `a` as given, and a copy
// of it to GHS4 "远方商行" and warehouse CK1 the day before, of the one line
// `other`, settled in full and without other costs. Their serials.
inline QStringList twoDocuments(const SupplierDoc::Kind& kind, const SupplierDoc::Bill& a,
                                const SupplierDoc::Line& other,
                                const std::function<QString(const SupplierDoc::Bill&)>& save) {
    SupplierDoc::Bill b = a;
    b.number = kind.prefix + "1" + Day.addDays(-1).toString("yyMMdd") + "0001";
    b.supplier = "GHS4";
    b.supplierName = "远方商行";
    b.warehouse = "CK1";
    b.due = b.paid = other.amount;
    b.otherCosts = Currency();
    b.date = Day.addDays(-1);
    b.lines = {other};
    return {save(a), save(b)};
}

// A document written by an older program, `serial` of GHS3 into CK2 on
// 2024-01-02: SP10 4 × 30, amounts, costs and discount left Null.
inline void oldDocument(const SupplierDoc::Kind& kind, const QString& serial) {
    dm->ExecSQL("insert into " + kind.head +
                    " (liushuihao, khbianhao, ckbianhao, riqi) values (?, 'GHS3', 'CK2', '2024-01-02')",
                {serial});
    dm->ExecSQL("insert into " + kind.lines + " (liushuihao, spbianhao, ckbianhao, " + kind.price +
                    ", shuliang) values (?, 'SP10', 'CK2', 30, 4)",
                {serial});
}

// Opens the document list `form` (a W) as the launcher does, runs `body` on it
// and closes it.
template <class W, class F> void withList(TestHome& home, const QString& form, F body) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        body(static_cast<W*>(d));
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY(ran);
}

// The serials a document list shows, in its order.
inline QStringList listed(DataGrid* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, "liushuihao").toString();
    return out;
}

// Scans a barcode into the document: the scanner types it and presses Enter.
inline void scan(Tjinhuo_xs_frm* w, const QString& barcode) {
    User::typeKeys(w->tiaoxingma, barcode);
    User::key(w->tiaoxingma, Qt::Key_Return);
}
} // namespace PurchaseFixture
