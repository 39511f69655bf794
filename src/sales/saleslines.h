#pragma once
// The fields of a bill's lines that a user can see, with their captions: the
// sales grids show them and the receipt layout names them.

#include <QList>
#include <QString>

struct SalesLineField {
    QString field;
    QString caption;
};

// In grid order; captions of goods fields come from [sp], the kind's from [xs].
QList<SalesLineField> SalesLineFields();
