#pragma once
// The pages of a list kept in memory: a window of the pages read last. A page
// that falls out of the window is forgotten, and read again when it is shown
// again, so a list of any length keeps only a few thousand rows.

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

class PageCache {
  public:
    using Row = QVector<QVariant>;
    using Rows = QVector<Row>;

    // Rows of one page, and pages kept.
    static constexpr int PageRows = 256;
    static constexpr int KeptPages = 64;

    // The rows of `page`, which becomes the page used last; null when not kept.
    const Rows* find(int page);
    // Keeps `rows` as `page`, forgetting the page used longest ago when the
    // window is full.
    const Rows& keep(int page, Rows rows);
    void clear();
    // Rows held now.
    int rowsKept() const;

  private:
    void touch(int page);

    QHash<int, Rows> m_pages;
    QList<int> m_recent; // page numbers, the one used last at the end
};
