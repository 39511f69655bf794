#include "finance/reports/reportlines.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/db.h"

#include <utility>

namespace ReportLines {

Condition goodsInCategories(const QStringList& categoryKeys) {
    if (categoryKeys.isEmpty()) return {};
    return {QString("spbianhao in (select bianhao from sp where spfl in (%1))")
                .arg(InPlaceholders(int(categoryKeys.size()))),
            QVariantList(categoryKeys.begin(), categoryKeys.end())};
}

Condition goodsWithAttribute(const QString& spColumn, const QString& value) {
    // The column comes from the window's fixed list of goods attributes.
    return {QString("spbianhao in (select bianhao from sp where %1 = ?)").arg(spColumn), {value}};
}

Condition counterpart(const QString& code) {
    return {"khbianhao = ?", {code}};
}

Condition staff(const QString& code) {
    return {"ywybianhao = ?", {code}};
}

namespace {
QString dayText(const QDate& d) {
    return Clock::dateText(d);
}

// The condition after a date test.
QString also(const Condition& c) {
    return c.isEmpty() ? QString() : " and (" + c.sql + ")";
}

// A statement's text and values, added up half by half.
struct Builder {
    QString sql;
    QVariantList params;
    void add(const QString& text, const QVariantList& values = {}) {
        sql += text;
        params += values;
    }
};

// A table of names joined to the lines by code (once per code, see CodeNames).
struct Names {
    QString table;
    QString key;                                // the lines' column holding the code
    QList<std::pair<QString, QString>> columns; // column of the table, name in the result
};

// The lines with their names.
QString namesOf(const QString& lines, const QList<Names>& names) {
    QString select = "select l.*";
    for (const Names& n : names)
        for (const auto& [column, as] : n.columns)
            select += ", " + CodeNames::name(n.table, column, "l." + n.key) + " as " + as;
    return select + " from (" + lines + ") l";
}

// The lines with their names, by date, document and line (`dateColumn`,
// liushuihao and id of the lines).
QString withNames(const QString& lines, const QList<Names>& names, const QString& dateColumn) {
    return namesOf(lines, names) + " order by l." + dateColumn + ", l.liushuihao, l.id";
}

Names goodsNames(const QString& name, const QString& guige, const QString& xinghao, const QString& yanse,
                 const QString& danwei) {
    return {
        "sp",
        "spbianhao",
        {{"mingcheng", name}, {"guige", guige}, {"xinghao", xinghao}, {"yanse", yanse}, {"danwei", danwei}}};
}

// The names of the sales analysis and the purchase detail.
QList<Names> detailNames(const QString& counterpartTable) {
    return {{"yewuyuan", "ywybianhao", {{"mingcheng", "czywymc"}}},
            goodsNames("czspmc", "czspguige", "czspxh", "czspyanse", "spdanwei"),
            {counterpartTable, "khbianhao", {{"mingcheng", "czkhmc"}}},
            {"ck", "ckbianhao", {{"mingcheng", "czckmc"}}}};
}

// ---- grouped sums ----

const QString Sales = "销售";

// The groups' rows over the sums `%1` of the key gk, 数量, 金额 and, for
// sales, 成本: names, figures and 毛利 (a line without cost counting cost 0),
// ordered by the key. A line's 成本 is its amount less its 毛利 as the lines
// show it, so that a group's 毛利 is the sum of its lines' as shown.
QString groupRows(const Grouping& g, bool profit) {
    // The names of the groups shown, each found by its code's index.
    QString names = g.names.isEmpty() ? "g.gk" : CodeNames::name(g.names, "mingcheng", "g.gk");
    names += " as mingcheng";
    if (g.names == "sp")
        for (const char* column : {"xinghao", "yanse"})
            names += QString(", %1 as %2").arg(CodeNames::name("sp", column, "g.gk"), column);
    return QString("select g.gk as %1, %2, g.数量, g.金额%3 from %4 g order by %1")
        .arg(g.column, names, profit ? ", g.金额 - coalesce(g.成本, 0) as 毛利" : "", "%1");
}

GroupedQuery grouped(const Grouping& g, bool profit, const QDate& from, const QDate& to,
                     const QList<GroupedQuery::Part>& parts) {
    GroupedQuery q;
    q.rows = groupRows(g, profit);
    q.figures = profit ? QStringList{"数量", "金额", "成本"} : QStringList{"数量", "金额"};
    q.parts = parts;
    q.from = dayText(from);
    q.to = dayText(to);
    return q;
}
} // namespace

const QList<Grouping>& salesGroupings() {
    static const QList<Grouping> g{
        {"按客户", "khbianhao", "会员姓名", "客户名称前10名排行", "khinfo", "按客户（设计）"},
        {"按仓库", "ckbianhao", "仓库", "仓库前10名排行", "ck", "按仓库（设计）"},
        {"按商品", "spbianhao", "商品名称", "商品名称前10名排行", "sp", "按商品（设计）"},
        {"按业务员", "ywybianhao", "业务员", "业务员前10名排行", "yewuyuan", "按业务员（设计）"},
        {"按日期", "xsrq", "日期", "日期前10名排行", "", "按日期（设计）"},
    };
    return g;
}

const QList<Grouping>& purchaseGroupings() {
    static const QList<Grouping> g{
        {"按供货商", "khbianhao", "供货商", "供货商前10名排行", "gy", {}},
        {"按仓库", "ckbianhao", "仓库", "仓库前10名排行", "ck", {}},
        {"按商品", "spbianhao", "商品名称", "商品名称前10名排行", "sp", {}},
        {"按业务员", "ywybianhao", "业务员", "业务员前10名排行", "yewuyuan", {}},
        {"按日期", "rq", "日期", "日期前10名排行", "", {}},
    };
    return g;
}

QString measureField(Measure m) {
    switch (m) {
    case Measure::Quantity:
        return "数量";
    case Measure::Profit:
        return "毛利";
    case Measure::Amount:
        break;
    }
    return "金额";
}

GroupedQuery salesGroups(const Grouping& g, bool lessReturns, const QDate& from, const QDate& to) {
    GroupedQuery::Part lines{
        "yewuc",
        "xsrq",
        QString("select coalesce(%1, '') as gk, shuliang as 数量, xjjine as 金额, xjjine - "
                "shown_units(xjjine - avgprice * shuliang, 4) / 10000.0 as 成本 from yewuc where %2")
            .arg(g.column, "%1"),
        {}};
    if (!lessReturns) {
        lines.lines += " and sfpf = ?";
        lines.params << Sales;
    }
    return grouped(g, true, from, to, {lines});
}

GroupedQuery purchaseGroups(const Grouping& g, bool lessReturns, const QDate& from, const QDate& to) {
    // The purchase lines keep their date as jhrq, the returns as rq.
    QList<GroupedQuery::Part> parts{
        {"jhc",
         "jhrq",
         QString("select coalesce(%1, '') as gk, shuliang as 数量, xjjine as 金额 from jhc where %2")
             .arg(g.column == "rq" ? "jhrq" : g.column, "%1"),
         {}}};
    if (lessReturns)
        parts << GroupedQuery::Part{
            "gsthc",
            "rq",
            QString(
                "select coalesce(%1, '') as gk, 0 - shuliang as 数量, 0 - xjjine as 金额 from gsthc where %2")
                .arg(g.column, "%1"),
            {}};
    return grouped(g, false, from, to, parts);
}

// ---- line lists ----

Statement salesLines(Kind kind, bool withOldReturns, const Condition& c, const QDate& from, const QDate& to) {
    const QVariantList range{dayText(from), dayText(to)};
    Builder b;
    b.add(
        "select sfpf, tcds, liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, ywybianhao, "
        "khbianhao, avgprice, xsrq, (xjjine - avgprice * shuliang) as mltj, zdyms, "
        "coalesce(abs(tcds), 0) * shuliang as khjf, id from yewuc where xsrq between ? and ?",
        range);
    // The sales document stores returns as lines of kind 退货 with negative
    // quantities (and negative tcds), gifts as lines of their own kind.
    if (kind == Kind::Plain) b.add(" and sfpf = ?", {Sales});
    if (kind == Kind::Returns) b.add(" and sfpf = ?", {QString("退货")});
    b.add(also(c), c.params);
    if (withOldReturns && kind != Kind::Plain) {
        b.add(
            " union all select '退货' as sfpf, tcds, liushuihao, spbianhao, ckbianhao, danjia, "
            "0 - shuliang as shuliang, zhekou, 0 - xjjine as xjjine, ywybianhao, khbianhao, avgprice, xsrq, "
            "0 - (xjjine - avgprice * shuliang) as mltj, zdyms, 0 - coalesce(abs(tcds), 0) * shuliang as "
            "khjf, id "
            "from thc where xsrq between ? and ?",
            range);
        b.add(also(c), c.params);
    }
    Statement s{withNames(b.sql, detailNames("khinfo"), "xsrq"), b.params, {}};
    if (withOldReturns && kind != Kind::Plain) s.shape.kind = ListShape::Kind::Union;
    return s;
}

namespace {
// Purchase lines and, negated, the lines of returns to suppliers. Every line
// counts: two equal lines of one document are two lines.
Builder purchaseSource(Kind kind, const Condition& c, const QDate& from, const QDate& to) {
    const QVariantList range{dayText(from), dayText(to)};
    Builder b;
    if (kind != Kind::Returns) {
        b.add("select liushuihao, spbianhao, ckbianhao, jinjia, shuliang, zhekou, xjjine, ywybianhao, "
              "khbianhao, jhrq, id from jhc where jhrq between ? and ?",
              range);
        b.add(also(c), c.params);
    }
    if (kind == Kind::Net) b.add(" union all ");
    if (kind != Kind::Plain) {
        b.add(
            "select liushuihao, spbianhao, ckbianhao, danjia as jinjia, 0 - shuliang as shuliang, zhekou, "
            "0 - xjjine as xjjine, ywybianhao, khbianhao, rq as jhrq, id from gsthc where rq between ? and ?",
            range);
        b.add(also(c), c.params);
    }
    return b;
}
} // namespace

Statement purchaseLines(Kind kind, const Condition& c, const QDate& from, const QDate& to) {
    const Builder b = purchaseSource(kind, c, from, to);
    Statement s{withNames(b.sql, detailNames("gy"), "jhrq"), b.params, {}};
    if (kind == Kind::Net) s.shape.kind = ListShape::Kind::Union;
    return s;
}

Statement purchaseReport(const QDate& from, const QDate& to) {
    const QList<Names> names{{"ck", "ckbianhao", {{"mingcheng", "ckmingcheng"}}},
                             goodsNames("spmingcheng", "spguige", "spxinghao", "spyanse", "spdanwei"),
                             {"gy", "khbianhao", {{"mingcheng", "khmingcheng"}}},
                             {"yewuyuan", "ywybianhao", {{"mingcheng", "ywymingcheng"}}}};
    // Whole (an export, a sort), the union; shown, its halves merged, each
    // read in that order on its index of date and document.
    const Builder b = purchaseSource(Kind::Net, {}, from, to);
    Statement s{withNames(b.sql, names, "jhrq"), b.params, {}};
    s.shape.kind = ListShape::Kind::Merge;
    s.shape.keys = {"jhrq", "liushuihao", "id"};
    for (const Kind half : {Kind::Plain, Kind::Returns}) {
        const Builder h = purchaseSource(half, {}, from, to);
        s.shape.halves << ListShape::Half{namesOf(h.sql, names), h.params};
    }
    return s;
}

} // namespace ReportLines
