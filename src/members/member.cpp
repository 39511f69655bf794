/*
 * Implements the member rules that sit behind the member editor, the card dialogs and the sales
 * windows. A save goes through MasterRecord::save. Its callback checks the record again against
 * the row read inside the save, and on an edit it strips the columns the card business owns. Every
 * card operation runs inside onMember, which opens an immediate transaction, reads the member
 * again, checks the other records, runs the work and commits only when the work returns no
 * refusal. State, password and card changes each write an audit row to cardstate, and transfers
 * move balances through MemberAccount. The pay and presentation functions at the end are pure
 * decisions on kind and state.
 */
#include "members/member.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/memberaccount.h"
#include "masterdata/masterrecord.h"
#include "members/cardmoney.h"
#include "members/cardrules.h"

namespace {
// The card states stored in kehuly. A member without a card is always written as InUse, and only
// InUse lets a stored-value card pay.
const char* const InUse = "使用";
const char* const Lost = "挂失";
const char* const Stopped = "停用";
const char* const CardChange = "会员换卡";

// Only CardKind1 and CardKind2 carry a card. CardKind3, an empty kind and any other value count as
// no card.
bool hasCard(const QString& kind) {
    return kind == CardKind1 || kind == CardKind2;
}

// One audit row of a card operation.
void audit(const QSqlRecord& m, const QString& lx, const QString& other1, const QString& other2,
           const QDate& day, const QString& beizhu = {}) {
    // The card number and kind come from the member as read inside the calling transaction, so the
    // audit row matches the state that was checked.
    dm->ExecSQL("insert into cardstate (lx, hycard, other1, other2, jine, khbh, riqi, beizhu, cardkind) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {lx, Db::text(m.value("zbianhao").toString()), Db::text(other1), Db::text(other2),
                 Currency().toDb(), m.value("bianhao").toString(), Clock::dateText(day), Db::text(beizhu),
                 Db::text(m.value("shuihao").toString())});
}

// Blanks around a password are dropped both when it is stored and when it is compared, so " 123 "
// matches "123".
QString trimmedPassword(const QString& s) {
    return s.trimmed();
}

// The card password typed, compared with the member read inside the write.
QString passwordRefusal(const QSqlRecord& m, const QString& typed) {
    // Empty on a match. A mismatch reports PasswordChangedText because the dialog has already
    // compared the password once against the row it showed.
    return Members::passwordMatches(m.value("yinyangzh").toString(), typed) ? QString()
                                                                            : Members::PasswordChangedText;
}

// The level, adviser and package a member save writes (`written`), read inside
// it when the member is new or the field changed in the editor.
void requireReferences(const MemberRecord& r, const RecordEdit::Values& written,
                       const RecordEdit::Update* row) {
    // Looks the column up among the values still to be written. A column missing from them, such
    // as zhuangtai after an edit has removed the locked columns, gives an empty string.
    const auto value = [&](const char* column) {
        for (const auto& [c, v] : written)
            if (c == column) return v.toString();
        return QString();
    };
    using K = References::Kind;
    // Each column maps to the kind of record it references and the code to look up. The adviser
    // also carries the name shown in the editor, so a refusal can name it.
    References::requireChanged(row, {{"zhuangtai", {K::Level, {value("zhuangtai")}}},
                                     {"jbywyxm", {K::Staff, {value("jbywyxm"), r.adviserName}}},
                                     {"numcountkind", {K::Package, {value("numcountkind")}}}});
}
} // namespace

// Only the code is used to find the row; the name is what a refusal shows when the member is gone.
References::Chosen Members::chosen(const QSqlRecord& member) {
    return {member.value("bianhao").toString(), member.value("mingcheng").toString()};
}

QString Members::onMember(const References::Chosen& member,
                          const std::function<QString(const QSqlRecord&)>& work) {
    return onMember(member, {}, work);
}

