#include "members/cardrules.h"

#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"

#include <cmath>

namespace {
const QString& Gone = RecordEdit::GoneText;

// A bound as typed: a number (-1 for no upper bound), else nothing.
std::optional<double> bound(const QString& text) {
    const std::optional<Currency> v = typedValue(text, MeasureRule.signedToo());
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

// One key of a settings page: whether the page changed it, and the text to
// write then.
struct KeyEdit {
    const char* key;
    bool changed;
    QString text;
};

// Writes the keys changed on a page, each into the file as it stands then
// (the settings file is read afresh before every write), so that a key another
// PC changed meanwhile and this page did not keeps that PC's value.
QString writeChanged(const QString& section, const QList<KeyEdit>& keys) {
    IniFile& ini = dm->RzRegIniFile1;
    for (const KeyEdit& k : keys)
        if (k.changed && !ini.writeString(section, k.key, k.text)) return ini.writeFailure();
    return {};
}

QString boolText(bool b) {
    return b ? "1" : "0";
}

QString floatText15(double v) {
    return QString::number(v, 'g', 15);
}

bool rowExists(const char* table, int id) {
    return dm->Exists(QString("select 1 from %1 where id = ?").arg(table), {id});
}

// The first level whose range the new range (lower, upper) runs into, with the
// message naming it; empty when there is none. The row `id` is left out.
QString overlap(double lower, double upper, int id) {
    QSqlQuery rows = dm->OpenSQL("select hydj, jfxx, jfsx from djjf where id <> ? order by id", {id});
    while (rows.next()) {
        const QString name = rows.value(0).toString();
        const double rl = rows.value(1).toDouble(), ru = rows.value(2).toDouble();
        const QString inLower = "积分下线在" + name + "的区间里";
        if (ru == -1) {
            if (upper == -1) return "您已经有最大上线了，不能在增加最大上线";
            if (upper >= rl) return inLower;
        } else if (upper == -1) {
            if (lower < ru) return inLower;
        } else {
            if (rl <= lower && lower < ru) return inLower;
            if (rl <= upper && upper <= ru) return "积分上线在" + name + "的区间里";
            if (lower <= rl && upper >= ru) return "新增区间包含了" + name;
        }
    }
    return {};
}
} // namespace

// --- member levels -----------------------------------------------------------

QString Levels::save(const Input& in, int id, const QSqlRecord& read) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    const QString name = in.name.trimmed();
    if (dm->Exists("select 1 from djjf where hydj = ? and id <> ?", {name, id}))
        return "会员等级名称不能重复";
    if (name.isEmpty() || in.lower.trimmed().isEmpty() || in.upper.trimmed().isEmpty())
        return "请把选项填写完整";
    const std::optional<double> lower = bound(in.lower), upper = bound(in.upper);
    if (!lower || !upper || *lower < 0 || *upper == -2) return "输入的上下线有误";
    if (*upper != -1 && *upper <= *lower) return "上线积分不能小于下线积分";
    const std::optional<double> ratio = typedNumber(in.ratio, 100);
    if (!ratio || *ratio <= 0) return typedRefusal("储值比例");
    const QString conflict = overlap(*lower, *upper, id);
    if (!conflict.isEmpty()) return conflict;

    const QVariantList values{name, *lower, *upper, *ratio / 100};
    if (id == 0) {
        dm->ExecSQL("insert into djjf (hydj, jfxx, jfsx, czfs) values (?, ?, ?, ?)", values);
    } else {
        const QVariant old = dm->Scalar("select hydj from djjf where id = ?", {id});
        if (!old.isValid()) return Gone;
        const QStringList written =
            RecordEdit::write("djjf", "id", id, read,
                              {{"hydj", name}, {"jfxx", *lower}, {"jfsx", *upper}, {"czfs", *ratio / 100}});
        // Members and discounts name their level: they follow its new name.
        if (written.contains("hydj") && old.toString() != name) {
            dm->ExecSQL("update khinfo set zhuangtai = ? where zhuangtai = ?", {name, old});
            dm->ExecSQL("update spdz set hydj = ? where hydj = ?", {name, old});
            t.commit();
            return {};
        }
    }
    t.commit();
    return {};
}

void Levels::remove(int id) {
    dm->ExecSQL("delete from djjf where id = ?", {id});
}

// --- discounts ---------------------------------------------------------------

QString Discounts::save(const QString& type, const QString& level, const QString& rate, int id,
                        const QSqlRecord& read) {
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    if (dm->Exists("select 1 from spdz where mc = ? and hydj = ? and id <> ?",
                   {Db::text(type), Db::text(level), id}))
        return "打折命名和会员等级合起来是唯一的";
    const std::optional<double> factor = typedNumber(rate);
    if (!factor) return typedRefusal("折扣率");
    const QVariantList values{Db::text(type), Db::text(level), *factor};
    if (id == 0) {
        dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values (?, ?, ?)", values);
    } else {
        if (!rowExists("spdz", id)) return Gone;
        RecordEdit::write("spdz", "id", id, read,
                          {{"mc", values[0]}, {"hydj", values[1]}, {"dzbl", values[2]}});
    }
    t.commit();
    return {};
}

void Discounts::remove(int id) {
    dm->ExecSQL("delete from spdz where id = ?", {id});
}

