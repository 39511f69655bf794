#include "core/ui/sqlpagemodel.h"

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/keyranges.h"
#include "core/data/listorder.h"
#include "core/data/listtotals.h"
#include "core/data/shownfigure.h"
#include "core/data/sortedpage.h"
#include "core/data/steppedread.h"
#include "core/ui/prompt.h"
#include "core/ui/stepprogress.h"

#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTimer>
#include <QtDebug>

namespace {
using SteppedRead::firstLine;

// Reads the rows of a statement run on `q`; the query ends with this read.
PageCache::Rows readAll(QSqlQuery& q, const QSqlRecord& fields) {
    PageCache::Rows rows;
    const int cols = fields.count();
    while (q.next()) {
        PageCache::Row row(cols);
        for (int c = 0; c < cols; ++c) {
            row[c] = q.value(c);
            // An untyped column of a work table gives its nulls no type.
            if (row[c].isNull() && fields.field(c).metaType().isValid())
                row[c] = QVariant(fields.field(c).metaType());
        }
        rows.append(std::move(row));
    }
    q.finish();
    return rows;
}

// The first row of a statement fills in types the declaration left open.
void typesFromRow(QSqlRecord& record, const PageCache::Row& row) {
    for (int c = 0; c < record.count() && c < row.size(); ++c)
        if (!record.field(c).metaType().isValid() && !row[c].isNull()) {
            QSqlField f = record.field(c);
            f.setMetaType(row[c].metaType());
            record.replace(c, f);
        }
}
} // namespace

SqlPageModel::~SqlPageModel() = default;

QString SqlPageModel::countSql() const {
    if (m_shape.isMerge()) {
        QStringList counts;
        for (const ListShape::Half& h : m_shape.halves)
            counts << QString("(SELECT COUNT(*) FROM (%1) AS t)").arg(h.sql);
        return "SELECT " + counts.join(" + ");
    }
    return QString("SELECT COUNT(*) FROM (%1) AS t").arg(ListOrder::unordered(m_sql));
}

QVariantList SqlPageModel::countParams() const {
    if (!m_shape.isMerge()) return m_params;
    QVariantList params;
    for (const ListShape::Half& h : m_shape.halves)
        params += h.params;
    return params;
}

namespace {
// Orders two rows' keys as the engine does: numbers by value, text as text.
int compareKeys(const QVariantList& a, const QVariantList& b) {
    const auto isNumber = [](const QVariant& v) {
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        int c = 0;
        if (a[i].isNull() || b[i].isNull())
            c = int(b[i].isNull()) - int(a[i].isNull());
        else if (isNumber(a[i]) && isNumber(b[i]))
            c = a[i].toDouble() < b[i].toDouble() ? -1 : (a[i].toDouble() > b[i].toDouble() ? 1 : 0);
        else
            c = a[i].toString().compare(b[i].toString());
        if (c != 0) return c;
    }
    return 0;
}

// Up to `rows` rows (`what` of them) of `half` after the keys `after`, in the
// order of the keys.
QSqlQuery halfAfter(const QSqlDatabase& db, const ListShape::Half& half, const QStringList& keys,
                    const QVariantList& after, const QString& what, int rows) {
    QStringList terms, marks;
    for (const QString& k : keys) {
        terms << QString("h.\"%1\"").arg(QString(k).remove('"'));
        marks << "?";
    }
    QString sql = QString("SELECT %1 FROM (%2) AS h").arg(what, half.sql);
    if (!after.isEmpty()) sql += QString(" WHERE (%1) > (%2)").arg(terms.join(", "), marks.join(", "));
    sql += " ORDER BY " + terms.join(", ") + " LIMIT ?";
    return Db::query(db, sql, half.params + after + QVariantList{rows});
}
} // namespace

