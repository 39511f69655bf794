/*
 * Checks and books a points bill for a member and looks up the gift goods. save refuses bad input
 * before it opens a transaction. It then reads the member, the staff member and the gift again,
 * and only after every refusal has been checked does it write the journal row, the member's
 * redeemable points, the gift's stock and, for a gift made from goods, a zero-price sales line.
 */
#include "members/points.h"

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/memberaccount.h"
#include "core/rules/references.h"
#include "masterdata/warehouses.h"
#include "members/member.h"

namespace {
const char* const Add = "增加";
const char* const Subtract = "减少";
const char* const Redemption = "积分兑换";
} // namespace

std::optional<Quantity> Points::parsePoints(const QString& text) {
    // Blank text counts as 0 points. Text that fails the signed MeasureRule gives nothing. A minus
    // is accepted here so that save can refuse it by name.
    if (text.trimmed().isEmpty()) return Quantity();
    const std::optional<Currency> v = typedValue(text, MeasureRule.signedToo());
    if (!v) return std::nullopt;
    return Quantity::fromRaw(v->raw());
}

QString Points::giftPickRefusal(Quantity giftStock) {
    return giftStock > Quantity() ? QString() : "可兑换积分商品数量不足，请添加兑换商品数量";
}

std::optional<Points::Gift> Points::findGift(int id) {
    QSqlQuery g = dm->OpenSQL("select mingcheng, shuliang, jifen from jfsp where id = ?", {id});
    if (!g.next()) return std::nullopt;
    return Gift{id, g.value(0).toString(), Quantity::fromDb(g.value(1)), Quantity::fromDb(g.value(2))};
}

QString Points::save(const Bill& b) {
    if (b.member.isEmpty()) return "请选择客户";
    if (b.staff.isEmpty()) return "请选择经办人";
    if (b.gift != 0 && !b.subtract) return "兑换赠品只能减少积分";
    // A gift costs its own points, whatever the edit says.
    const std::optional<Quantity> typed = b.gift != 0 ? Quantity() : parsePoints(b.pointsText);
    if (!typed) return typedRefusal("积分");
    Quantity points = *typed;
    if (points < Quantity()) return "积分不能为负数";

    // Every check and write below runs in this one transaction, and each return before the commit
    // comes before the first write, so a refusal changes nothing.
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    // The member and the staff member as they stand now: either may have been
    // deleted since the window chose them.
    if (const QString gone = References::firstGone({{References::Kind::Member, {b.member, b.memberName}},
                                                    {References::Kind::Staff, {b.staff, b.staffName}}});
        !gone.isEmpty())
        return gone;
    const QSqlRecord m = Members::find(b.member);
    QString giftName, giftGoods;
    if (b.gift != 0) {
        QSqlQuery g =
            dm->OpenSQL("select mingcheng, shuliang, spbianhao, jifen from jfsp where id = ?", {b.gift});
        if (!g.next()) return "赠品已不存在";
        const QString refusal = giftPickRefusal(Quantity::fromDb(g.value(1)));
        if (!refusal.isEmpty()) return refusal;
        giftName = g.value(0).toString();
        giftGoods = g.value(2).toString();
        points = Quantity::fromDb(g.value(3));
        // The gift's stored points replace the typed ones, and they must fit a Quantity and not be
        // negative.
        if (!points.fits() || points < Quantity()) return "赠品积分不正确";
    }
    // Only subtraction is bounded, by the redeemable points in xuqiu. For example, with 100 left,
    // taking 100 passes and taking 100.5 is refused.
    if (b.subtract && points > Quantity::fromDb(m.value("xuqiu")))
        return "客户积分不足，不能进行减去积分操作";
    const Quantity change = b.subtract ? -points : points;
    const QString day = Clock::dateText(b.day);
    // The journal row holds the signed change, 增加 or 减少 in zj, the gift's name in jfsp, an empty
    // djh, and the member's zbianhao and shuihao.
    dm->ExecSQL(
        "insert into jfmx (khbianhao, ywybianhao, rq, jf, shiyou, bz, zj, djh, jfsp, cardno, cardkind) "
        "values (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)",
        {b.member, b.staff, day, change.toDb(), Db::text(b.reason), Db::text(b.note),
         QString(b.subtract ? Subtract : Add), Db::text(giftName), Db::text(m.value("zbianhao").toString()),
         Db::text(m.value("shuihao").toString())});
    MemberAccount::change(b.member, {.redeemable = change});
    if (b.gift != 0) {
        // Each bill takes one gift off the stock, which was checked above to be greater than 0.
        dm->ExecSQL("update jfsp set shuliang = shuliang - 1 where id = ?", {b.gift});
        if (!giftGoods.isEmpty()) {
            const QString warehouse = Warehouses::giftWarehouse();
            // The redemption is a sales line without a head; it leaves the stock alone.
            const QVariant avg = dm->Scalar("select avgPrice from sp where bianhao = ?", {giftGoods});
            // The line has price and amount 0 and quantity 1, carries the goods' avgPrice as a
            // currency that may be null, and is marked 积分兑换 from the gift warehouse.
            dm->ExecSQL(
                "insert into yewuc (liushuihao, spbianhao, ckbianhao, danjia, shuliang, zhekou, xjjine, "
                "ywybianhao, khbianhao, avgprice, sfpf, xh, xsrq, ch1, zdyms, tcds) "
                "values (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?, '', ?, '', '', 0)",
                {dm->NewSerialNo("liushuihao", "yewuc", "ZS"), giftGoods, warehouse, Currency().toDb(),
                 Currency().toDb(), b.staff, b.member, Currency::toDbOrNull(Currency::fromDbOrNull(avg)),
                 Redemption, day});
        }
    }
    t.commit();
    return {};
}

int Points::removeEmptyGifts() {
    // Only stock of exactly 0 is removed; gifts with any other stock stay.
    return dm->ExecSQL("delete from jfsp where shuliang = 0");
}