QString Discounts::levelRange(const QString& level) {
    QSqlQuery q = dm->OpenSQL("select jfxx, jfsx from djjf where hydj = ?", {level});
    if (!q.next()) return {};
    const double upper = q.value(1).toDouble();
    return "积分下线是" + floatText(q.value(0).toDouble()) + "积分上线是" +
           (upper == -1 ? QString("无穷大") : floatText(upper));
}

Discounts::Options Discounts::options() {
    const IniFile& ini = dm->RzRegIniFile1;
    return {ini.readBool("sp_zk_frm", "hyzk", true), ini.readBool("sp_zk_frm", "spzk", false),
            ini.readInteger("sp_zk_frm", "dzfa", -1)};
}

QString Discounts::saveOptions(const Options& o, const Options& read) {
    return writeChanged("sp_zk_frm", {{"hyzk", o.hyzk != read.hyzk, boolText(o.hyzk)},
                                      {"spzk", o.spzk != read.spzk, boolText(o.spzk)},
                                      {"dzfa", o.dzfa != read.dzfa, QString::number(o.dzfa)}});
}

QString Discounts::saveOptions(const Options& o) {
    return saveOptions(o, options());
}

double Discounts::combine(double factor, double category, int dzfa) {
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

QString Packages::save(const QString& family, const QString& price, const QString& uses, int id,
                       const QSqlRecord& read) {
    const std::optional<double> count = typedNumber(uses, 0);
    if (!count || *count <= 0) return "请填写正确的消费次数";
    // The count-card recharge divides whole amounts by the price.
    const std::optional<Currency> amount = Currency::tryParse(price);
    if (!amount || *amount <= Currency() || amount->raw() % Currency::Scale != 0)
        return "请填写正确的充值金额";
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    if (dm->Exists("select 1 from numcountrule where fjine = ? and rulemc = ? and id <> ?",
                   {amount->toDb(), Db::text(family), id}))
        return "当前充值金额名称已经有对应的消费次数,不能再继续添加";
    const QVariantList values{Db::text(family), amount->toDb(), *count};
    if (id == 0) {
        dm->ExecSQL("insert into numcountrule (rulemc, fjine, ocount) values (?, ?, ?)", values);
    } else {
        if (!rowExists("numcountrule", id)) return Gone;
        RecordEdit::write("numcountrule", "id", id, read,
                          {{"rulemc", values[0]}, {"fjine", values[1]}, {"ocount", values[2]}});
    }
    t.commit();
    return {};
}

void Packages::remove(int id) {
    dm->ExecSQL("delete from numcountrule where id = ?", {id});
}

// --- points rules --------------------------------------------------------------

PointsRules::Rules PointsRules::load() {
    const IniFile& ini = dm->RzRegIniFile1;
    return {ini.readString("xtbl", "khjf", "sp"), ini.readString("xtbl", "dh", "100"),
            ini.readInteger("xtbl", "jfgz", 2), ini.readBool("xtbl", "jfdj", true)};
}

QString PointsRules::save(const Rules& r, const Rules& read) {
    QString dhText;
    if (r.khjf == "ze") {
        // A 0 there would make every sale fail; the sales save reads a whole number.
        const std::optional<double> dh = bound(r.dh);
        if (!dh || *dh < 1 || *dh > 1e9 || *dh != std::floor(*dh)) return typedRefusal("消费金额");
        dhText = QString::number(qint64(*dh));
    }
    return writeChanged("xtbl", {{"dh", r.khjf == "ze" && dhText != read.dh, dhText},
                                 {"khjf", r.khjf != read.khjf, r.khjf},
                                 {"jfgz", r.jfgz != read.jfgz, QString::number(r.jfgz)},
                                 {"jfdj", r.jfdj != read.jfdj, boolText(r.jfdj)}});
}

QString PointsRules::save(const Rules& r) {
    return save(r, load());
}

// --- commission rates ----------------------------------------------------------

Commission::Rates Commission::load() {
    const IniFile& ini = dm->RzRegIniFile1;
    const Rates d;
    return {ini.readString("ywytc", "introduce", d.introduce), ini.readString("ywytc", "credit", d.credit),
            ini.readString("ywytc", "creditget", d.creditget)};
}

Commission::Values Commission::values() {
    const Rates typed = load();
    const Values d;
    auto number = [](const QString& text, double def) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? v : def;
    };
    return {number(typed.introduce, d.introduce), number(typed.credit, d.credit),
            number(typed.creditget, d.creditget)};
}

QString Commission::save(const Rates& r, const Rates& read) {
    const std::optional<Currency> introduce = typedAmount(r.introduce, Currency());
    if (!introduce) return typedRefusal("员工每介绍一名会员提成");
    // Recharges divide by the step: it must be above 0.
    const std::optional<Currency> credit = typedAmount(r.credit, Currency::fromInt(100));
    if (!credit || credit->isZero()) return typedRefusal("会员充值");
    const std::optional<Currency> creditget = typedAmount(r.creditget, Currency());
    if (!creditget) return typedRefusal("员工提成");
    return writeChanged("ywytc",
                        {{"introduce", r.introduce != read.introduce, floatText15(introduce->toDouble())},
                         {"credit", r.credit != read.credit, floatText15(credit->toDouble())},
                         {"creditget", r.creditget != read.creditget, floatText15(creditget->toDouble())}});
}

QString Commission::save(const Rates& r) {
    return save(r, load());
}