// Takes `rows` rows of the halves after `*after`, merged by their keys, into
// *keep; only their keys when `keep` is null. Throws DbError.
void SqlPageModel::takeMerged(QList<QVariantList>* after, int rows, Rows* keep, QSqlRecord* record) const {
    const int halves = int(m_shape.halves.size());
    const QStringList& keys = m_shape.keys;
    QList<Rows> read(halves);
    QList<QList<int>> at(halves); // where the keys are in the rows read
    QString what = "*";
    if (!keep) {
        QStringList fields;
        for (const QString& k : keys)
            fields << QString("h.\"%1\"").arg(QString(k).remove('"'));
        what = fields.join(", ");
    }
    for (int i = 0; i < halves; ++i) {
        QSqlQuery q = halfAfter(db(), m_shape.halves[i], keys, (*after)[i], what, rows);
        const QSqlRecord fields = q.record();
        if (keep && record && record->isEmpty()) *record = fields;
        for (const QString& k : keys)
            at[i] << fields.indexOf(QString(k).remove('"'));
        read[i] = readAll(q, keep ? (record && !record->isEmpty() ? *record : m_record) : fields);
    }
    QList<int> next(halves, 0);
    const auto keyOf = [&](int i) {
        QVariantList k;
        for (int c : at[i])
            k << read[i][next[i]].value(c);
        return k;
    };
    for (int n = 0; n < rows; ++n) {
        int best = -1;
        QVariantList bestKey;
        for (int i = 0; i < halves; ++i) {
            if (next[i] >= read[i].size()) continue;
            QVariantList k = keyOf(i);
            if (best < 0 || compareKeys(k, bestKey) < 0) {
                best = i;
                bestKey = std::move(k);
            }
        }
        if (best < 0) break;
        (*after)[best] = bestKey;
        if (keep) keep->append(std::move(read[best][next[best]]));
        ++next[best];
    }
}

// The pages before `page` not read yet are passed by their keys alone, from
// the index, in short reads: a jump far into a merge never holds the file long.
void SqlPageModel::passTo(int page) const {
    int known = page - 1;
    while (known >= 0 && !m_after.contains(known))
        --known;
    if (known >= page - 1) return;
    QList<QVariantList> after =
        known >= 0 ? m_after.value(known) : QList<QVariantList>(m_shape.halves.size());
    constexpr int PassRows = 20000;
    for (qint64 rest = qint64(page - 1 - known) * FirstPage; rest > 0; rest -= PassRows) {
        const qint64 counter = Db::readMoment(
            db(), [&] { takeMerged(&after, int(qMin<qint64>(rest, PassRows)), nullptr, nullptr); });
        if (counter != m_counter) countAgainLater();
    }
    m_after.insert(page - 1, after);
}

SqlPageModel::Rows SqlPageModel::mergedPage(int page, QSqlRecord* record) const {
    int known = page - 1;
    while (known >= 0 && !m_after.contains(known))
        --known;
    QList<QVariantList> after =
        known >= 0 ? m_after.value(known) : QList<QVariantList>(m_shape.halves.size());
    if (known < page - 1) {
        takeMerged(&after, (page - 1 - known) * FirstPage, nullptr, nullptr);
        m_after.insert(page - 1, after);
    }
    Rows rows;
    takeMerged(&after, FirstPage, &rows, record);
    m_after.insert(page, after);
    return rows;
}

QSqlDatabase SqlPageModel::db() const {
    return m_connection.isEmpty() ? dm->ADOConnection1() : QSqlDatabase::database(m_connection);
}

void SqlPageModel::reset() {
    m_table.drop();
    m_record.clear();
    m_pages.clear();
    m_after.clear();
    m_total = 0;
    m_counter = -1;
    m_countAgain = false;
    m_whole = false;
    m_copied = false;
    m_firstPageOnly = false;
    m_restAsked = false;
    m_changedWhileRead = false;
}

