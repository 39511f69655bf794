#pragma once
// A window that stands in for a picker's caller: registered under its form
// name while it lives, with the edit the picker writes into.

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

class FakeCaller {
  public:
    FakeCaller(const QString& form, const QStringList& edits) : m_form(form) {
        window.setObjectName(form);
        for (const QString& name : edits) {
            auto* e = new QLineEdit(&window);
            e->setObjectName(name);
        }
        Windows::enter(form, &window);
    }
    ~FakeCaller() { Windows::leave(m_form, &window); }
    QLineEdit* edit(const QString& name) { return window.findChild<QLineEdit*>(name); }

    QDialog window;

  private:
    QString m_form;
};

// Enter on a row of a list's grid, as the user picks it.
inline void chooseRow(DataGrid* grid, int row) {
    grid->selectViewRow(row);
    QTest::keyClick(grid, Qt::Key_Return);
}
