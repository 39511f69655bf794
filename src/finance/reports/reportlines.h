#pragma once
// The statements of the sales and purchase reports, without widgets: grouped
// sums for the statistics and their top-10 charts, and the line lists of the
// sales analysis, the purchase detail and the purchase report. Returns to
// suppliers count as negated purchase lines. Every value is bound.

#include "core/data/groupedsums.h"
#include "core/data/listshape.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ReportLines {

struct Statement {
    QString sql;
    QVariantList params;
    ListShape shape; // what the statement is, for the grid that reads it
};

// A narrowing of the lines ("spbianhao in (...)", "khbianhao = ?"), applied to
// every half of a union; empty for none.
struct Condition {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};
Condition goodsInCategories(const QStringList& categoryKeys);
Condition goodsWithAttribute(const QString& spColumn, const QString& value);
Condition counterpart(const QString& code);
Condition staff(const QString& code);

// ---- statistics ----

// One way of grouping the lines of the statistics windows.
struct Grouping {
    QString item;       // "按客户"
    QString column;     // group column, also the key field of the rows
    QString caption;    // caption of the first grid column
    QString chartTitle; // "客户名称前10名排行"
    QString names;      // table holding the names of the codes; empty for dates
    QString designItem; // "按客户（设计）"
};
const QList<Grouping>& salesGroupings();    // 按客户, 按仓库, 按商品, 按业务员, 按日期
const QList<Grouping>& purchaseGroupings(); // 按供货商, 按仓库, 按商品, 按业务员, 按日期

enum class Measure { Amount, Quantity, Profit };
QString measureField(Measure m); // "金额", "数量", "毛利"

// Rows: the group column, `mingcheng` (the name, or the date itself), for
// goods their `xinghao` and `yanse` (variants of one name told apart), 数量,
// 金额 and, for sales, 毛利 (a line without cost counts cost 0); ordered by the group
// column. Lines without a code form one group with an empty name.
// With `lessReturns` every line counts, returns negative; else only sales
// lines (kind 销售), or only purchase lines.
GroupedQuery salesGroups(const Grouping& g, bool lessReturns, const QDate& from, const QDate& to);
GroupedQuery purchaseGroups(const Grouping& g, bool lessReturns, const QDate& from, const QDate& to);

// ---- line lists ----

// "选择类型": 销售 / 进货, 退货, 实际销售 / 实际进货.
enum class Kind { Plain, Returns, Net };

// Sales lines with `mltj` (empty without a cost), `khjf` (|tcds| × quantity)
// and the names czywymc, czspmc, czspguige, czspxh, czspyanse, spdanwei,
// czkhmc, czckmc, by date, document and line. `withOldReturns` adds the negated lines of the old customer
// returns (`thc`) to 退货 and 实际销售.
Statement salesLines(Kind kind, bool withOldReturns, const Condition& c, const QDate& from, const QDate& to);
// Purchase lines, returns to suppliers negated, with the same names (the
// supplier as czkhmc), by date, document and line.
Statement purchaseLines(Kind kind, const Condition& c, const QDate& from, const QDate& to);
// The purchase report: purchase and negated return lines with ckmingcheng,
// spmingcheng, spguige, spxinghao, spyanse, spdanwei, khmingcheng, ywymingcheng,
// by date, document and line: a merge of the two, each read in that order.
Statement purchaseReport(const QDate& from, const QDate& to);

} // namespace ReportLines