bool SqlPageModel::setQuery(const QString& sql, const QVariantList& params, const QString& connection,
                            QString* error, const GroupedQuery* grouped, const ListShape& shape) {
    // While the new rows are read the list shows none: never new columns over
    // old rows, nor a half-read list.
    beginResetModel();
    QString over = sql, on = connection;
    QVariantList values = params;
    keepAsBase(&over, &values, &on);
    reset();
    m_sql = over;
    m_params = values;
    m_connection = on;
    m_grouped.reset();
    if (grouped && over == sql) m_grouped = *grouped;
    m_shape = over == sql ? shape : ListShape{};
    endResetModel();

    m_busy = true;
    const QSqlDatabase database = db();
    bool whole = m_grouped.has_value();
    try {
        // A merge is read as its halves are, each in order on its index.
        whole = whole || (!m_shape.isMerge() && Db::worksOutAllRows(database, m_sql, m_params));
    } catch (const DbError&) {
        // read by position, which tells what is wrong
    }
    QSqlRecord record;
    int total = 0;
    Rows rows;
    // The count and the first page of one moment.
    const auto countAndFirstPage = [&] {
        rows = pageRows(0, &record);
        total = rows.size() < FirstPage ? int(rows.size())
                                        : Db::scalar(database, countSql(), countParams()).toInt();
    };
    bool ok = true;
    try {
        if (!whole) {
            m_counter = Db::readMoment(database, countAndFirstPage);
        } else {
            // A statement that works out all its rows first: its fields,
            // without working out a single row.
            QSqlQuery q =
                Db::query(database, QString("SELECT * FROM (%1) AS t LIMIT 0").arg(m_sql), m_params);
            record = q.record();
            q.finish();
            WorkTable::Made made;
            const bool unlimited = !m_base.table.isEmpty();
            if (!m_grouped &&
                WorkTable::inOneRead(database, m_sql, m_params, record.count(), unlimited, &m_table, &made)) {
                // Worked out as it is, within a read.
                m_counter = made.moment.counter;
                total = made.rows;
            } else if (m_grouped ||
                       !SteppedRead::inOneRead(database, countAndFirstPage, &m_counter, unlimited)) {
                // Else a sort whose first page comes within a read is read by
                // position, as a list is; else a sort of a list's rows has its
                // first page read in steps, the rest worked out when needed;
                // else it is worked out in steps.
                rows.clear();
                QString why;
                m_firstPageOnly = !m_grouped && !unlimited && KeyRanges::usable(m_sql, m_shape.kind) &&
                                  readSortedFirstPage(&record, &rows, &total, &why);
                if (why == SteppedRead::Stopped) {
                    ok = false;
                    if (error) *error = why;
                } else if (!m_firstPageOnly) {
                    ok = keepAllRows(WorkTable::Steps::FromCopies, record.count(), &total, error);
                }
            }
            if (ok && !m_table.isEmpty()) {
                ok = readPage(0, &rows, error, &record);
                total = qMax(total, int(rows.size()));
            }
        }
    } catch (const DbError& e) {
        ok = false;
        if (error) *error = firstLine(e.reason());
    }
    m_busy = false;
    if (!ok) {
        m_table.drop();
        return false;
    }
    if (!rows.isEmpty()) typesFromRow(record, rows[0]);
    beginResetModel();
    m_record = record;
    m_total = total;
    m_pages.keep(0, std::move(rows));
    endResetModel();
    return true;
}

void SqlPageModel::clear() {
    beginResetModel();
    reset();
    dropBase();
    m_sql.clear();
    m_params.clear();
    endResetModel();
}

bool SqlPageModel::keepAllRows(WorkTable::Steps steps, int columns, int* rows, QString* error) {
    StepProgress progress(steps == WorkTable::Steps::FromCopies ? "正在统计数据……" : "正在读取数据……");
    const auto goOn = [&](qint64 done, qint64 total) { return progress.step(done, total); };
    WorkTable::Made made;
    // A grouping is summed in steps; rows worked out earlier are read without holding the file.
    if (m_grouped ? !GroupedSums::workOut(db(), *m_grouped, columns, goOn, &m_table, &made, error)
                  : !WorkTable::workOut(db(), m_sql, m_params, columns, !m_base.table.isEmpty(), steps, goOn,
                                        &m_table, &made, error))
        return false;
    *rows = made.rows;
    m_counter = made.moment.counter;
    m_changedWhileRead = made.moment.changed;
    return true;
}

// A search or a sort of worked-out rows reads their work table: the grouping
// is not worked out again.
void SqlPageModel::keepAsBase(QString* sql, QVariantList* params, QString* connection) {
    // Where `*sql` reads statement `of` (with its order or without, as a
    // search or a sort reads it) with its values first, else -1; *length
    // is the length of what it reads.
    qsizetype length = 0;
    const auto readsAt = [&](const QString& of, const QVariantList& values) {
        if (of.isEmpty() || params->mid(0, values.size()) != values) return qsizetype(-1);
        for (const QString& form : {of, ListOrder::unordered(of)}) {
            const qsizetype at = sql->indexOf("(" + form + ")");
            if (at >= 0 && !sql->left(at).contains('?')) {
                length = form.size() + 2;
                return at;
            }
        }
        return qsizetype(-1);
    };
    if (std::exchange(m_afresh, false)) {
        dropBase();
        return;
    }
    qsizetype at = m_base.table.isEmpty() ? -1 : readsAt(m_base.sql, m_base.params);
    if (at < 0) {
        at = m_table.isEmpty() || m_connection != *connection ? -1 : readsAt(m_sql, m_params);
        dropBase();
        if (at < 0) return;
        // Text compares without regard to case, as in the tables it came from.
        QStringList fields;
        for (int c = 0; c < m_record.count(); ++c)
            fields << QString("c%1 COLLATE NOCASE AS \"%2\"").arg(c).arg(m_record.fieldName(c).remove('"'));
        m_base.sql = m_sql;
        m_base.params = m_params;
        m_base.fields = fields;
        m_base.connection =
            m_table.connectionName() == db().connectionName() ? m_connection : m_table.connectionName();
        m_base.table = std::move(m_table); // kept by the base from now on
    }
    // The worked-out rows, in the statement's order.
    sql->replace(
        at, length,
        QString("(SELECT %1 FROM %2 ORDER BY rowid)").arg(m_base.fields.join(", "), m_base.table.source()));
    *params = params->mid(m_base.params.size());
    *connection = m_base.connection;
}

