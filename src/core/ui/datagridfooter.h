#pragma once
// A part of the data grid, included only by the grid's own files.

#include "core/ui/datagrid.h"

#include <QHeaderView>
#include <QPainter>

// The footer row under the rows, drawn cell by cell under the view's columns.
class DataGridFooter : public QWidget {
  public:
    explicit DataGridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor bg =
            m_grid->m_footerColor.isValid() ? m_grid->m_footerColor : palette().color(QPalette::Button);
        p.fillRect(rect(), bg);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const QHeaderView* header = m_grid->horizontalHeader();
        // Never worked out while painting: the sums of a long list are read
        // in steps, and the windows answer between them.
        const bool ready = !m_grid->m_footerDirty;
        if (!ready) m_grid->computeFooterLater();
        const QColor textColor =
            m_grid->m_changedWhileRead ? QColor(Qt::red) : palette().color(QPalette::ButtonText);
        p.setPen(textColor);
        for (int col = 0; col < header->count(); ++col) {
            if (header->isSectionHidden(col)) continue;
            const int x = header->sectionViewportPosition(col);
            const int w = header->sectionSize(col);
            if (x + w < 0 || x > width()) continue;
            const QRect cell(x, 0, w, height());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), 0, cell.right(), height());
            p.setPen(textColor);
            const QString text = ready ? m_grid->footerText(m_grid->fieldAt(col)) : QString();
            if (!text.isEmpty()) p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
        }
    }

  private:
    DataGrid* m_grid;
};
