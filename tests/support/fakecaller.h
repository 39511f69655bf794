#pragma once
// A window that stands in for the opener of a picker: it hands the picker a
// receiver into an edit of its own, as a caller window does.

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

class FakeCaller {
  public:
    explicit FakeCaller(const QString& edit = "edit") {
        window.setObjectName("fake_caller_frm");
        m_edit = new QLineEdit(&window);
        m_edit->setObjectName(edit);
    }
    QLineEdit* edit() const { return m_edit; }
    // The receiver into the edit.
    Picker::Take take() const { return Picker::into(m_edit); }

    QDialog window;

  private:
    QLineEdit* m_edit;
};

// Enter on a row of a list's grid, as the user picks it.
inline void chooseRow(DataGrid* grid, int row) {
    grid->selectViewRow(row);
    QTest::keyClick(grid, Qt::Key_Return);
}