void SqlPageModel::dropBase() {
    m_base.table.drop();
    m_base.sql.clear();
    m_base.params.clear();
    m_base.connection.clear();
    m_base.fields.clear();
}

SqlPageModel::Rows SqlPageModel::pageRows(int page, QSqlRecord* record) const {
    if (m_table.isEmpty() && m_shape.isMerge()) return mergedPage(page, record);
    QSqlQuery q = m_table.isEmpty()
                      ? Db::query(db(), QString("SELECT * FROM (%1) AS t LIMIT ? OFFSET ?").arg(m_sql),
                                  m_params + QVariantList{int(FirstPage), page * FirstPage})
                      : Db::query(m_table.db(), m_table.rowsSql(), {page * FirstPage, int(FirstPage)});
    if (record && record->isEmpty()) *record = q.record();
    return readAll(q, record ? *record : m_record);
}

// A page of the statement is read with the file's change counter; a page of
// the work table is of the moment the table was filled.
bool SqlPageModel::readPage(int page, Rows* rows, QString* error, QSqlRecord* record) const {
    try {
        if (!m_table.isEmpty()) {
            *rows = pageRows(page, record);
            return true;
        }
        if (m_firstPageOnly) {
            // The rest of a sort whose first page alone was read: worked out
            // once the events at hand are done, shown when it is.
            if (page > 0 && !m_restAsked) {
                m_restAsked = true;
                QTimer::singleShot(0, const_cast<SqlPageModel*>(this),
                                   [this] { const_cast<SqlPageModel*>(this)->workOutRest(); });
            }
            if (page > 0) return true;
        }
        m_whole = false; // a page read on its own is of a moment of its own
        if (m_shape.isMerge()) passTo(page);
        const qint64 counter = Db::readMoment(db(), [&] { *rows = pageRows(page, record); });
        if (counter != m_counter) countAgainLater();
    } catch (const DbError& e) {
        if (error) *error = firstLine(e.reason());
        return false;
    }
    return true;
}

void SqlPageModel::countAgainLater() const {
    if (m_countAgain) return;
    m_countAgain = true;
    QTimer::singleShot(0, const_cast<SqlPageModel*>(this), &SqlPageModel::countAgain);
}

void SqlPageModel::countAgain() {
    if (!m_countAgain) return;
    if (m_busy || m_summing) {
        QTimer::singleShot(50, this, &SqlPageModel::countAgain);
        return;
    }
    m_countAgain = false;
    if (!m_table.isEmpty() || m_sql.isEmpty()) return;
    if (m_firstPageOnly) {
        // The first page of the sort, in steps again.
        Rows rows;
        int total = 0;
        QString error;
        QSqlRecord record = m_record;
        m_busy = true;
        const bool read = readSortedFirstPage(&record, &rows, &total, &error);
        m_busy = false;
        if (!read) return;
        m_pages.clear();
        m_after.clear();
        m_pages.keep(0, std::move(rows));
        resize(total);
        emitReadAgain();
        return;
    }
    // Every row held stays so: read whole again, when it still fits one read.
    if (m_whole && readWhole()) {
        emitReadAgain();
        return;
    }
    m_whole = false;
    int total = 0;
    try {
        m_counter =
            Db::readMoment(db(), [&] { total = Db::scalar(db(), countSql(), countParams()).toInt(); });
    } catch (const DbError& e) {
        qWarning() << "rows not counted:" << e.message();
        return;
    }
    m_pages.clear();
    m_after.clear();
    resize(total);
    emitReadAgain();
}

