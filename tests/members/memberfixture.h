/*
 * Writes test members straight into khinfo and reads single columns back. FixtureMember defaults a
 * member to state 使用 and zero figures, and addMember binds its fields in the insert's column
 * order: the password goes into two columns, and the last two columns are set to 0.
 */
#pragma once
// Members as the tests need them, written straight into khinfo.

#include "core/data/dm.h"

struct FixtureMember {
    QString code, card, name, kind, state = "使用", password;
    double balance = 0, uses = 0, points = 0, accumulated = 0;
    QString level, phone;
};

inline void addMember(const FixtureMember& m) {
    dm->ExecSQL(
        "insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, yinyangzh, zhulxr, yucunje, "
        "qiankuanje, xuqiu, jifen, zhuangtai, shouji, jiesuanje, kaihuhang) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
        {m.code, m.card, m.name, m.kind, m.state, m.password, m.password, m.balance, m.uses, m.points,
         m.accumulated, m.level, m.phone});
}

inline QVariant memberValue(const QString& code, const QString& column) {
    // The column name is formatted into the query text and only the code is bound, so column must
    // be a real khinfo column.
    return dm->Scalar(QString("select %1 from khinfo where bianhao = ?").arg(column), {code});
}
