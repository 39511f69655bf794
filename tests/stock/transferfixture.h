#pragma once
// The shop of the transfer, split and bundle tests: warehouses CK1 "一号仓"
// and CK2 "二号仓", staff YWY7, and the helpers that drive the windows and
// their pickers as a user does.

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "pickerlist.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace TransferFixture {
using namespace TestData;

inline const QDate Day(2024, 5, 20);

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(9, 30)));
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK1', '一号仓', '否'), ('CK2', '二号仓', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY7', '李四')");
}

inline void goods(const QString& code, const QString& name, const QString& barcode = {},
                  const QString& kept = "是", const QString& bundle = "否") {
    GoodsRow(code, name)
        .with("tiaoxingma", barcode)
        .with("sfjkc", kept)
        .with("sfkb", bundle)
        .with("danwei", "个")
        .insert();
}

inline void stockRow(const QString& goods, const QString& warehouse, double quantity) {
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, ?)",
                {goods, quantity, warehouse});
}

template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

// Picks the row of `code` in a picker's list with Enter, as a user does; false when not listed.
inline bool pick(QDialog* picker, const QString& code) {
    auto* grid = child<DataGrid>(picker, "DBGridEh1");
    if (!grid->locate("bianhao", code)) return false;
    User::key(grid, Qt::Key_Return);
    return true;
}

// Clicks a row of a grid with the mouse.
inline void clickRow(DataGrid* grid, int viewRow) {
    int column = 0;
    for (const QString& f : grid->fields())
        if (grid->isFieldVisible(f)) {
            column = grid->viewColumn(f);
            break;
        }
    const QModelIndex idx = grid->model()->index(viewRow, column);
    grid->scrollTo(idx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
}

// The next opening of the picker `form` picks `code`.
inline void answerPicker(TestHome& home, const QString& form, const QString& code) {
    home.prompts.onDialog(form, [code](QDialog* d) {
        [&] { QVERIFY2(pick(d, code), qPrintable(code)); }();
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
}

// Opens the window `form` as the launcher does, runs `body` on it and closes it.
template <class W, class F> void withWindow(TestHome& home, const QString& form, F body) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        body(static_cast<W*>(d));
        ran = true;
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    });
    Windows::open(form);
    QVERIFY(ran);
}

// Scans a barcode: typed, then Enter.
inline void scan(QWidget* window, const QString& barcode) {
    QWidget* edit = User::control(window, "tiaoxingma");
    User::typeKeys(edit, barcode);
    User::key(edit, Qt::Key_Return);
}
} // namespace TransferFixture