void SqlPageModel::emitReadAgain() {
    if (m_total > 0) emit dataChanged(index(0, 0), index(m_total - 1, qMax(0, int(m_record.count()) - 1)));
    emit readAgain();
}

bool SqlPageModel::readWhole() {
    Rows rows;
    qint64 counter = -1;
    try {
        const int most = PageCache::KeptPages * FirstPage;
        if (!SteppedRead::inOneRead(
                db(),
                [&] {
                    QSqlQuery q = Db::query(db(), QString("SELECT * FROM (%1) AS t LIMIT ?").arg(m_sql),
                                            m_params + QVariantList{most + 1});
                    rows = readAll(q, m_record);
                },
                &counter, !m_base.table.isEmpty()) ||
            rows.size() > most)
            return false;
    } catch (const DbError& e) {
        qWarning() << "rows not read:" << e.message();
        return false;
    }
    m_pages.clear();
    m_after.clear();
    for (int page = 0; page * FirstPage < rows.size(); ++page)
        m_pages.keep(page, rows.mid(page * FirstPage, FirstPage));
    m_counter = counter;
    m_whole = true;
    m_changedWhileRead = false;
    m_countAgain = false;
    resize(int(rows.size()));
    return true;
}

void SqlPageModel::resize(int rows) {
    if (rows < m_total) {
        beginRemoveRows({}, rows, m_total - 1);
        m_total = rows;
        endRemoveRows();
    } else if (rows > m_total) {
        beginInsertRows({}, m_total, rows - 1);
        m_total = rows;
        endInsertRows();
    }
}

bool SqlPageModel::totals(const QStringList& fields, const QList<int>& decimals, int* count,
                          QList<qint64>* sums) const {
    sums->clear();
    if (m_busy || m_summing) return false;
    const QScopedValueRollback summing(m_summing, true);
    if (fields.isEmpty() && m_counter >= 0 && !m_countAgain) {
        *count = m_total;
        return true;
    }
    if (m_whole) {
        // Every row is held: the figures are theirs, of their moment.
        QList<Currency> total(fields.size());
        for (int page = 0; page * FirstPage < m_total; ++page)
            if (const Rows* rows = m_pages.find(page))
                for (const PageCache::Row& row : *rows)
                    for (int i = 0; i < fields.size(); ++i)
                        total[i] +=
                            shownFigure(row.value(m_record.indexOf(fields[i])), decimals.value(i, -1));
        *count = m_total;
        for (const Currency& c : total)
            sums->append(c.raw());
        return true;
    }
    QStringList columns;
    for (const QString& f : fields)
        columns << (m_table.isEmpty() ? QString("\"%1\"").arg(QString(f).remove('"'))
                                      : QString("c%1").arg(m_record.indexOf(f)));
    ListTotals::Figures figures;
    try {
        if (!m_table.isEmpty()) {
            figures = ListTotals::ofTable(m_table.db(), m_table.source(), columns, decimals);
        } else {
            // In one read when that is short, else in steps of one moment.
            QString error;
            ListTotals::Result result;
            {
                StepProgress progress("正在计算合计……");
                const auto goOn = [&](qint64 done, qint64 total) { return progress.step(done, total); };
                result = m_shape.isMerge()
                             ? ListTotals::readHalves(db(), m_shape.halves, columns, goOn, &figures, &error,
                                                      decimals)
                             : ListTotals::read(db(), m_sql, m_params, columns, m_total, !m_base.table.isEmpty(),
                                                goOn, &figures, &error, decimals, m_shape.kind);
            }
            if (result == ListTotals::Result::SlowByPosition) {
                m_summing = false;
                const_cast<SqlPageModel*>(this)->fetchAll();
                return !m_table.isEmpty() && totals(fields, decimals, count, sums);
            }
            if (result != ListTotals::Result::Read) {
                if (result == ListTotals::Result::Failed) qWarning() << "totals not read:" << error;
                return false;
            }
            m_changedWhileRead = figures.moment.changed;
            // Rows counted at another moment are counted and read again.
            if (figures.moment.counter != m_counter) countAgainLater();
        }
    } catch (const DbError& e) {
        qWarning() << "totals not read:" << e.message();
        return false;
    }
    *count = int(figures.count);
    sums->append(figures.sums);
    return true;
}

// Read whole from the statement, page after page would read past the start
// again for each page: worked out once into the work table instead.
bool SqlPageModel::rowsOf(const QString& sql, QList<QVariantList>* rows, QString* error) {
    SqlPageModel model;
    if (!model.setQuery(sql, {}, {}, error)) return false;
    model.fetchAll();
    rows->clear();
    rows->reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data();
        rows->append(row);
    }
    return true;
}

