/*
 * Writes a SQLite main database from the current schema declarations, leaving out the named
 * tables, columns and the indexes over those columns, then seeds each table it made, all on a
 * named connection of its own.
 */
#include "olddatabase.h"

#include "core/data/db.h"

#include <QFile>
#include <QRegularExpression>

void OldDatabase::make(const QString& path, const QStringList& withoutTables,
                       const QStringList& withoutColumns) {
    // Removing the old file first makes the tables go into an empty database.
    QFile::remove(path);
    const QString name = "olddatabase";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open()) qFatal("cannot make %s", qPrintable(path));
        for (TableDecl t : Schema::tables(DbFile::Main)) {
            if (withoutTables.contains(t.name, Qt::CaseInsensitive)) continue;
            QStringList dropped;
            // Each entry is "table.column", matched on the table without case.
            for (const QString& tc : withoutColumns)
                if (tc.section('.', 0, 0).compare(t.name, Qt::CaseInsensitive) == 0)
                    dropped << tc.section('.', 1);
            t.columns.removeIf(
                [&](const Column& c) { return dropped.contains(c.name, Qt::CaseInsensitive); });
            Db::exec(db, Db::tableDdl(t));
            for (const QString& idx : t.indexes) {
                // Only the part after " ON " is searched, on word boundaries, so dropping a column
                // id keeps an index over pid.
                const QString over = idx.section(" ON ", 1);
                bool usesDropped = false;
                for (const QString& c : dropped)
                    usesDropped = usesDropped || over.contains(QRegularExpression("\\b" + c + "\\b"));
                if (!usesDropped) Db::exec(db, idx);
            }
            for (const SeedRow& s : t.seeds)
                Db::exec(db, s.sql, s.params);
        }
        db.close();
    }
    // This runs after the inner scope, once no QSqlDatabase still holds the connection.
    QSqlDatabase::removeDatabase(name);
}