QString Members::onMember(const References::Chosen& member, const References::Records& refs,
                          const std::function<QString(const QSqlRecord&)>& work) {
    // The transaction takes the write lock before the member is read, so the read, the checks and
    // the writes form one unit. Every return before commit leaves nothing written.
    Transaction t(dm->ADOConnection1(), Transaction::Immediate);
    const QSqlRecord m = Members::find(member.code);
    // The member is checked before the other records, so a deleted member is the refusal reported
    // even when a referenced record is gone too.
    if (m.isEmpty()) return References::goneText(References::Kind::Member, member);
    if (const QString gone = References::firstGone(refs); !gone.isEmpty()) return gone;
    // The work may already have written before it refuses. Those writes are not committed.
    const QString refusal = work(m);
    if (!refusal.isEmpty()) return refusal;
    t.commit();
    return {};
}

QSqlRecord Members::find(const QString& code) {
    QSqlQuery q = dm->OpenSQL("select * from khinfo where bianhao = ?", {code});
    return q.next() ? q.record() : QSqlRecord();
}

// A blank number returns nothing, so it never matches a member without a card whose card number
// was stored empty.
QSqlRecord Members::findByCard(const QString& cardNo) {
    if (cardNo.trimmed().isEmpty()) return {};
    QSqlQuery q = dm->OpenSQL("select * from khinfo where zbianhao = ?", {cardNo.trimmed()});
    return q.next() ? q.record() : QSqlRecord();
}

// For example, an empty shuihao or an unknown kind gives CardKind3.
QString Members::kindOf(const QSqlRecord& member) {
    const QString kind = member.value("shuihao").toString();
    return hasCard(kind) ? kind : CardKind3;
}

bool Members::passwordMatches(const QString& stored, const QString& typed) {
    return trimmedPassword(stored) == trimmedPassword(typed);
}

// --- the member editor ------------------------------------------------------

QString Members::check(const MemberRecord& r, const RecordEdit::Shown& read) {
    // The first refusal wins. The name comes first, and it is the only check that never depends on
    // `read`.
    if (const QString missing = read.refusal({RecordEdit::required(
            "mingcheng", r.mingcheng.trimmed(), Captions::required("sjk", "mingcheng", "姓名"))});
        !missing.isEmpty())
        return missing;
    // An empty `read` means a new member. The card number checks below apply only to a new member,
    // because an edit never writes the card number.
    const bool adding = read.isEmpty();
    // The package is required only when it is new or was changed in the editor. Editing the phone
    // of a count-card member with a blank stored package still passes.
    if (r.shuihao == CardKind2 && read.changes("numcountkind", Db::text(r.numcountkind)) &&
        r.numcountkind.trimmed().isEmpty())
        return CardKind2 + "客户，计次类型必须填写";
    const QString card = r.zbianhao.trimmed();
    if (adding && r.shuihao != CardKind3 && card.isEmpty()) return "有卡客户，必须输入卡号";
    // The password pair is compared only when either field differs from what the editor showed,
    // both trimmed first. Changing just the confirmation still triggers the comparison.
    const bool password = read.changes("yinyangzh", Db::text(trimmedPassword(r.yinyangzh))) ||
                          read.changes("zhulxr", Db::text(trimmedPassword(r.zhulxr)));
    if (password && !passwordMatches(r.yinyangzh, r.zhulxr)) return "两次输入密码不相同，请重新输入";
    // The duplicate card check needs a query, so it runs last, after the checks that need none.
    if (adding && r.shuihao != CardKind3 &&
        dm->Exists("select zbianhao from khinfo where zbianhao = ?", {card}))
        return "卡号不能重复，请重新填写";
    return {};
}

