#pragma once
// A window that stands in for a picker's caller: registered under its form
// name while it lives, with the edit it takes the picker's choice into. Its
// hand-over replaces the real window's for as long as it lives.

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <any>

class FakeCaller {
  public:
    FakeCaller(const QString& picker, const QString& form, const QString& edit)
        : m_picker(picker), m_form(form), m_real(Picker::callers(picker).value(form)) {
        window.setObjectName(form);
        auto* e = new QLineEdit(&window);
        e->setObjectName(edit);
        Picker::addCaller(picker, form, [e](const QString& text, const QString& code) {
            Picker::setChoice(e, text, code);
        });
        Windows::enter(form, &window);
    }
    ~FakeCaller() {
        Windows::leave(m_form, &window);
        if (m_real.has_value())
            Picker::callers(m_picker).insert(m_form, m_real);
        else
            Picker::callers(m_picker).remove(m_form);
    }
    QLineEdit* edit(const QString& name) { return window.findChild<QLineEdit*>(name); }

    QDialog window;

  private:
    QString m_picker;
    QString m_form;
    std::any m_real;
};

// Enter on a row of a list's grid, as the user picks it.
inline void chooseRow(DataGrid* grid, int row) {
    grid->selectViewRow(row);
    QTest::keyClick(grid, Qt::Key_Return);
}
