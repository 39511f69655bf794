#pragma once
// What a list's statement is, as the window that built it knows it: the grid
// reads the statement by that, never by searching its text.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct ListShape {
    enum class Kind {
        Plain,    // a list of one table's rows (with names looked up), ordered ending with its key
        Grouping, // sums over groups of rows
        Merge,    // the rows of `halves` merged by `keys`
        Union,    // halves put together, worked out whole before their first row
    };
    Kind kind = Kind::Plain;
    // The halves of a merge, without order, each with its values.
    struct Half {
        QString sql;
        QVariantList params;
    };
    QList<Half> halves;
    // The fields every half is ordered by, the last its table's key: the
    // statement's own order over the halves' rows (a half first on a tie).
    QStringList keys;

    bool isMerge() const { return kind == Kind::Merge && !halves.isEmpty(); }
};
