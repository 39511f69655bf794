#pragma once
// The shop's own row, table `company`: its name titles the main window and
// every printed report. The company window edits it.

#include "core/data/recordedit.h"

#include <QSqlRecord>
#include <QString>

struct CompanyInfo {
    QString userunitname;
    QString Contact;
    QString Address;
    QString Phone;
};

namespace Company {
// The row as the data module holds it; all empty when there is none.
CompanyInfo read();
QString name();
// The row as it stands in the database now; empty when there is none.
QSqlRecord row();
// The row the window's fields give, as its save writes it.
RecordEdit::Values values(const CompanyInfo& info);
// Appends the row when there is none, else writes what the user changed
// since the window showed it as `shown` (RecordEdit::Update: Changed when
// another PC changed such a field meanwhile, nothing written then). The data
// module's copy is read again.
void save(const CompanyInfo& info, const RecordEdit::Shown& shown);
} // namespace Company
