/*
 * Checks and saves the card settings: member levels in `djjf`, discounts in `spdz` and count-card
 * packages in `numcountrule`, plus keyed settings in the ini sections `sp_zk_frm`, `xtbl` and
 * `ywytc`. Each table save runs through changingRow, so its checks and its write share one
 * transaction. Each field is checked only when the user changed it, or when the row is new, so
 * values changed at another PC that the user left alone do not cause a refusal. The values
 * functions build a row as the page writes it and keep unreadable text as typed, so it still
 * compares with what was shown. lineFactor combines the member and category discounts of a sale
 * line according to the stored options.
 */
#include "members/cardrules.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/rules/references.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {
// A bound as typed: a number (-1 for no upper bound), else nothing.
std::optional<double> bound(const QString& text) {
    // Signed numbers are accepted so that -1, meaning no upper bound, passes. Other negative
    // values are refused later by the level save.
    const std::optional<Currency> v = typedValue(text, MeasureRule.signedToo());
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

QString floatText15(double v) {
    // 15 significant digits keep a double's value without the noise digits of full precision.
    return QString::number(v, 'g', 15);
}

// A typed number as the row stores it; text that is none stays as typed, so
// that it still compares with what was shown.
QVariant typedOr(const std::optional<double>& number, const QString& text) {
    return number ? QVariant(*number) : QVariant(text);
}

// The change of a row of a rules table (id 0: a new one) in one write
// transaction: `change` gets the row being updated (none when adding) and
// answers with its refusal. A refusal, or the row deleted at another PC
// meanwhile, leaves nothing written.
QString changingRow(const char* table, int id, const RecordEdit::Shown& read,
                    const std::function<QString(RecordEdit::Update* row)>& change) {
    try {
        Transaction t(dm->ADOConnection1(), Transaction::Immediate);
        std::optional<RecordEdit::Update> row;
        // For an existing row the Update is made from the values shown to the user, and a row
        // deleted in the meantime ends up at the Gone handler below.
        if (id != 0) row.emplace(table, "id", id, read);
        // The checks and the write in `change` run inside this one transaction, so a duplicate
        // check and the insert or update that follows it see the same data.
        const QString refusal = change(row ? &*row : nullptr);
        if (refusal.isEmpty()) t.commit();
        return refusal;
    } catch (const RecordEdit::Gone& gone) {
        return gone.message();
    } catch (const RecordEdit::Refused& refused) {
        return refused.message();
    }
}

// Whether the user changed the field `i` of `v`; every field of a new row is his.
bool changes(const RecordEdit::Update* row, const RecordEdit::Values& v, int i) {
    // Each entry of `v` is a key paired with its value, and the Update compares that value with
    // what was shown.
    return !row || row->changes(v[i].first, v[i].second);
}

// The first level whose range the new range (lower, upper) runs into, with the
// message naming it; empty when there is none. The row `id` is left out.
QString overlap(double lower, double upper, int id) {
    // The row being changed is excluded by id, and a new row passes 0. Within each row, the checks
    // below return at the first conflict they find.
    QSqlQuery rows = dm->OpenSQL("select hydj, jfxx, jfsx from djjf where id <> ? order by id", {id});
    while (rows.next()) {
        const QString name = rows.value(0).toString();
        const double rl = rows.value(1).toDouble(), ru = rows.value(2).toDouble();
        const QString inLower = "积分下线在" + name + "的区间里";
        // An existing open-ended level (upper -1) refuses a second open top, and any new upper
        // bound at or above its lower bound. For example, against 500..∞ a new range 100..400
        // passes but 100..500 is refused.
        if (ru == -1) {
            if (upper == -1) return "您已经有最大上线了，不能在增加最大上线";
            if (upper >= rl) return inLower;
        } else if (upper == -1) {
            if (lower < ru) return inLower;
        } else {
            // Bounds are half-open at the top: against an existing 0..100, a new 100..200 passes,
            // 50..200 is refused for its lower bound, and -10..100 for its upper bound.
            if (rl <= lower && lower < ru) return inLower;
            if (rl <= upper && upper <= ru) return "积分上线在" + name + "的区间里";
            // This catches a new range that covers a level completely, for example 0..300 over an
            // existing 100..200.
            if (lower <= rl && upper >= ru) return "新增区间包含了" + name;
        }
    }
    return {};
}
} // namespace

// --- member levels -----------------------------------------------------------

