#pragma once
// Emptying the database for a fresh start: everything but the protected
// logins, or only the documents and journals while the master data stays.

#include <QString>
#include <QStringList>

namespace ClearData {
// The tables 清除所有数据 empties, in order ("log" keeps the logins whose qx is set).
QStringList allTables();
// The tables 保留基本数据 empties, in order.
QStringList businessTables();

// Deletes the rows of every listed table the database has, in the caller's
// transaction; `log` keeps its protected logins. Throws DbError.
void ClearTables(const QStringList& tables);

// The boxes of the options dialog, in their order.
struct KeepOptions {
    bool clearStock = false;         // delete stock rows (else set their quantity to 0)
    bool supplierReceivable = false; // gy.qiankuanje = 0
    bool supplierPayable = false;    // gy.yucunje = 0
    bool supplierSettlement = false; // gy.jiesuanje = 0
    bool memberReceivable = false;   // khinfo.qiankuanje = 0
    bool memberPayable = false;      // khinfo.yucunje = 0
    bool memberSettlement = false;   // khinfo.jiesuanje = 0
};

// 清除所有数据 in one transaction: on an error nothing is cleared. The
// passwords of the kept logins are emptied, and the fund accounts every
// database must hold are written again. Throws DbError.
void all();
// 保留基本数据 in one transaction. Throws DbError.
void keepBasic(const KeepOptions& options);
} // namespace ClearData