RecordEdit::Values Members::values(const MemberRecord& in) {
    MemberRecord r = in;
    // Trimmed here as well as in check, so the stored card number and password match what was
    // compared.
    r.zbianhao = r.zbianhao.trimmed();
    r.yinyangzh = trimmedPassword(r.yinyangzh);
    r.zhulxr = trimmedPassword(r.zhulxr);
    // What each kind of card carries.
    if (r.shuihao != CardKind1) {
        // For example, a CardKind2 member loses level, points and stored value but keeps uses and
        // package. A CardKind3 member falls into both blocks and the one below. A kind that is
        // none of the three clears the balances of both blocks but keeps its card number.
        r.zhuangtai.clear();
        r.xuqiu = r.jifen = 0;
        r.yucunje = Currency();
    }
    if (r.shuihao != CardKind2) {
        r.qiankuanje = Currency();
        r.kaihuhang = 0;
    }
    if (r.shuihao == CardKind3) {
        r.zbianhao.clear();
        r.yinyangzh.clear();
        r.zhulxr.clear();
        // A member without a card is always stored as in use, so the payment and presentation
        // checks see a defined state.
        r.kehuly = InUse;
    }
    return {{"numcountkind", Db::text(r.numcountkind)},
            {"mingcheng", r.mingcheng.trimmed()},
            {"pinyin", Db::text(r.pinyin)},
            {"zhengjianlx", Db::text(r.zhengjianlx)},
            {"zhengjianhao", Db::text(r.zhengjianhao)},
            {"yinyangzh", Db::text(r.yinyangzh)},
            {"zhulxr", Db::text(r.zhulxr)},
            {"kehuly", Db::text(r.kehuly)},
            {"kehulx", Db::text(r.kehulx)},
            {"zhuying", Db::text(r.zhuying)},
            {"fongxuleixing", Db::text(r.fongxuleixing)},
            {"dianhua", Db::text(r.dianhua)},
            {"shouji", Db::text(r.shouji)},
            {"youxiang", Db::text(r.youxiang)},
            {"qq", Db::text(r.qq)},
            {"qtlxfs", Db::text(r.qtlxfs)},
            {"dizhi", Db::text(r.dizhi)},
            {"xingbie", Db::text(r.xingbie)},
            {"nianling", Db::text(r.nianling)},
            {"jdrq", Clock::dateText(r.jdrq)},
            {"qitams", Db::text(r.qitams)},
            {"jbywyxm", Db::text(r.jbywyxm)},
            // The card and its balances: written only for a new member.
            {"zbianhao", Db::text(r.zbianhao)},
            {"shuihao", Db::text(r.shuihao)},
            {"zhuangtai", Db::text(r.zhuangtai)},
            {"xuqiu", r.xuqiu},
            {"jifen", r.jifen},
            {"kaihuhang", r.kaihuhang},
            {"yucunje", r.yucunje.toDb()},
            {"qiankuanje", r.qiankuanje.toDb()},
            {"jiesuanje", r.jiesuanje.toDb()}};
}

QString Members::save(const MemberRecord& r, int id, const RecordEdit::Shown& read, QString* code) {
    try {
        *code = MasterRecord::save(
            "khinfo", id, "KH", values(r), read,
            [&](const QString&, MasterRecord::Values& v, const RecordEdit::Update* row) {
                // A non-null `row` means an edit, with the row as it stands now read inside the
                // save.
                if (row) {
                    // The kind as the card business left it, read inside the save.
                    MemberRecord checked = r;
                    // The check uses the kind as stored, which the card business may have changed,
                    // rather than the kind the editor holds.
                    checked.shuihao = kindOf(row->now());
                    // `read` is not empty here, so check skips the new-member card checks and only
                    // compares what changed.
                    const QString refusal = check(checked, read);
                    if (!refusal.isEmpty()) throw RecordEdit::Refused(refusal);
                    static const QStringList locked = {"zbianhao", "shuihao",    "zhuangtai",
                                                       "xuqiu",    "jifen",      "kaihuhang",
                                                       "yucunje",  "qiankuanje", "jiesuanje"};
                    // Removing the locked columns means an edit can never overwrite the card
                    // number, kind, level, points or balances, whatever the editor holds.
                    v.removeIf([](const auto& p) { return locked.contains(p.first); });
                    requireReferences(r, v, row);
                    return;
                }
                // A new member is checked with an empty `read`. Every rule applies, including the
                // duplicate card query, now under the save's lock.
                const QString refusal = check(r);
                if (!refusal.isEmpty()) throw RecordEdit::Refused(refusal);
                requireReferences(r, v, nullptr);
                // Commission is booked only for a new member that has an adviser and a card, and
                // only after the references were found.
                if (r.jbywyxm.isEmpty() || r.shuihao == CardKind3) return;
                // The adviser earns the introduction commission.
                CardMoney::bookCommission(r.mingcheng.trimmed(), r.zbianhao.trimmed(), r.shuihao,
                                          "业务员介绍客户", Commission::values().introduce,
                                          {r.jbywyxm, r.adviserName}, Currency());
            });
    } catch (const RecordEdit::Refused& refused) {
        // Only a refusal is turned into a message. DbError and RecordEdit::Changed pass on to the
        // caller. On a refusal, *code is left unassigned.
        return refused.message();
    }
    return {};
}

