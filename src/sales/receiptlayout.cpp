/*
 * Reads and writes what the receipt is laid out from. PosSettings moves to and from section
 * pos_setting of dm's ini file, and Save writes only the keys that differ from the values first
 * shown. PosReceipt reads the Pos_Setting rows of kind LayoutKind by ColIndex, and saves the
 * settings page's rows inside one immediate transaction.
 */
#include "sales/receiptlayout.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <algorithm>

namespace {
const char* Section = "pos_setting";
// No id here: the id is the key and is never written as a value. The order matches the insert's
// column list.
const QStringList Fields{"CataType", "ColIndex", "Title", "Field", "Width", "Align"};
} // namespace

PosSettings PosSettings::Load() {
    const IniFile& ini = dm->RzRegIniFile1;
    PosSettings s;
    // A missing key reads as false, so no receipt is printed.
    s.printpos = ini.readBool(Section, "printpos", false);
    s.pos = ini.readString(Section, "pos");
    s.title1 = ini.readString(Section, "title1");
    s.end1 = ini.readString(Section, "end1");
    return s;
}

RecordEdit::Values PosSettings::Keys() const {
    return {{"title1", title1}, {"end1", end1}, {"pos", pos}, {"printpos", printpos}};
}

QString PosSettings::Save(const PosSettings& shown) const {
    return RecordEdit::writeKeys(Section, shown.Keys(), Keys());
}

QList<PosReceipt::Column> PosReceipt::Layout() {
    QList<Column> cols;
    QSqlQuery q = dm->OpenSQL(
        "select Title, Field, Width from Pos_Setting where CataType = ? order by ColIndex", {LayoutKind});
    while (q.next())
        cols.append({q.value(0).toString(), q.value(1).toString(), qRound(q.value(2).toDouble())});
    return cols;
}

QList<QSqlRecord> PosReceipt::LayoutRows() {
    QList<QSqlRecord> rows;
    QSqlQuery q = dm->OpenSQL("select id, CataType, ColIndex, Title, Field, Width, Align from Pos_Setting "
                              "where CataType = ? order by ColIndex, id",
                              {LayoutKind});
    while (q.next())
        rows.append(q.record());
    return rows;
}

void PosReceipt::SaveLayout(const QList<QSqlRecord>& read, const QList<QVariantMap>& rows,
                            const QList<QVariant>& deleted) {
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    for (const QVariant& id : deleted)
        dm->ExecSQL("delete from Pos_Setting where id = ?", {id});
    for (const QVariantMap& row : rows) {
        RecordEdit::Values values;
        for (const QString& f : Fields)
            values.append({f, row.value(f)});
        const QVariant id = row.value("id");
        // A row without id is inserted with its values in the order of Fields.
        if (id.isNull()) {
            QVariantList params;
            for (const auto& v : values)
                params << v.second;
            dm->ExecSQL("insert into Pos_Setting (CataType, ColIndex, Title, Field, Width, Align) "
                        "values (?, ?, ?, ?, ?, ?)",
                        params);
            continue;
        }
        const auto it = std::find_if(read.cbegin(), read.cend(), [&](const QSqlRecord& r) {
            return RecordEdit::same(r.value("id"), id);
        });
        // A row with an id missing from `read` gets an empty Shown, so it is always written.
        const RecordEdit::Shown shown(it == read.cend() ? QSqlRecord() : *it);
        // A row left as read is not touched: another PC may be changing it.
        if (!shown.isEmpty() && std::none_of(values.cbegin(), values.cend(),
                                             [&](const auto& v) { return shown.changes(v.first, v.second); }))
            continue;
        // An exception here, or from any earlier statement, leaves commit unreached.
        RecordEdit::write("Pos_Setting", "id", id, shown, values);
    }
    tx.commit();
}
