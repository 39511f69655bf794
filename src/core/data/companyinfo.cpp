/*
 * Reads and writes the single company row. read serves the data module's cached query, row reads
 * the table directly, and save writes inside an immediate transaction and then refreshes the
 * cache, so read reflects the save.
 */
#include "core/data/companyinfo.h"

#include "core/data/db.h"
#include "core/data/dm.h"

CompanyInfo Company::read() {
    const QVector<QSqlRecord>& rows = dm->qrycompany.rows();
    // An empty cache gives an all-empty CompanyInfo, not an error.
    if (rows.isEmpty()) return {};
    const QSqlRecord& r = rows.first();
    return {r.value("userunitname").toString(), r.value("Contact").toString(), r.value("Address").toString(),
            r.value("Phone").toString()};
}

QString Company::name() {
    return read().userunitname;
}

QSqlRecord Company::row() {
    QSqlQuery q = dm->OpenSQL("select * from company limit 1");
    return q.next() ? q.record() : QSqlRecord();
}

RecordEdit::Values Company::values(const CompanyInfo& info) {
    return {{"userunitname", info.userunitname},
            {"Contact", info.Contact},
            {"Address", info.Address},
            {"Phone", info.Phone}};
}

void Company::save(const CompanyInfo& info, const RecordEdit::Shown& shown) {
    {
        Transaction t(dm->ADOConnection1(), Transaction::Immediate);
        // The existence check runs inside the write lock, so two PCs saving at once cannot both
        // insert a first row.
        if (dm->Exists("select 1 from company")) {
            // The one row of the table: no key names it.
            RecordEdit::write("company", {}, {}, shown, values(info));
        } else {
            dm->ExecSQL("insert into company (userunitname, Contact, Address, Phone) values (?, ?, ?, ?)",
                        {info.userunitname, info.Contact, info.Address, info.Phone});
        }
        t.commit();
    }
    // Refreshed after the transaction's scope has closed, so the cache reads the committed row.
    dm->qrycompany.refresh();
}
