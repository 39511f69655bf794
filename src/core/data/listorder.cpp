/*
 * Finds a statement's closing ORDER BY by scanning for keywords outside brackets and quotes, then
 * derives from it the order's terms, the statement without its order, and that order restated over
 * the statement's rows as a subquery. orderAt() takes the last top-level "order" followed by "by",
 * terms() cuts off a trailing LIMIT, and overRows() accepts only terms that are a bare column,
 * optionally with a table prefix, a collation and a direction.
 */
#include "core/data/listorder.h"

#include <QRegularExpression>

namespace {
// Where the keyword `word` (a whole word) stands in `sql` outside brackets and quotes.
QList<qsizetype> topLevelWords(const QString& sql, const QString& word) {
    QList<qsizetype> at;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quote every character is skipped until the same quote character comes again; a
        // doubled quote closes and at once reopens, so the state stays right.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !sql[i - 1].isLetterOrNumber()) &&
                   (i + word.size() >= sql.size() || !sql[i + word.size()].isLetterOrNumber())) {
            at << i;
        }
    }
    return at;
}

// The top-level parts of a list of terms, split at commas.
QStringList topLevelParts(const QString& terms) {
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const QChar c = terms[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // A comma inside brackets, as in coalesce(a, b), does not split.
            parts << terms.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last part is added after the loop, so text without commas gives one part, and empty text
    // gives one empty part.
    parts << terms.mid(start).trimmed();
    return parts;
}
} // namespace

namespace {
// Where the ORDER BY that ends the statement starts, and where its terms do; false when it has none.
bool orderAt(const QString& sql, qsizetype* order, qsizetype* terms) {
    const QList<qsizetype> orders = topLevelWords(sql, "order");
    if (orders.isEmpty()) return false;
    static const QRegularExpression by(R"(^order\s+by\s+)", QRegularExpression::CaseInsensitiveOption);
    const qsizetype at = orders.last();
    const auto m = by.match(sql.mid(at));
    // When the last top-level "order" is not followed by "by", the statement counts as having no
    // order.
    if (!m.hasMatch()) return false;
    *order = at;
    *terms = at + m.capturedLength();
    return true;
}
} // namespace

QString ListOrder::terms(const QString& sql) {
    qsizetype order, at;
    if (!orderAt(sql, &order, &at)) return {};
    QString terms = sql.mid(at);
    const QList<qsizetype> limits = topLevelWords(terms, "limit");
    // Example: "ORDER BY name, id LIMIT 10" gives "name, id".
    if (!limits.isEmpty()) terms = terms.left(limits.first());
    return terms.trimmed();
}

QString ListOrder::unordered(const QString& sql) {
    qsizetype order, at;
    // A statement with a LIMIT is returned whole, since dropping its order would change which rows
    // the limit keeps.
    if (!orderAt(sql, &order, &at) || !topLevelWords(sql.mid(at), "limit").isEmpty()) return sql;
    return sql.left(order).trimmed();
}

QString ListOrder::over(const QString& sql, const QString& condition, const QString& first,
                        const QStringList& fields) {
    // An order that cannot be named over the rows stays inside, where the
    // engine may keep it.
    const QString own = overRows(sql, fields);
    // When the order can be named outside, the inside statement loses its own order; otherwise the
    // statement goes in whole.
    QString out = QString("SELECT * FROM (%1) AS t").arg(own.isEmpty() ? sql : unordered(sql));
    if (!condition.isEmpty()) out += " WHERE " + condition;
    QStringList order;
    if (!first.isEmpty()) order << first;
    if (!own.isEmpty()) order << own;
    if (!order.isEmpty()) out += " ORDER BY " + order.join(", ");
    return out;
}

QString ListOrder::overRows(const QString& sql, const QStringList& fields) {
    const QString written = terms(sql);
    if (written.isEmpty()) return {};
    static const QRegularExpression term(
        R"re(^(?:\w+\.)?(?:"([^"]+)"|(\w+))(\s+collate\s+\w+)?(\s+(?:asc|desc))?$)re",
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& part : topLevelParts(written)) {
        const auto m = term.match(part);
        // A single term that is an expression, such as lower(name), makes the whole order unusable
        // over the rows, and the empty result tells the caller to keep it inside.
        if (!m.hasMatch()) return {};
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (!fields.isEmpty() && !fields.contains(name, Qt::CaseInsensitive)) return {};
        // Example: "l.xsrq collate nocase desc" becomes "\"xsrq\" collate nocase desc", since the
        // captured collation and direction keep their leading blanks.
        out << QString("\"%1\"%2%3").arg(name, m.captured(3), m.captured(4));
    }
    return out.join(", ");
}
