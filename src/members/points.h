#pragma once
// The points bill and the gift goods without widgets. A bill adds or takes
// away a member's redeemable points (`khinfo.xuqiu`, never the accumulated
// `jifen`), journals the movement in `jfmx` and, with a gift, takes one gift
// off its stock; a gift made from goods also books a zero-price sales line
// "积分兑换" from the gift warehouse.

#include "core/data/quantity.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Points {
struct Bill {
    QString member;        // khinfo.bianhao
    QString staff;         // yewuyuan.bianhao
    bool subtract = false; // 减少; otherwise 增加
    QString pointsText;    // as typed: empty counts as 0; not read with a gift
    QString reason;        // 事由
    QString note;          // 备注
    QDate day;
    int gift = 0; // jfsp.id; 0 without a gift
    // The names the window shows, which name a member or staff member deleted
    // meanwhile.
    QString memberName, staffName;
};

// Typed points by the number rule (a minus told apart, so that it can be
// refused by name); empty is 0; nothing for text that is no such number.
std::optional<Quantity> parsePoints(const QString& text);
// Why a gift with that stock cannot be picked, or empty.
QString giftPickRefusal(Quantity giftStock);
// A gift as it is stored now.
struct Gift {
    int id = 0;
    QString name;
    Quantity stock, points;
};
// The gift of that id; none when it is no longer there.
std::optional<Gift> findGift(int id);
// Checks and writes the bill in one transaction, reading the member's points
// and the gift's stock and points inside it, so a second PC cannot spend them
// meanwhile and a gift always costs its own points. Points are compared and
// added at their four decimals, so the remaining points shown can be taken.
// Returns the refusal (nothing written) or an empty text; DbError rolls back.
QString save(const Bill& bill);

// 去除零库存赠品: deletes the gifts whose stock is exactly 0; returns how many.
int removeEmptyGifts();
} // namespace Points
