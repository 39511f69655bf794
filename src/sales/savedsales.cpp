/*
 * Builds the SQL for the sales list and for one document's head and lines, and deletes a saved
 * sale by undoing its save. The head and line builders take a Tables pair, so the same statements
 * read sales or the older customer returns. Each of these two statements binds one serial.
 * remove() runs in one transaction: it checks the delete again, reverses the member balances,
 * returns stock, then deletes the head, lines, fund movement and points journal rows.
 */
#include "sales/savedsales.h"

#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/rules/fundmovement.h"
#include "core/rules/memberaccount.h"
#include "core/rules/stockchange.h"

#include <QSqlQuery>

const SavedSales::Tables SavedSales::Sales{"yewuzhu", "yewuc"};
const SavedSales::Tables SavedSales::CustomerReturns{"th", "thc"};

namespace {
// A name looked up by code, as a column of the statement.
QString nameOf(const QString& table, const QString& column, const QString& code, const QString& as) {
    // The lookup expression from CodeNames gets the alias, so the caller's field lists can name
    // the column.
    return CodeNames::name(table, column, code) + " as " + as;
}
} // namespace

QString SavedSales::listSql(const QString& where) {
    // The filter applies inside the subquery and the names are added outside it. Rows sort by riqi
    // and then id, so heads of the same date keep their insert order.
    return "select yewuzhu.*, " + nameOf("khinfo", "mingcheng", "yewuzhu.khbianhao", "czkh") + ", " +
           nameOf("ck", "mingcheng", "yewuzhu.ckbianhao", "czck") + ", " +
           nameOf("yewuyuan", "mingcheng", "yewuzhu.jbywybianhao", "czywy") + " from (select * from yewuzhu" +
           where + ") yewuzhu order by yewuzhu.riqi, yewuzhu.id";
}

QString SavedSales::headSql(const Tables& t) {
    const QString member = t.head + ".khbianhao";
    QStringList fields{t.head + ".*", nameOf("ck", "mingcheng", t.head + ".ckbianhao", "czckmc"),
                       nameOf("yewuyuan", "mingcheng", t.head + ".jbywybianhao", "czywymc")};
    const QList<QPair<QString, QString>> memberFields = {{"mingcheng", "czkhmc"}, {"dianhua", "czkhdh"},
                                                         {"dizhi", "czkhdz"},     {"zbianhao", "czkhzbh"},
                                                         {"yucunje", "czkhys"},   {"qiankuanje", "czkhyf"}};
    for (const auto& [column, as] : memberFields)
        fields << nameOf("khinfo", column, member, as);
    // %2 is the head table both in FROM and in the serial filter.
    return QString("select %1 from %2 where %2.liushuihao = ?").arg(fields.join(", "), t.head);
}

QString SavedSales::linesSql(const Tables& t) {
    // The left join keeps lines whose goods are gone. coalesce turns missing points or quantities
    // into 0, and 2 points per piece on a -3 line give -6.
    return QString("select %1.*, sp.mingcheng as spmingcheng, sp.guige as spguige, sp.xinghao as spxinghao, "
                   "sp.yanse as spyanse, sp.tiaoxingma as sptiaoma, sp.zbianhao as zbianhao, sp.danwei as "
                   "spdanwei, sp.sfjkc as sfjkc, sp.jifen as spjifen, coalesce(sp.jifen, 0) * "
                   "coalesce(%1.shuliang, 0) as xjjf from %1 left join sp on sp.bianhao = %1.spbianhao where "
                   "%1.liushuihao = ? order by %1.id")
        .arg(t.lines);
}

std::optional<SavedSales::Head> SavedSales::head(const QString& serial) {
    // Reads only the sales head table; an unknown serial yields no Head.
    QSqlQuery q = dm->OpenSQL("select sfpf, sfshangchuan from yewuzhu where liushuihao = ?", {serial});
    if (!q.next()) return std::nullopt;
    return Head{q.value(0).toString(), q.value(1).toString()};
}

QString SavedSales::deleteRefusal(const Head& head) {
    // Only the repayment note decides; the kind is not consulted.
    if (!head.repaymentLog.isEmpty()) return "此单据有还款记录，不能删除";
    return {};
}

bool SavedSales::remove(const QString& serial) {
    // Points rows of the points bill carry an empty reference; no sale owns them.
    if (serial.isEmpty()) return false;
    Transaction tx(dm->ADOConnection1(), Transaction::Immediate);
    QSqlQuery h = dm->OpenSQL(
        "select khbianhao, yfjine, zdyouhui, jifen, sfpf, sfshangchuan from yewuzhu where liushuihao = ?",
        {serial});
    // No such head returns false without committing, so nothing changes.
    if (!h.next()) return false;
    // Asked again here: another PC may have booked a repayment since the window asked.
    const QString refusal = deleteRefusal({h.value(4).toString(), h.value(5).toString()});
    if (!refusal.isEmpty()) throw RecordEdit::Refused(refusal);
    // Old rows may hold Null amounts and points; they reverse as 0.
    const QString member = h.value(0).toString();
    const Currency due = Currency::fromDb(h.value(1));
    const Currency storedValue = Currency::fromDb(h.value(2));
    const Quantity points = Quantity::fromDb(h.value(3));
    // Finishes the read before the writes on the same connection.
    h.finish();
    // The mirror of the save's deltas: the card part goes back, spent falls by the due amount and
    // both point balances lose the points; the level is left as it is.
    MemberAccount::change(member,
                          {.balance = storedValue, .spent = -due, .points = -points, .redeemable = -points});

    QList<QPair<QString, QString>> goods;
    QList<double> quantities;
    QSqlQuery l = dm->OpenSQL(
        "select spbianhao, ckbianhao, shuliang from yewuc where liushuihao = ? order by id", {serial});
    while (l.next()) {
        goods.append({l.value(0).toString(), l.value(1).toString()});
        quantities.append(l.value(2).toDouble());
    }
    l.finish();
    // A sale took its quantities out (a return bill's negative ones in), so they go back.
    for (int i = 0; i < goods.size(); ++i)
        if (quantities[i] != 0) StockChange::apply(goods[i].first, goods[i].second, quantities[i]);

    dm->ExecSQL("delete from yewuzhu where liushuihao = ?", {serial});
    dm->ExecSQL("delete from yewuc where liushuihao = ?", {serial});
    FundMovement::removeForDocument(FundMovement::Source::Sales, serial);
    // Journal rows are found by the serial, which the save wrote into djh.
    dm->ExecSQL("delete from jfmx where djh = ?", {serial});
    tx.commit();
    return true;
}
