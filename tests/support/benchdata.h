#pragma once
// Large data sets for the benchmarks: goods spread over a category tree.

#include "core/data/dm.h"

#include <QSqlQuery>
#include <functional>

namespace BenchData {
// Runs one prepared statement for every row `bind` fills.
template <class F> void insertMany(const QString& sql, int rows, F bind) {
    QSqlQuery q(dm->ADOConnection1());
    q.prepare(sql);
    for (int i = 0; i < rows; ++i) {
        bind(q, i);
        if (!q.exec()) qFatal("insert failed");
    }
}

// The median of five runs, in milliseconds.
qint64 median(const std::function<void()>& run);
// One line: the window's time beside the bare SQL's, and their ratio.
void report(const char* what, qint64 window, qint64 bare);

// `categories` categories (the first 20 top-level, the rest below them) and
// `goods` goods SP1.. spread over the lower ones, in one transaction.
void goods(int goods, int categories = 200);
} // namespace BenchData
