/*
 * Checks again, inside a save, that the records the save names still exist. tableOf maps each kind
 * to its table, its key column and the word used in a refusal. firstGone checks each distinct kind
 * and code once and stops at the first missing record. require turns that refusal into a thrown
 * RecordEdit::Refused, and requireChanged checks only the fields of a new or changed record.
 */
#include "core/rules/references.h"

#include "core/data/dm.h"

#include <QSet>

namespace {
struct Table {
    const char* word; // what the refusal calls the record
    const char* table;
    const char* key;
};

// The table and key names come only from this fixed map, so the only value bound from outside is
// the code. A kind outside the enum gets empty names.
Table tableOf(References::Kind kind) {
    using K = References::Kind;
    switch (kind) {
    case K::Warehouse:
        return {"仓库", "ck", "bianhao"};
    case K::Staff:
        return {"员工", "yewuyuan", "bianhao"};
    case K::Goods:
        return {"商品", "sp", "bianhao"};
    case K::Member:
        return {"会员", "khinfo", "bianhao"};
    case K::Supplier:
        return {"供货商", "gy", "bianhao"};
    case K::Category:
        return {"商品分类", "spfl", "keyid"};
    case K::Level:
        return {"会员等级", "djjf", "hydj"};
    case K::Package:
        return {"计次类型", "numcountrule", "rulemc"};
    }
    return {"", "", ""};
}
} // namespace

QString References::goneText(Kind kind, const Chosen& record, const QString& then) {
    const QString word = QString::fromUtf8(tableOf(kind).word);
    // A level or a package is keyed by its name, so the code alone names it: "会员等级“金卡”已不存在，请重新选择".
    if (kind == Kind::Level || kind == Kind::Package) return word + "“" + record.code + "”已不存在，" + then;
    // A blank name is left out, so the text becomes "仓库（CK3）已不存在，…".
    const QString name = record.name.trimmed().isEmpty() ? QString() : "“" + record.name.trimmed() + "”";
    return word + name + "（" + record.code + "）已不存在，" + then;
}

bool References::exists(Kind kind, const QString& code) {
    const Table t = tableOf(kind);
    return dm->Exists(QString("select 1 from %1 where %2 = ?").arg(t.table, t.key), {code});
}

QString References::firstGone(const Records& records, const QString& then) {
    // A bill names the same goods or warehouse on many lines: each is read once.
    QSet<QString> read;
    for (const Record& r : records) {
        if (r.chosen.code.isEmpty()) continue;
        // The kind is part of the key, so the same code used by a warehouse and by a staff member
        // is looked up in both tables.
        const QString key = QString::number(int(r.kind)) + '\n' + r.chosen.code;
        if (read.contains(key)) continue;
        read.insert(key);
        if (!exists(r.kind, r.chosen.code)) return goneText(r.kind, r.chosen, then);
    }
    return {};
}

void References::require(const Records& records, const QString& then) {
    const QString refusal = firstGone(records, then);
    // An empty refusal means every named record still exists, so the save goes on.
    if (!refusal.isEmpty()) throw RecordEdit::Refused(refusal);
}

void References::requireChanged(const RecordEdit::Update* row, const QList<Field>& fields) {
    Records touched;
    for (const Field& f : fields)
        if (!row || row->changes(f.column, f.record.chosen.code)) touched.append(f.record);
    require(touched);
}
