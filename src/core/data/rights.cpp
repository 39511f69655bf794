// Rights: a login holds a right unless its grant row for it says enable = 0.

#include "core/data/dm.h"

#include "core/data/notice.h"

int Tdm::RightId(const QString& code) const {
    const QVariant id = Scalar("select id from pass where compass = ? order by id limit 1", {code});
    return id.isValid() ? id.toInt() : -1;
}

bool Tdm::HasRight(int loginId, int rightId) const {
    // A code missing from the catalogue refuses instead of granting by accident.
    if (rightId < 0) return false;
    const QVariant enable =
        Scalar("select enable from logpass where logid = ? and passid = ?", {loginId, rightId});
    return enable.isNull() || !enable.isValid() || enable.toInt() != 0;
}

bool Tdm::HasRight(const QString& code) const {
    return HasRight(LoginId, RightId(code));
}

bool Tdm::CheckRight(const QString& code, const QString& refusal) const {
    if (HasRight(code)) return true;
    Notice::message(refusal);
    return false;
}
