#include "core/ui/datagridfooter.h"

#include "core/data/shownfigure.h"
#include "core/ui/datagridfilterrow.h"
#include "core/ui/datagridproxy.h"
#include "core/ui/datagridvalues.h"
#include "core/ui/sqlpagemodel.h"

#include <QTimer>

using namespace DataGridValues;

// --- footer ---------------------------------------------------------------

void DataGrid::setFooter(const QString& field, FooterKind kind, const QString& text) {
    for (int i = 0; i < m_footers.size(); ++i)
        if (m_footers[i].field.compare(field, Qt::CaseInsensitive) == 0) m_footers.removeAt(i--);
    m_footers.append({field, kind, text});
    m_footer->show();
    updateGeometries();
    invalidateFooter();
}

void DataGrid::clearFooters() {
    m_footers.clear();
    m_footer->hide();
    updateGeometries();
}

void DataGrid::setFooterColor(const QColor& color) {
    m_footerColor = color;
    m_footer->update();
}

void DataGrid::invalidateFooter() {
    m_footerDirty = true;
    m_footer->update();
    emit footerChanged();
}

void DataGrid::computeFooter() const {
    if (!m_footerDirty) return;
    // Figures asked for while the rows are being read wait for them.
    if (m_sqlModel && m_sqlModel->isReading()) return;
    m_footerDirty = false;
    m_footerFiltered = m_proxy->filtersInMemory();
    m_count = 0;
    m_sums.clear();
    if (!m_source) return;
    QStringList sumFields;
    QList<int> places; // each row's value is summed as its column shows it
    for (const Footer& f : m_footers)
        if (f.kind == FooterKind::Sum && sourceColumn(f.field) >= 0) {
            sumFields << f.field;
            places << m_decimals.value(key(f.field), -1);
        }

    // A short statement read in its first read (a search that found a few
    // rows) is counted in memory rather than run again.
    const bool readWhole = m_sqlModel && m_sqlModel->rowCount() <= SqlPageModel::FirstPage &&
                           m_sqlModel->rowsKept() == m_sqlModel->rowCount();
    m_changedWhileRead = false;
    if (searchesSql() && !m_proxy->filtersInMemory() && !readWhole) {
        // Over all rows of the statement, read or not, at the moment the rows
        // were counted (over the rows the statement already worked out, when
        // it keeps them). Sums are taken in ten-thousandths so that money adds
        // up exactly.
        QList<qint64> sums;
        if (m_sqlModel->totals(sumFields, places, &m_count, &sums))
            for (int i = 0; i < sumFields.size(); ++i)
                m_sums.insert(key(sumFields[i]), Currency::fromRaw(sums[i]));
        m_changedWhileRead = m_sqlModel->changedWhileRead();
        m_footer->setToolTip(m_changedWhileRead ? ChangedWhileRead : QString());
        return;
    }
    // A window's own model or a search in force: the rows the proxy keeps.
    auto* self = const_cast<DataGrid*>(this);
    const QSignalBlocker block(self); // fetching must not mark the footer stale again
    self->fetchAll();
    m_footerDirty = false;
    m_changedWhileRead = rowsChangedWhileRead();
    m_footer->setToolTip(m_changedWhileRead ? ChangedWhileRead : QString());
    m_count = m_proxy->rowCount();
    for (int i = 0; i < sumFields.size(); ++i) {
        const int c = sourceColumn(sumFields[i]);
        Currency sum;
        for (int r = 0; r < m_count; ++r)
            sum += shownFigure(m_proxy->index(r, c).data(Qt::EditRole), places[i]);
        m_sums.insert(key(sumFields[i]), sum);
    }
}

Currency DataGrid::footerSum(const QString& field) const {
    computeFooter();
    return m_sums.value(key(field));
}

void DataGrid::computeFooterLater() const {
    if (m_footerScheduled) return;
    m_footerScheduled = true;
    QTimer::singleShot(0, const_cast<DataGrid*>(this), [this] {
        m_footerScheduled = false;
        if (!m_footerDirty) return;
        computeFooter();
        m_footer->update();
    });
}

bool DataGrid::footerChangedWhileRead() const {
    computeFooter();
    return m_changedWhileRead;
}

int DataGrid::footerCount() const {
    computeFooter();
    return m_count;
}

QString DataGrid::footerText(const QString& field) const {
    for (const Footer& f : m_footers) {
        if (f.field.compare(field, Qt::CaseInsensitive) != 0) continue;
        switch (f.kind) {
        case FooterKind::Text:
            return f.text;
        case FooterKind::Count:
            return QString::number(footerCount());
        case FooterKind::Sum: {
            const int decimals = m_decimals.value(key(field), -1);
            const Currency s = footerSum(field);
            return decimals >= 0 ? s.toString(qMin(decimals, 4)) : plainNumber(s.toDouble(), -1);
        }
        }
    }
    return {};
}

// The table places the titles right above the rows; the filter row, when
// shown, goes between them, and the footer below the rows.
void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (!m_footer) return;
    const int h = m_footers.isEmpty() ? 0 : verticalHeader()->defaultSectionSize() + 2;
    const int f = m_filterRow->on ? m_filterRow->rowHeight() : 0;
    QHeaderView* header = horizontalHeader();
    const int titles = header->isHidden() ? 0 : qMax(header->minimumHeight(), header->sizeHint().height());
    const QMargins m = viewportMargins();
    if (m.bottom() != h || m.top() != titles + f) setViewportMargins(m.left(), titles + f, m.right(), h);
    const QRect vg = viewport()->geometry();
    if (!header->isHidden()) header->setGeometry(vg.left(), vg.top() - f - titles, vg.width(), titles);
    m_filterRow->setGeometry(vg.left(), vg.top() - f, vg.width(), f);
    m_filterRow->setVisible(f > 0);
    m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), h);
    m_footer->setVisible(h > 0);
    m_footer->update();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx) m_footer->update();
}
