#pragma once
// The member's business without widgets: saving and deleting a member, the
// card operations (state, password, change of card, transfer between cards)
// and clearing redeemable points. Each writes in one transaction and reads the
// values it checks inside it, so a second PC cannot slip in between.
//
// Refusals come back as the message to show (empty when done); a database
// failure throws DbError with nothing written.

#include "core/data/currency.h"
#include "core/data/recordedit.h"
#include "core/rules/references.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <functional>

struct MemberRecord {
    QString zbianhao, mingcheng, pinyin, zhulxr, dianhua, shouji, youxiang, qtlxfs, xingbie, nianling,
        zhengjianlx, zhengjianhao, shuihao, yinyangzh, kehuly, kehulx, zhuying, qitams, dizhi, zhuangtai,
        fongxuleixing, qq, numcountkind;
    QString jbywyxm;     // staff code of the membership adviser
    QString adviserName; // the adviser's name as the editor shows it
    QDate jdrq;          // birthday; none is stored as Null
    double xuqiu = 0, jifen = 0, kaihuhang = 0;
    Currency yucunje, qiankuanje, jiesuanje;
};

namespace Members {
// The member row of that code; an empty record when there is none.
QSqlRecord find(const QString& code);
// The member holding that card number; an empty record when none does.
QSqlRecord findByCard(const QString& cardNo);
// The member of a row as a window chose it: code and name.
References::Chosen chosen(const QSqlRecord& member);
// Runs `work` on the member, read inside one transaction that holds the write
// lock together with the other records the work writes (`refs`: the staff
// member handling it). A record gone is refused by name; that refusal or the
// work's comes back and nothing is written.
QString onMember(const References::Chosen& member, const References::Records& refs,
                 const std::function<QString(const QSqlRecord&)>& work);
QString onMember(const References::Chosen& member, const std::function<QString(const QSqlRecord&)>& work);
// The card kind of a member as the card windows treat it: a member without
// one of the two card kinds (an import may leave the kind empty) has no card.
QString kindOf(const QSqlRecord& member);
// Card passwords are kept and compared without surrounding blanks.
bool passwordMatches(const QString& stored, const QString& typed);

// --- the member editor ---
// The editor's checks in order. `read` is the member as the editor showed it
// (empty when adding): an edit writes neither the kind nor the card number, so
// their checks are for a new member; the package and the password are checked
// when they are new or changed there, so a member whose stored package or
// password the editor cannot show can still have the phone changed.
QString check(const MemberRecord& r, const RecordEdit::Shown& read = {});
// The row a member record gives as the editor writes it, with what the card
// kind carries (no card: no number, password or balances, state "使用").
RecordEdit::Values values(const MemberRecord& r);
// Id 0 adds a member with a new code (and, with an adviser and a card, the
// adviser's referral row); otherwise writes what the user changed since the
// editor showed the row as `read`, of the contact data, password, state,
// package and adviser, leaving kind, card number, level, points and balances
// to the card business. The level, adviser and package are read inside the
// save when new or changed there; one gone is refused by name (nothing
// written, no commission). A field another PC changed meanwhile and the user
// changed too stops the save (RecordEdit::Changed, nothing written); a card
// lost, stopped, changed or given a new password elsewhere stays so unless
// changed here. Writes the code to *code.
QString save(const MemberRecord& r, int id, const RecordEdit::Shown& read, QString* code);

// The point of sale's default customer: the first member row (the walk-in
// customer "散客" of a new database); empty when there is no member.
QString defaultCustomer();

// --- delete ---
QString deleteRefusal(const QString& code);
// The delete of a member, its refusal asked again inside it.
RecordEdit::Deletion deletion();

// --- card state ---
enum class CardOp { Stop, Enable, Lose, Release };
QString operationText(CardOp op); // the audit row's text ("会员卡停用", ...)
QString dialogTitle(CardOp op);   // the dialog's caption ("会员卡停用", "取消挂失", ...)
bool needsPassword(CardOp op);
// Refusal of the operation by the member's kind and present state.
QString stateRefusal(CardOp op, const QString& kind, const QString& state);
// `typedPassword` is compared inside the write for the operations that ask it.
QString changeState(const References::Chosen& member, CardOp op, const QDate& day,
                    const QString& typedPassword);
QString changePasswordRefusal(const QString& kind);
// What a card operation says when the password typed matched the member as
// read before its dialog, but no longer the row read inside its write.
inline const QString PasswordChangedText = QStringLiteral("密码已被其他电脑修改，请重新输入");
// The card operations that ask the card password compare `typedPassword`
// with the member row read inside their write: another PC may have changed
// the password while the dialog was open (PasswordChangedText, nothing written).
QString changePassword(const References::Chosen& member, const QString& typedPassword,
                       const QString& newPassword, const QDate& day);

// --- change of card ---
QString changeCardRefusal(const QString& kind);
// Refusal of a new card number for the member `code`.
QString newCardRefusal(const QString& code, const QString& newCard);
QString changeCard(const References::Chosen& member, const QString& typedPassword, const QString& newCard,
                   const QString& newPassword, const QDate& day);

// --- transfer between stored-value cards ---
QString transferRefusal(const QString& kind);
// Refusal of the receiving card found by its number.
QString transferTargetRefusal(const QSqlRecord& target);
// Refusal of the typed amount against a balance: not a number above 0, or
// more than the balance.
QString amountRefusal(const QString& amountText, Currency balance);
// The receiving member and the staff member are read inside the write too.
QString transfer(const References::Chosen& from, const QString& typedPassword, const References::Chosen& to,
                 const QString& amountText, const References::Chosen& staff, const QDate& day);

// --- points ---
void clearPoints(const QString& code); // redeemable points only
void clearAllPoints();

// --- paying a sale from the card ---
// Only a stored-value card in use may pay; the answer says why not otherwise.
enum class CardPay { Allowed, NotStoredValue, NotInUse };
CardPay cardPay(const QString& kind, const QString& state);
// Whether the member (a khinfo row; none: no) may pay a sale from the card.
bool mayPayFromCard(const QSqlRecord& member);

// --- how a chosen member shows in the sales windows (and the main window) ---
struct CardPresentation {
    bool known = false; // false: a kind that is none of the three leaves the window as it is
    QString caption;    // of the member label
    bool payButton = false;
    int tag = 0;
    bool cardMember = false;
};
CardPresentation presentation(const QString& kind, const QString& state, const QString& level);
// The same for a member row (khinfo).
CardPresentation presentation(const QSqlRecord& member);
} // namespace Members
