#pragma once
// What a picker offers: the codes of every row its list shows, sorted.

#include "core/ui/datagrid.h"

#include <QDialog>

inline QStringList listed(QDialog* picker) {
    auto* grid = picker->findChild<DataGrid*>("DBGridEh1");
    if (!grid) qFatal("no list DBGridEh1 in %s", qPrintable(picker->objectName()));
    grid->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        out << grid->value(r, "bianhao").toString();
    out.sort();
    return out;
}