// --- delete -----------------------------------------------------------------

QString Members::defaultCustomer() {
    // The first row by its key, read through the key rather than a walk of the table.
    return dm->Scalar("select bianhao from khinfo where id = (select min(id) from khinfo)").toString();
}

QString Members::deleteRefusal(const QString& code) {
    // The default customer is refused first, before any query against the sales tables.
    if (code == defaultCustomer()) return "pos销售以此客户为默认客户，不能删除";
    if (!dm->NotUsedInSales("khbianhao", code)) return "此客户有相关连接，不能删除";
    // The money or uses on the card are owed to the customer: a refund empties it first.
    const QSqlRecord m = find(code);
    // Either a stored value or remaining uses blocks the delete. For example, a count card with
    // uses left is refused even when its money is zero.
    if (!Currency::fromDb(m.value("yucunje")).isZero() || !Currency::fromDb(m.value("qiankuanje")).isZero())
        return "该会员卡内还有余额或次数，请先退卡";
    return {};
}

RecordEdit::Deletion Members::deletion() {
    // The deletion pairs the table with deleteRefusal, so the same refusal is asked again when the
    // delete runs.
    return {"khinfo", deleteRefusal};
}

// --- card state -------------------------------------------------------------

QString Members::operationText(CardOp op) {
    // The switch covers all four operations; the empty return is reached only by a value outside
    // the enum.
    switch (op) {
    case CardOp::Stop:
        return "会员卡停用";
    case CardOp::Enable:
        return "会员卡启用";
    case CardOp::Lose:
        return "会员卡挂失";
    case CardOp::Release:
        return "解除挂失";
    }
    return {};
}

QString Members::dialogTitle(CardOp op) {
    // Only Release has a dialog caption different from its audit text.
    return op == CardOp::Release ? QString("取消挂失") : operationText(op);
}

// Losing a card and releasing it ask for the card password; stopping and enabling do not.
bool Members::needsPassword(CardOp op) {
    return op == CardOp::Lose || op == CardOp::Release;
}

// The kind is checked before the state. For example, Enable on a lost card is refused and points
// to Release, and Release on a card in use is refused.
QString Members::stateRefusal(CardOp op, const QString& kind, const QString& state) {
    switch (op) {
    case CardOp::Stop:
        if (!hasCard(kind)) return CardKind3 + "不能进行会员卡的停用操作";
        if (state == Stopped) return "该会员卡已停用";
        break;
    case CardOp::Enable:
        if (!hasCard(kind)) return CardKind3 + "不能进行会员卡的启用操作";
        if (state == Lost) return "该会员卡已挂失，应进行解除挂失操作";
        if (state == InUse) return "该会员卡已启用";
        break;
    case CardOp::Lose:
        if (!hasCard(kind)) return CardKind3 + "不能进行挂失";
        if (state == Stopped) return "该会员卡已停用";
        if (state == Lost) return "该会员卡已挂失";
        break;
    case CardOp::Release:
        if (!hasCard(kind)) return CardKind3 + "不能进行挂失";
        if (state == Stopped) return "该会员卡已停用";
        if (state == InUse) return "该会员卡已解除挂失";
        break;
    }
    return {};
}

QString Members::changeState(const References::Chosen& member, CardOp op, const QDate& day,
                             const QString& typedPassword) {
    const QString& code = member.code;
    return onMember(member, [&](const QSqlRecord& m) {
        const QString state = m.value("kehuly").toString();
        // The state is checked before the password, so an invalid operation is reported even with
        // a wrong password.
        QString refusal = stateRefusal(op, kindOf(m), state);
        if (refusal.isEmpty() && needsPassword(op)) refusal = passwordRefusal(m, typedPassword);
        if (!refusal.isEmpty()) return refusal;
        // other1 holds the state before the change and other2 the operation.
        audit(m, operationText(op), state, operationText(op), day);
        // Stop leads to Stopped and Lose to Lost; Enable and Release both lead to InUse.
        const QString next = op == CardOp::Stop ? Stopped : op == CardOp::Lose ? Lost : InUse;
        dm->ExecSQL("update khinfo set kehuly = ? where bianhao = ?", {next, code});
        return QString();
    });
}

