#pragma once
// Driving the import wizards as a user: the file on page 1, the mapping grid
// VE through its drop-down lists on page 3.

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "user.h"

namespace ImportDriver {
// Maps the sheet column `row` of VE to `caption` through its drop-down list.
inline void map(QDialog* d, int row, const QString& caption) {
    auto* ve = d->findChild<QTableWidget*>("VE");
    QVERIFY(ve);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last row's closed editor
    ve->scrollTo(ve->model()->index(row, 1)); // as a user scrolls to a row further down
    const QRect cell = ve->visualRect(ve->model()->index(row, 1));
    QTest::mousePress(ve->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(ve->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    auto* editor = ve->findChild<QComboBox*>("VEEditor");
    QVERIFY(editor);
    QVERIFY(!editor->isEditable());
    User::choose(ve, "VEEditor", caption);
    QCOMPARE(ve->item(row, 1)->text(), caption);
}

// Pages 1 and 2 of a wizard on `file`.
inline void openFile(QDialog* d, const QString& file) {
    User::type(d, "RzButtonEdit1", file);
    User::click(d, "RzBitBtn8");
}

// A whole import: `file` on page 1, `preview` (when given) on page 2, the
// sheet's columns mapped to `captions` in order ("" leaves one out) on page
// 3, then 导入 and 退出.
inline void importAll(QDialog* d, const QString& file, const QStringList& captions,
                      const std::function<void(QDialog*)>& preview = {}) {
    openFile(d, file);
    if (preview) preview(d);
    User::click(d, "RzBitBtn1");
    for (int c = 0; c < captions.size(); ++c)
        if (!captions[c].isEmpty()) map(d, c, captions[c]);
    User::click(d, "RzBitBtn2");
    User::click(d, "RzBitBtn7");
    User::click(d, "RzBitBtn6");
}

} // namespace ImportDriver
