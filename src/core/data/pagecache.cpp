/*
 * Keeps pages in a hash, with m_recent ordering page numbers from least to most recently used;
 * find and keep both move a page to the end, and keep evicts from the front.
 */
#include "core/data/pagecache.h"

const PageCache::Rows* PageCache::find(int page) {
    const auto it = m_pages.constFind(page);
    if (it == m_pages.constEnd()) return nullptr;
    touch(page);
    return &it.value();
}

const PageCache::Rows& PageCache::keep(int page, Rows rows) {
    m_pages.insert(page, std::move(rows));
    touch(page);
    // Example: keeping a new page in a full window of 64 makes m_recent 65 long, so its front page
    // is forgotten.
    while (m_recent.size() > KeptPages)
        m_pages.remove(m_recent.takeFirst());
    return m_pages[page];
}

void PageCache::clear() {
    m_pages.clear();
    m_recent.clear();
}

int PageCache::rowsKept() const {
    int n = 0;
    for (const Rows& rows : m_pages)
        n += int(rows.size());
    return n;
}

void PageCache::touch(int page) {
    // Returns early when the page is already last; otherwise it moves to the end.
    if (!m_recent.isEmpty() && m_recent.last() == page) return;
    m_recent.removeOne(page);
    m_recent.append(page);
}
