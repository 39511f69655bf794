/*
 * Reads and updates a member's account row in `khinfo`. change() reads the row with read(),
 * computes the new values with changed(), and writes all six columns back in one update. Money is
 * added at the shown fen through shown(), and points are added as Quantity.
 */
#include "core/rules/memberaccount.h"

#include "core/data/dm.h"

std::optional<MemberAccount::Account> MemberAccount::read(const QString& member) {
    QSqlQuery q = dm->OpenSQL(
        "select yucunje, jiesuanje, qiankuanje, kaihuhang, jifen, xuqiu from khinfo where bianhao = ?",
        {member});
    if (!q.next()) return std::nullopt;
    // The uses left and used are plain doubles, added without rounding.
    return Account{Currency::fromDb(q.value(0)), Currency::fromDb(q.value(1)), q.value(2).toDouble(),
                   q.value(3).toDouble(),        Quantity::fromDb(q.value(4)), Quantity::fromDb(q.value(5))};
}

Currency MemberAccount::shown(Currency balance) {
    return balance.rounded(2);
}

MemberAccount::Account MemberAccount::changed(const Account& a, const Change& c) {
    // A sum money cannot hold is refused here, never written capped.
    return {(shown(a.balance) + shown(c.balance)).checked("卡内余额"),
            (shown(a.spent) + shown(c.spent)).checked("累计消费金额"),
            a.uses + c.uses,
            a.used + c.used,
            (a.points + c.points).checked("累计积分"),
            (a.redeemable + c.redeemable).checked("剩余积分")};
}

std::optional<MemberAccount::Account> MemberAccount::change(const QString& member, const Change& c) {
    const std::optional<Account> before = read(member);
    // An unknown member returns nothing, and no update runs.
    if (!before) return std::nullopt;
    const Account after = changed(*before, c);
    // All six columns are written, including the ones the change left unchanged.
    dm->ExecSQL("update khinfo set yucunje = ?, jiesuanje = ?, qiankuanje = ?, kaihuhang = ?, jifen = ?, "
                "xuqiu = ? where bianhao = ?",
                {after.balance.toDb(), after.spent.toDb(), after.uses, after.used, after.points.toDb(),
                 after.redeemable.toDb(), member});
    return after;
}
