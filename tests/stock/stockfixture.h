#pragma once
// The shop of the stock tests: warehouses 一号仓 (CK1), 二号仓 (CK2) and the
// gift warehouse (CK9); goods SP10 (average 32, limits 20 and 10000) with 10
// in CK1, 5 in CK2 and two gift rows of 2; SP11 (lower limit 1) with 0 in
// CK1; SP12 (average 5, upper limit 10000) with 12000 in CK2; SP13 (no
// limits) with 3 in CK9; SP10 bought from GHS3 and, later, from GHS4.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "core/ui/windows.h"
#include "printouts.h"
#include "testhome.h"
#include "user.h"

#include <QDateEdit>
#include <QDialog>
#include <QSqlQuery>
#include <QTest>

namespace StockFixture {
inline const QDate Day(2024, 3, 9);

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '一号仓'), ('CK2', '二号仓'), "
                "('CK9', '赠品仓库')");
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values ('S1', null, '日用', 1), "
                "('S2', 'S1', '毛巾类', 1), ('S3', null, '食品', 1)");
    dm->ExecSQL("insert into sp (bianhao, mingcheng, spfl, leixing, scchangjia, candi, danwei, tiaoxingma, "
                "avgPrice, xianxian, shangxian, sfjkc, sfkb, guige, xinghao, yanse) values "
                "('SP10', '毛巾', 'S2', '毛巾类', '华纺', '江苏', '条', '6901', 32, 20, 10000, '是', '否', "
                "'大', 'M', '白'),"
                "('SP11', '牙刷', 'S1', '日用', '洁牙', '广东', '支', '6902', 3, 1, 10000, '是', '否', '', "
                "'', ''),"
                "('SP12', '饼干', 'S3', '食品', '华纺', '上海', '盒', '6903', 5, 0, 10000, '是', '否', '', "
                "'', ''),"
                "('SP13', '抱枕', 'S1', '日用', '远方', '浙江', '个', '6904', 8, null, null, '是', '否', '', "
                "'', '')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 10, 'CK1'), "
                "('SP10', 5, 'CK2'), ('SP11', 0, 'CK1'), ('SP12', 12000, 'CK2'), ('SP13', 3, 'CK9')");
    dm->ExecSQL("insert into jfsp (mingcheng, shuliang, jifen, spbianhao) values ('毛巾', 2, 10, 'SP10'), "
                "('毛巾', 2, 10, 'SP10')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng) values ('GHS3', '三号供货商'), ('GHS4', '四号供货商')");
    dm->ExecSQL("insert into jhc (liushuihao, spbianhao, ckbianhao, shuliang, khbianhao, jhrq) values "
                "('JH1', 'SP10', 'CK1', 10, 'GHS4', '2024-03-01'), "
                "('JH2', 'SP10', 'CK1', 10, 'GHS3', '2024-01-05')");
}

template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

inline DataGrid* grid(QWidget* w) {
    return child<DataGrid>(w, "DBGridEh1");
}

// The rows a grid shows, each as the values of `fields` joined by "|", sorted.
inline QStringList shown(DataGrid* g, const QStringList& fields) {
    QStringList out;
    g->fetchAll();
    for (int r = 0; r < g->rowCountShown(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << g->value(r, f).toString();
        out << cells.join('|');
    }
    out.sort();
    return out;
}

// The view row whose fields hold these values, -1 when none.
inline int rowOf(DataGrid* g, const QString& f1, const QString& v1, const QString& f2 = {},
                 const QString& v2 = {}) {
    g->fetchAll();
    for (int r = 0; r < g->rowCountShown(); ++r)
        if (g->value(r, f1).toString() == v1 && (f2.isEmpty() || g->value(r, f2).toString() == v2)) return r;
    return -1;
}

// Opens the window of that form name as its opener does and runs `steps` in it.
template <class F> void inWindow(TestHome& home, const QString& form, F steps) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        steps(d);
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY2(ran, qPrintable(form + " did not open"));
}

// Steps the day of a date picker with the arrow keys, as a user does, to
// `day` (in the picker's month).
inline void pickDay(QWidget* root, const char* name, const QDate& day) {
    auto* e = child<QDateEdit>(root, name);
    QVERIFY(User::reachable(e));
    e->setFocus();
    e->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 31 && e->date() != day; ++i)
        QTest::keyClick(e, e->date() < day ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(e->date(), day);
}

inline void selectCategory(QWidget* w, const QString& key) {
    auto* tv = child<TqzvDBTreeView>(w, "tv");
    tv->setCurrentItem(key.isEmpty() ? tv->rootNode() : tv->findKey(key));
}

using ::Printouts;

inline int count(const QString& sql, const QVariantList& params = {}) {
    return dm->Scalar(sql, params).toInt();
}
} // namespace StockFixture
