#pragma once
// The one place that knows every table: each subsystem declares the tables it
// owns (in its own folder) with a static SchemaDecl; a new database gets all of
// them plus their seed rows, and the database upgrade builds on the same list.
// Column types are the program's own; the data module turns them into the
// engine's DDL.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>

enum class DbFile { Main, Pos }; // "txl.mdb" and "pos.mdb"

enum class ColType {
    Text,       // Text(n): TEXT COLLATE NOCASE
    Memo,       // long text
    Long,       // integer
    AutoNumber, // integer key the database numbers
    Double,     // quantities, points, rates
    Currency,   // money: REAL holding the amount to 4 decimals
    DateTime,   // TEXT "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
    Blob,       // pictures
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 50;        // Text only
    QString defaultValue; // SQL literal, e.g. "0" or "'否'"; empty for none
};

struct SeedRow {
    QString sql; // an INSERT with ? placeholders
    QVariantList params;
};

struct TableDecl {
    DbFile file = DbFile::Main;
    QString name;
    QList<Column> columns;
    QStringList indexes;  // full CREATE INDEX statements
    QList<SeedRow> seeds; // rows a new database starts with
};

namespace Schema {
void declare(const TableDecl& table);
QList<TableDecl> tables(DbFile file);
const TableDecl* find(const QString& tableName, DbFile file = DbFile::Main); // nullptr when undeclared
} // namespace Schema

// Declares tables at start-up: `static SchemaDecl decl{{ ...tables... }};`
struct SchemaDecl {
    SchemaDecl(std::initializer_list<TableDecl> tables) {
        for (const TableDecl& t : tables)
            Schema::declare(t);
    }
};