RecordEdit::Values Levels::values(const Input& in) {
    const std::optional<double> lower = bound(in.lower), upper = bound(in.upper);
    const std::optional<double> ratio = typedNumber(in.ratio, 100);
    return {{"hydj", in.name.trimmed()},
            {"jfxx", typedOr(lower, in.lower)},
            {"jfsx", typedOr(upper, in.upper)},
            {"czfs", ratio ? QVariant(*ratio / 100) : QVariant(in.ratio)}};
}

QString Levels::save(const Input& in, int id, const RecordEdit::Shown& read) {
    return changingRow("djjf", id, read, [&](RecordEdit::Update* row) {
        const RecordEdit::Values v = values(in);
        const QString name = in.name.trimmed();
        // The duplicate name check runs only when the name changed, and excludes the row itself by
        // id.
        if (changes(row, v, 0) && dm->Exists("select 1 from djjf where hydj = ? and id <> ?", {name, id}))
            return QString("会员等级名称不能重复");
        if ((changes(row, v, 0) && name.isEmpty()) || (changes(row, v, 1) && in.lower.trimmed().isEmpty()) ||
            (changes(row, v, 2) && in.upper.trimmed().isEmpty()))
            return QString("请把选项填写完整");
        // The range is checked when it is new or changed, the ratio likewise.
        const bool range = changes(row, v, 1) || changes(row, v, 2);
        const std::optional<double> lower = bound(in.lower), upper = bound(in.upper);
        // A lower bound below 0, including -1, is refused, and so is an upper bound of -2. An
        // upper bound of -1 means no upper limit.
        if (range && (!lower || !upper || *lower < 0 || *upper == -2)) return QString("输入的上下线有误");
        // An upper bound equal to the lower one is refused too, for example 100..100.
        if (range && *upper != -1 && *upper <= *lower) return QString("上线积分不能小于下线积分");
        const std::optional<double> ratio = typedNumber(in.ratio, 100);
        if (changes(row, v, 3) && (!ratio || *ratio <= 0)) return typedRefusal("储值比例");
        if (range) {
            const QString conflict = overlap(*lower, *upper, id);
            if (!conflict.isEmpty()) return conflict;
        }
        // For a new row every field counts as changed, so the name, both bounds and the ratio have
        // all passed their checks before they are used here.
        if (!row) {
            dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values (?, ?, ?, ?)",
                        {name, *lower, *upper, *ratio / 100});
            return QString();
        }
        // The old name is read before the write so that the rename can be carried over.
        const QVariant old = row->now().value("hydj");
        // Members and discounts name their level: they follow its new name.
        if (row->write(v).contains("hydj") && old.toString() != name) {
            dm->ExecSQL("update khinfo set zhuangtai = ? where zhuangtai = ?", {name, old});
            dm->ExecSQL("update spdz set hydj = ? where hydj = ?", {name, old});
        }
        return QString();
    });
}

void Levels::remove(int id) {
    dm->ExecSQL("delete from djjf where id = ?", {id});
}

// --- discounts ---------------------------------------------------------------

RecordEdit::Values Discounts::values(const QString& type, const QString& level, const QString& rate) {
    return {{"mc", Db::text(type)}, {"hydj", Db::text(level)}, {"dzbl", typedOr(typedNumber(rate), rate)}};
}

QString Discounts::save(const QString& type, const QString& level, const QString& rate, int id,
                        const RecordEdit::Shown& read) {
    return changingRow("spdz", id, read, [&](RecordEdit::Update* row) {
        const RecordEdit::Values v = values(type, level, rate);
        // The level chosen here, read inside the save (deleted meanwhile at another PC: named).
        References::requireChanged(row, {{"hydj", {References::Kind::Level, {level}}}});
        // The type and the level are unique together: the check runs when either one changed.
        if ((changes(row, v, 0) || changes(row, v, 1)) &&
            dm->Exists("select 1 from spdz where mc = ? and hydj = ? and id <> ?",
                       {Db::text(type), Db::text(level), id}))
            return QString("打折命名和会员等级合起来是唯一的");
        const std::optional<double> factor = typedNumber(rate);
        if (changes(row, v, 2) && !factor) return typedRefusal("折扣率");
        // A new row reaches the insert with its rate checked, since every field of a new row
        // counts as changed.
        if (row)
            row->write(v);
        else
            dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values (?, ?, ?)",
                        {v[0].second, v[1].second, *factor});
        return QString();
    });
}

void Discounts::remove(int id) {
    dm->ExecSQL("delete from spdz where id = ?", {id});
}

