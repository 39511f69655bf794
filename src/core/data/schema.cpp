/*
 * Keeps one process-wide list of declared tables. declare adds a table, or replaces an earlier one
 * with the same name (case ignored) in the same file. tables and find read the list back.
 */
#include "core/data/schema.h"

#include <QHash>

namespace {
QList<TableDecl>& registry() {
    static QList<TableDecl> list; // built on first use, so static registrars may run in any order
    return list;
}
} // namespace

void Schema::declare(const TableDecl& table) {
    for (TableDecl& t : registry())
        if (t.name.compare(table.name, Qt::CaseInsensitive) == 0 && t.file == table.file) {
            // A repeated declaration replaces the first in place, so the table keeps its position
            // in the list.
            t = table;
            return;
        }
    registry().append(table);
}

QList<TableDecl> Schema::tables(DbFile file) {
    QList<TableDecl> out;
    for (const TableDecl& t : registry())
        if (t.file == file) out.append(t);
    return out;
}

const TableDecl* Schema::find(const QString& tableName, DbFile file) {
    for (const TableDecl& t : registry())
        if (t.file == file && t.name.compare(tableName, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}
