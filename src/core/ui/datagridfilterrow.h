#pragma once
// A part of the data grid, included only by the grid's own files.

#include "core/ui/datagrid.h"
#include "core/ui/datagridvalues.h"

#include <QHeaderView>
#include <QLineEdit>

// The filter row under the titles: one edit per column, placed under its title.
class DataGridFilterRow : public QWidget {
  public:
    explicit DataGridFilterRow(DataGrid* grid)
        : QWidget(grid), m_grid(grid), m_height(QLineEdit().sizeHint().height()) {
        hide();
    }

    bool on = false;

    int rowHeight() const { return m_height; }

    QLineEdit* edit(const QString& field) const { return m_edits.value(DataGridValues::key(field)); }

    // One edit for each field of the model; the texts stay with their fields.
    void rebuild() {
        QHash<QString, QLineEdit*> kept;
        const int n = m_grid->m_source ? m_grid->m_source->columnCount() : 0;
        for (int c = 0; c < n; ++c) {
            const QString field = m_grid->fieldAt(c);
            QLineEdit* e = m_edits.take(DataGridValues::key(field));
            if (!e) {
                e = new QLineEdit(this);
                e->setObjectName("filter_" + field);
                e->setText(m_grid->m_columnFilters.value(DataGridValues::key(field)));
                connect(e, &QLineEdit::textChanged, m_grid,
                        [grid = m_grid, field](const QString& t) { grid->setColumnFilter(field, t); });
            }
            kept.insert(DataGridValues::key(field), e);
        }
        qDeleteAll(m_edits);
        m_edits = kept;
        place();
    }

    void place() {
        if (!on) return;
        const QHeaderView* h = m_grid->horizontalHeader();
        const int n = m_grid->m_source ? m_grid->m_source->columnCount() : 0;
        for (int c = 0; c < n; ++c) {
            QLineEdit* e = m_edits.value(DataGridValues::key(m_grid->fieldAt(c)));
            if (!e) continue;
            if (h->isSectionHidden(c)) {
                e->hide();
                continue;
            }
            e->setGeometry(h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            e->show();
        }
    }

    void clearTexts() {
        for (QLineEdit* e : std::as_const(m_edits)) {
            const QSignalBlocker block(e);
            e->clear();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override { place(); }

  private:
    DataGrid* m_grid;
    int m_height;
    QHash<QString, QLineEdit*> m_edits; // by lower-case field
};