QString Members::changePasswordRefusal(const QString& kind) {
    return hasCard(kind) ? QString() : CardKind3 + "不能进修改密码";
}

QString Members::changePassword(const References::Chosen& member, const QString& typedPassword,
                                const QString& newPassword, const QDate& day) {
    const QString& code = member.code;
    return onMember(member, [&](const QSqlRecord& m) {
        QString refusal = changePasswordRefusal(kindOf(m));
        if (refusal.isEmpty()) refusal = passwordRefusal(m, typedPassword);
        if (!refusal.isEmpty()) return refusal;
        const QString password = trimmedPassword(newPassword);
        // The old password goes to other1 and the new trimmed one to other2.
        audit(m, "修改会员卡密码", m.value("yinyangzh").toString(), password, day);
        // The confirmation too, so the editor's check still passes afterwards.
        dm->ExecSQL("update khinfo set yinyangzh = ?, zhulxr = ? where bianhao = ?",
                    {password, password, code});
        return QString();
    });
}

// --- change of card ---------------------------------------------------------

QString Members::changeCardRefusal(const QString& kind) {
    return hasCard(kind) ? QString() : QString("该客户为无卡客户不能换卡");
}

QString Members::newCardRefusal(const QString& code, const QString& newCard) {
    const QString card = newCard.trimmed();
    if (card.isEmpty()) return "有卡客户，必须输入卡号";
    // Excluding the member's own code lets a member keep its current number as the new card.
    if (dm->Exists("select 1 from khinfo where zbianhao = ? and bianhao <> ?", {card, code}))
        return "卡号不能重复，请重新填写";
    return {};
}

QString Members::changeCard(const References::Chosen& member, const QString& typedPassword,
                            const QString& newCard, const QString& newPassword, const QDate& day) {
    const QString& code = member.code;
    return onMember(member, [&](const QSqlRecord& m) {
        // The kind, the password and the new number are checked in that order, and the first
        // refusal stops the chain.
        QString refusal = changeCardRefusal(kindOf(m));
        if (refusal.isEmpty()) refusal = passwordRefusal(m, typedPassword);
        if (refusal.isEmpty()) refusal = newCardRefusal(code, newCard);
        if (!refusal.isEmpty()) return refusal;
        const QString card = newCard.trimmed();
        const QString password = trimmedPassword(newPassword);
        // The new card number goes into beizhu, and the card number recorded is the old one from
        // the row read.
        audit(m, CardChange, m.value("yinyangzh").toString(), password, day, card);
        dm->ExecSQL("insert into cardstate (lx, hycard) values (?, ?)",
                    {CardChange, Db::text(m.value("zbianhao").toString())});
        dm->ExecSQL("update khinfo set zbianhao = ?, yinyangzh = ?, zhulxr = ? where bianhao = ?",
                    {card, password, password, code});
        return QString();
    });
}

// --- transfer ---------------------------------------------------------------

QString Members::transferRefusal(const QString& kind) {
    // Only the stored-value kind, CardKind1, can send money.
    return kind == CardKind1 ? QString() : "不是" + CardKind1 + "客户不能进行转账";
}

QString Members::transferTargetRefusal(const QSqlRecord& target) {
    if (target.isEmpty()) return "没有查找到会员卡编号，请确认会员卡是否正确";
    if (kindOf(target) != CardKind1) return "会员卡类型不是 " + CardKind1 + "，不能进行转账操作";
    return {};
}

QString Members::amountRefusal(const QString& amountText, Currency balance) {
    // Card money moves in whole fen.
    const std::optional<Currency> amount = typedValue(amountText, PaidRule);
    // A value that does not parse under PaidRule, as well as 0 or a negative amount, gives this
    // refusal. For example, "50" against a balance of 30 passes this line and is refused by the
    // next.
    if (!amount || *amount <= Currency()) return "转账金额必须是大于0的数字";
    if (*amount > balance) return "会员卡内金额不足，不能进行相应的转入";
    return {};
}