// Every row of one moment: held in memory when they are read in one short
// read, else copied in short steps of one moment into a work table.
bool SqlPageModel::fetchAll(QString* error) {
    // A failure is the caller's to tell when it asks for the reason, else shown here.
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        else if (why != SteppedRead::Stopped)
            Prompt::error(why);
        return false;
    };
    if (m_busy) {
        if (error) *error = Busy;
        return false;
    }
    if (m_sql.isEmpty()) return true;
    if (m_firstPageOnly) {
        QString why;
        return workOutRest(&why) || failed(why);
    }
    // Worked-out rows keep the moment they were worked out at.
    if (!m_table.isEmpty() && !m_copied) return true;
    // Rows held are read again once the data changed.
    if ((m_whole || m_copied) && !fileChanged()) return true;
    m_busy = true;
    if (m_copied) {
        m_table.drop();
        m_copied = false;
    }
    m_whole = false; // the rows held are of a moment gone
    bool read = readWhole();
    QString why;
    if (!read) {
        int rows = 0;
        // From copies of its tables made in steps: read by position, each
        // step would read past all the rows before it again.
        read = keepAllRows(WorkTable::Steps::FromCopies, m_record.count(), &rows, &why);
        if (read) {
            m_copied = true;
            m_countAgain = false;
            m_pages.clear();
            m_after.clear();
            m_busy = false;
            resize(rows);
        } else {
            m_table.drop();
        }
    }
    m_busy = false;
    if (!read) return failed(why);
    emitReadAgain();
    return true;
}

bool SqlPageModel::readSortedFirstPage(QSqlRecord* record, Rows* rows, int* total, QString* error) {
    StepProgress progress("正在排序……");
    SteppedRead::Outcome moment;
    if (!SortedPage::read(
            db(), m_sql, m_params, FirstPage, [&](QSqlQuery& q) { *rows = readAll(q, *record); },
            [&] { *total = Db::scalar(db(), countSql(), m_params).toInt(); },
            [&](qint64 done, qint64 all) { return progress.step(done, all); }, &moment, error))
        return false;
    m_counter = moment.counter;
    m_changedWhileRead = moment.changed;
    return true;
}

bool SqlPageModel::workOutRest(QString* error) {
    if (!m_firstPageOnly) return true;
    if (m_busy) {
        if (error) *error = Busy;
        return false;
    }
    m_busy = true;
    int rows = 0;
    QString why;
    const bool ok = keepAllRows(WorkTable::Steps::FromCopies, m_record.count(), &rows, &why);
    m_busy = false;
    m_firstPageOnly = false;
    m_restAsked = false;
    if (!ok) {
        m_table.drop();
        if (error)
            *error = why;
        else if (why != SteppedRead::Stopped)
            Prompt::error(why);
        return false;
    }
    m_pages.clear();
    m_after.clear();
    resize(rows);
    emitReadAgain();
    return true;
}

bool SqlPageModel::fileChanged() const {
    try {
        // A read of the file, so that the counter is that of the file now.
        return Db::readMoment(db(), [&] { Db::scalar(db(), "SELECT COUNT(*) FROM sqlite_master"); }) !=
               m_counter;
    } catch (const DbError&) {
        return true;
    }
}

QStringList SqlPageModel::textFields() const {
    QStringList out;
    for (int c = 0; c < m_record.count(); ++c) {
        switch (m_record.field(c).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QByteArray:
        case QMetaType::Bool:
            break;
        default:
            out << m_record.fieldName(c);
        }
    }
    return out;
}

int SqlPageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_total;
}

int SqlPageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_record.count();
}

QVariant SqlPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() >= m_total || index.column() >= m_record.count()) return {};
    const int page = index.row() / FirstPage;
    const Rows* rows = m_pages.find(page);
    if (!rows) {
        // Read while a view paints: a failure shows empty cells rather than a message.
        Rows read;
        QString error;
        if (!readPage(page, &read, &error)) {
            qWarning() << "rows not read:" << error;
            return {};
        }
        rows = &m_pages.keep(page, std::move(read));
    }
    const int at = index.row() % FirstPage;
    if (at >= rows->size()) return {};
    return (*rows)[at][index.column()];
}

QVariant SqlPageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_record.count())
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
