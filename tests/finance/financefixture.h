#pragma once
// What the tests of the income, expense and report windows share: opening a
// window as the launcher does, picking in the real staff list, clicking rows
// and tree nodes as a user does.

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QTest>
#include <QTreeWidget>

namespace FinanceFixture {
using namespace TestData;

// Opens the window by its form name, as the launcher does, runs `body` on the
// shown window and closes it; fails when the window never showed.
template <class W, class F> void withWindow(TestHome& home, const QString& form, F body) {
    bool ran = false;
    home.prompts.onDialog(form, [&](QDialog* d) {
        ran = true;
        body(static_cast<W*>(d));
        return int(QDialog::Rejected);
    });
    Windows::open(form);
    QVERIFY2(ran, qPrintable(form));
}

// Clicks a cell of the row with the mouse, making it current.
inline void clickRow(DataGrid* grid, int viewRow, const QString& visibleField) {
    const QModelIndex i = grid->model()->index(viewRow, grid->viewColumn(visibleField));
    grid->scrollTo(i);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
}

// The staff list answers the next picking with the row of `code`, double-clicked.
inline void pickStaff(TestHome& home, const QString& code) {
    home.prompts.onDialog("ywy_jiben_frm1", [code](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->fetchAll();
        for (int r = 0; r < grid->rowCountShown(); ++r) {
            if (grid->value(r, "bianhao").toString() != code) continue;
            clickRow(grid, r, "mingcheng");
            const QModelIndex i = grid->model()->index(r, grid->viewColumn("mingcheng"));
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
            break;
        }
        return d->result();
    });
}

// Clicks a node of a tree with the mouse.
inline void clickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    QVERIFY(node);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    QCOMPARE(tree->currentItem(), node);
}
} // namespace FinanceFixture