QString Members::transfer(const References::Chosen& fromMember, const QString& typedPassword,
                          const References::Chosen& toMember, const QString& amountText,
                          const References::Chosen& staff, const QDate& day) {
    const QString& fromCode = fromMember.code;
    const QString& toCode = toMember.code;
    const QString& staffCode = staff.code;
    using K = References::Kind;
    // The receiving member and the staff member are locked and checked for existence along with
    // the sender.
    return onMember(fromMember, {{K::Member, toMember}, {K::Staff, staff}}, [&](const QSqlRecord& from) {
        QString refusal = transferRefusal(kindOf(from));
        if (refusal.isEmpty()) refusal = passwordRefusal(from, typedPassword);
        const QSqlRecord to = find(toCode);
        if (refusal.isEmpty()) refusal = transferTargetRefusal(to);
        // An empty staff code is refused after the target checks.
        if (refusal.isEmpty() && staffCode.isEmpty()) refusal = "请填写经办人";
        // The balances read here, under the write lock, as the cards show them.
        const Currency fromBalance = MemberAccount::shown(Currency::fromDb(from.value("yucunje")));
        if (refusal.isEmpty()) refusal = amountRefusal(amountText, fromBalance);
        if (!refusal.isEmpty()) return refusal;
        // Parsed again only after amountRefusal has accepted the text.
        const Currency amount = Currency::parse(amountText);
        // The changehymoney row keeps both balances as they were before the move, together with
        // the amount moved.
        dm->ExecSQL(
            "insert into changehymoney (fkhmc, fcardno, fjine, tkhmc, tcardno, tjine, jine, ywybh, riqi) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {fromCode, Db::text(from.value("zbianhao").toString()), fromBalance.toDb(), toCode,
             Db::text(to.value("zbianhao").toString()),
             MemberAccount::shown(Currency::fromDb(to.value("yucunje"))).toDb(), amount.toDb(), staffCode,
             Clock::dateText(day)});
        // The debit and the credit run in the same transaction, so either both are committed or
        // neither is.
        MemberAccount::change(fromCode, {.balance = -amount});
        MemberAccount::change(toCode, {.balance = amount});
        return QString();
    });
}

// --- points -----------------------------------------------------------------

void Members::clearPoints(const QString& code) {
    // Only the redeemable points are reset; the accumulated points in jifen stay.
    dm->ExecSQL("update khinfo set xuqiu = 0 where bianhao = ?", {code});
}

void Members::clearAllPoints() {
    // Resets the redeemable points of every member, with no transaction or check.
    dm->ExecSQL("update khinfo set xuqiu = 0");
}

// --- paying from the card ----------------------------------------------------

Members::CardPay Members::cardPay(const QString& kind, const QString& state) {
    // The kind is checked before the state, so a stopped card of another kind reports
    // NotStoredValue.
    if (kind != CardKind1) return CardPay::NotStoredValue;
    if (state != InUse) return CardPay::NotInUse;
    return CardPay::Allowed;
}

bool Members::mayPayFromCard(const QSqlRecord& member) {
    // A missing member gives false without reading any column.
    return !member.isEmpty() &&
           cardPay(member.value("shuihao").toString(), member.value("kehuly").toString()) == CardPay::Allowed;
}

// --- presentation in the sales windows --------------------------------------

Members::CardPresentation Members::presentation(const QString& kind, const QString& state,
                                                const QString& level) {
    CardPresentation p;
    // known starts true and turns false only for a kind that is none of the three.
    p.known = true;
    if (kind == CardKind1) {
        p.tag = 1;
        if (state == InUse) {
            p.caption = "客户等级为：" + level;
            p.cardMember = true;
        } else if (state == Lost) {
            p.caption = "客户等级为：" + level + "现在为挂失状态";
            p.cardMember = true;
        } else {
            p.caption = "会员卡已经停用";
        }
    } else if (kind == CardKind2) {
        p.tag = 2;
        p.caption = CardKind2 + "客户，在此消费会当做" + CardKind3;
    } else if (kind == CardKind3) {
        p.caption = CardKind3;
    } else {
        p.known = false;
    }
    // Derived from cardPay, so only CardKind1 in state InUse shows the pay button.
    p.payButton = cardPay(kind, state) == CardPay::Allowed;
    return p;
}

Members::CardPresentation Members::presentation(const QSqlRecord& member) {
    // The level shown is the zhuangtai column as stored.
    return presentation(member.value("shuihao").toString(), member.value("kehuly").toString(),
                        member.value("zhuangtai").toString());
}
