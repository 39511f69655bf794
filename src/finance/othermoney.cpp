/*
 * Describes the two sides of other money, income and expense, as fixed Side records, and saves,
 * removes and lists their entries. Each Side names its table, item column, fund movement kind and
 * writer, forms, titles and reports. save checks the staff and amount, then writes the entry row
 * and its fund movement in one transaction, linked by the new id. remove deletes a row through
 * RecordEdit and drops its movement in the callback.
 */
#include "finance/othermoney.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/rules/fundmovement.h"

// Function-local statics are built once, so every caller gets the same Side.
const OtherMoney::Side& OtherMoney::Income() {
    static const Side side{"gsqtsr",
                           "srxm",
                           FundMovement::Kind::OtherIncome,
                           &FundMovement::otherIncome,
                           "gsqtsr_frm",
                           "公司其它收入",
                           "公司收入",
                           "收入项目：",
                           "gsqtsrlb_frm",
                           "公司收入列表",
                           "收入项目",
                           "report/公司其他收入",
                           "report/公司其他收入列表"};
    return side;
}

const OtherMoney::Side& OtherMoney::Expense() {
    static const Side side{"gsqtzc",
                           "zcxm",
                           FundMovement::Kind::OtherExpense,
                           &FundMovement::otherExpense,
                           "gsqtzc_frm",
                           "公司支出",
                           "公司支出",
                           "支出项目：",
                           "gsqtzclb_frm",
                           "公司其它支出列表",
                           "支出项目",
                           "report/公司其他支出",
                           "report/公司其他支出列表"};
    return side;
}

OtherMoney::Result OtherMoney::save(const Side& side, const Entry& e) {
    // A staff code made only of spaces counts as missing.
    if (e.staff.code.trimmed().isEmpty()) return {QStringLiteral("业务员数据必须添加"), 0};
    // A pasted text gets past the key rule; booking it as 0 would be a silent wrong entry.
    bool ok = false;
    const Currency amount = Currency::parse(e.amountText, &ok);
    // A failed parse, or an amount less than a default Currency, is refused; an amount equal to it
    // is accepted.
    if (!ok || amount < Currency()) return {QStringLiteral("请输入正确的金额"), 0};
    try {
        Transaction tx(dm->ADOConnection1());
        // The staff check runs inside the transaction, before anything is written.
        const QString gone = References::firstGone({{References::Kind::Staff, e.staff}});
        if (!gone.isEmpty()) return {gone, 0};
        // For income the statement reads "insert into gsqtsr (srxm, gsmc, ...)". The account is
        // always FundMovement::CashFlow.
        QSqlQuery q = dm->OpenSQL(QString("insert into %1 (%2, gsmc, jine, bz, ywybh, gscc, rq) values "
                                          "(?, ?, ?, ?, ?, ?, ?)")
                                      .arg(side.table, side.itemColumn),
                                  {Db::text(e.item), Db::text(e.company), amount.toDb(), Db::text(e.note),
                                   Db::text(e.staff.code), FundMovement::CashFlow, Clock::dateText(e.date)});
        const qint64 id = Db::lastInsertId(q).toLongLong();
        // The movement carries the new row's id and is written before commit, so the row and the
        // movement share one transaction.
        side.writeMovement(amount, e.staff.code, e.item, id, e.date);
        tx.commit();
        return {{}, id};
    } catch (const DbError&) {
        return {QStringLiteral("添加失败"), 0};
    }
}

QString OtherMoney::remove(const Side& side, qint64 id) {
    try {
        RecordEdit::remove({side.table,
                            {},
                            [&](const QString&) { FundMovement::removeForJournal(side.kind, id); },
                            "id",
                            "id"},
                           id);
    } catch (const RecordEdit::Gone&) {
        // Gone goes up to the caller, while other database errors come back as their reason; an
        // empty string means the row was removed.
        throw;
    } catch (const DbError& e) {
        return e.reason();
    }
    return {};
}

QString OtherMoney::listSql(const Side& side) {
    // %1 is the item column and %2 the table, so the expense side reads "t.zcxm" from "gsqtzc t".
    // The two placeholders take the start and end dates.
    return QString("select t.id, t.%1, t.jine, " + CodeNames::name("yewuyuan", "mingcheng", "t.ywybh") +
                   " as ywymc, t.bz, t.gsmc, t.rq, t.ywybh, t.gscc from %2 t where t.rq between ? and ? "
                   "order by t.rq, t.id")
        .arg(side.itemColumn, side.table);
}