QString Discounts::levelRange(const QString& level) {
    QSqlQuery q = dm->OpenSQL("select jfxx, jfsx from djjf where hydj = ?", {level});
    // A level that is not stored gives an empty text.
    if (!q.next()) return {};
    const double upper = q.value(1).toDouble();
    // An upper bound of -1 is shown as 无穷大.
    return "积分下线是" + floatText(q.value(0).toDouble()) + "积分上线是" +
           (upper == -1 ? QString("无穷大") : floatText(upper));
}

Discounts::Options Discounts::options() {
    const IniFile& ini = dm->RzRegIniFile1;
    // With no keys stored, the member discount is on, the category discount is off and dzfa is -1.
    return {ini.readBool("sp_zk_frm", "hyzk", true), ini.readBool("sp_zk_frm", "spzk", false),
            ini.readInteger("sp_zk_frm", "dzfa", -1)};
}

namespace {
RecordEdit::Values keys(const Discounts::Options& o) {
    return {{"hyzk", o.hyzk}, {"spzk", o.spzk}, {"dzfa", QString::number(o.dzfa)}};
}
} // namespace

QString Discounts::saveOptions(const Options& o, const Options& read) {
    return RecordEdit::writeKeys("sp_zk_frm", keys(read), keys(o));
}

QString Discounts::saveOptions(const Options& o) {
    // The options as stored now stand in as the ones read.
    return saveOptions(o, options());
}

double Discounts::combine(double factor, double category, int dzfa) {
    // Worked example with member factor 0.9 and category 0.8: -1 gives 0.8 (category only), 0
    // gives 0.72 (both), 1 gives 0.8 (the smaller), and any other value gives 0.9 (member only).
    switch (dzfa) {
    case -1:
        return category;
    case 0:
        return factor * category;
    case 1:
        return category < factor ? category : factor;
    default:
        return factor;
    }
}

double Discounts::lineFactor(const Options& o, bool cardMember, const QString& memberLevel,
                             const QString& discountType, const QString& category) {
    double f = 1;
    // The member discount needs the option on, a card member and a discount type. With no matching
    // `spdz` row the factor stays 1.
    if (o.hyzk && cardMember && !discountType.isEmpty()) {
        QSqlQuery q = dm->OpenSQL("select dzbl from spdz where mc = ? and hydj = ?",
                                  {discountType, Db::text(memberLevel)});
        if (q.next()) f *= q.value(0).toDouble();
    }
    if (o.spzk) {
        QSqlQuery q = dm->OpenSQL("select spzk from spfl where keyid = ?", {Db::text(category)});
        // A category without its discount set sells at full price.
        if (q.next()) f = combine(f, q.value(0).isNull() ? 1 : q.value(0).toDouble(), o.dzfa);
    }
    return f;
}

double Discounts::lineFactor(bool cardMember, const QString& memberLevel, const QString& discountType,
                             const QString& category) {
    return lineFactor(options(), cardMember, memberLevel, discountType, category);
}

// --- count-card packages -------------------------------------------------------

namespace {
// A package price: whole money above 0, since the count-card recharge divides
// whole amounts by it.
std::optional<Currency> packagePrice(const QString& text) {
    const std::optional<Currency> amount = Currency::tryParse(text);
    // Fractions are refused, so 99.5 is refused as a price and 100 is accepted.
    if (!amount || *amount <= Currency() || amount->raw() % Currency::Scale != 0) return std::nullopt;
    return amount;
}
} // namespace

RecordEdit::Values Packages::values(const QString& family, const QString& price, const QString& uses) {
    const std::optional<Currency> amount = packagePrice(price);
    // A price that cannot be read is kept as the text typed.
    return {{"rulemc", Db::text(family)},
            {"fjine", amount ? amount->toDb() : QVariant(price)},
            {"ocount", typedOr(typedNumber(uses, 0), uses)}};
}

QString Packages::save(const QString& family, const QString& price, const QString& uses, int id,
                       const RecordEdit::Shown& read) {
    return changingRow("numcountrule", id, read, [&](RecordEdit::Update* row) {
        const RecordEdit::Values v = values(family, price, uses);
        const std::optional<double> count = typedNumber(uses, 0);
        // Uses must be a number above 0.
        if (changes(row, v, 2) && (!count || *count <= 0)) return QString("请填写正确的消费次数");
        const std::optional<Currency> amount = packagePrice(price);
        if (changes(row, v, 1) && !amount) return QString("请填写正确的充值金额");
        // A price may appear only once per family. The stored form of the price is compared
        // whenever it could be read.
        if ((changes(row, v, 0) || changes(row, v, 1)) &&
            dm->Exists("select 1 from numcountrule where fjine = ? and rulemc = ? and id <> ?",
                       {v[1].second, Db::text(family), id}))
            return QString("当前充值金额名称已经有对应的消费次数,不能再继续添加");
        if (row)
            row->write(v);
        else
            dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values (?, ?, ?)",
                        {v[0].second, amount->toDb(), *count});
        return QString();
    });
}

