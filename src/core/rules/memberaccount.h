#pragma once
// A member's account in `khinfo`: the money on a stored-value card
// (`yucunje`), the total spent (`jiesuanje`), the uses left and used on a
// count card (`qiankuanje`, `kaihuhang`) and the accumulated and redeemable
// points (`jifen`, `xuqiu`). Every save that changes them goes through
// change(), which reads the row inside the caller's open transaction, adds in
// exact fen through Currency and points at their four decimals through
// Quantity, and writes the results, so no sum of doubles is ever stored, a card
// balance is always whole fen and taking the points shown leaves exactly 0.
// Database errors propagate as DbError.

#include "core/data/currency.h"
#include "core/data/quantity.h"

#include <QString>
#include <optional>

namespace MemberAccount {
struct Account {
    Currency balance;    // `yucunje`
    Currency spent;      // `jiesuanje`
    double uses = 0;     // `qiankuanje`
    double used = 0;     // `kaihuhang`
    Quantity points;     // `jifen`
    Quantity redeemable; // `xuqiu`
};
// What an operation adds to each part (negative to take away).
using Change = Account;

// The member's account; nothing for an unknown member. Null columns count as 0;
// points stored with a binary residue read at their four decimals.
std::optional<Account> read(const QString& member);
// A balance as the card shows it and as every check compares it: to the fen.
// A balance saved with a fraction of a fen before is taken as shown.
Currency shown(Currency balance);
// The account after the change: money is the shown amount plus the change
// rounded to the fen, so that taking the whole shown balance leaves exactly 0.
// A balance, total or points that money cannot hold is refused
// (RecordEdit::Refused naming it), so the caller's save rolls back.
Account changed(const Account& a, const Change& c);
// Applies the change to the stored row and returns the account as written;
// nothing (and no write) for an unknown member.
std::optional<Account> change(const QString& member, const Change& c);
} // namespace MemberAccount