void Packages::remove(int id) {
    dm->ExecSQL("delete from numcountrule where id = ?", {id});
}

// --- points rules --------------------------------------------------------------

PointsRules::Rules PointsRules::load() {
    const IniFile& ini = dm->RzRegIniFile1;
    // With no keys stored, the defaults are khjf "sp", dh "100", jfgz 2 and jfdj true.
    return {ini.readString("xtbl", "khjf", "sp"), ini.readString("xtbl", "dh", "100"),
            ini.readInteger("xtbl", "jfgz", 2), ini.readBool("xtbl", "jfdj", true)};
}

QString PointsRules::save(const Rules& r, const Rules& read) {
    auto keys = [](const Rules& rules) -> RecordEdit::Values {
        // `dh` is not among the keys here; it is written only through the check below.
        return {{"khjf", rules.khjf}, {"jfgz", QString::number(rules.jfgz)}, {"jfdj", rules.jfdj}};
    };
    RecordEdit::Values values = keys(r);
    // The money step is kept under "ze" alone, and checked when it is changed there.
    if (r.khjf == "ze" && r.dh != read.dh) {
        // A 0 there would make every sale fail; the sales save reads a whole number.
        const std::optional<double> dh = bound(r.dh);
        // The step must be a whole number from 1 up to 1e9. Negative values such as -1 also fall
        // below 1 and are refused.
        if (!dh || *dh < 1 || *dh > 1e9 || *dh != std::floor(*dh)) return typedRefusal("消费金额");
        // The step is written as whole-number text, so 100.0 is stored as "100".
        values.prepend({"dh", QString::number(qint64(*dh))});
    }
    return RecordEdit::writeKeys("xtbl", keys(read), values);
}

QString PointsRules::save(const Rules& r) {
    return save(r, load());
}

// --- commission rates ----------------------------------------------------------

Commission::Rates Commission::load() {
    const IniFile& ini = dm->RzRegIniFile1;
    // Each rate not stored falls back to the default of Rates.
    const Rates d;
    return {ini.readString("ywytc", "introduce", d.introduce), ini.readString("ywytc", "credit", d.credit),
            ini.readString("ywytc", "creditget", d.creditget)};
}

Commission::Values Commission::values() {
    const Rates typed = load();
    const Values d;
    // Text that is not a number falls back to the default of Values, so a bad stored rate never
    // reaches the calculations as 0.
    auto number = [](const QString& text, double def) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? v : def;
    };
    return {number(typed.introduce, d.introduce), number(typed.credit, d.credit),
            number(typed.creditget, d.creditget)};
}

QString Commission::save(const Rates& r, const Rates& read) {
    const RecordEdit::Values shown{
        {"introduce", read.introduce}, {"credit", read.credit}, {"creditget", read.creditget}};
    const RecordEdit::Values typed{
        {"introduce", r.introduce}, {"credit", r.credit}, {"creditget", r.creditget}};
    // Each rate changed here is checked and written as the number it is.
    RecordEdit::Values values;
    // Only the rates that differ from the values shown are checked and written.
    for (const auto& [key, text] : RecordEdit::changed(shown, typed)) {
        const bool step = key == "credit";
        const std::optional<Currency> rate =
            typedAmount(text.toString(), step ? Currency::fromInt(100) : Currency());
        // Recharges divide by the step: it must be above 0.
        if (!rate || (step && rate->isZero()))
            return typedRefusal(key == "introduce" ? "员工每介绍一名会员提成"
                                : step             ? "会员充值"
                                                   : "员工提成");
        // Each rate is stored as the text of the number read, with 15 significant digits.
        values.append({key, floatText15(rate->toDouble())});
    }
    // `values` holds only the rates that changed, so no values as read go in with them.
    return RecordEdit::writeKeys("ywytc", {}, values);
}

QString Commission::save(const Rates& r) {
    // The rates as stored now stand in as the ones read.
    return save(r, load());
}
