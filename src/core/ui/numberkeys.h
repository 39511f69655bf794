#pragma once
// The rule of typed numbers on an edit that takes a number.

#include "core/data/numberrule.h"

class QLineEdit;

// Gives the edit the rule of typed numbers: a key or a paste that would leave
// anything but (the beginning of) such a number is refused. Amounts paid or
// received take two decimals (the default), prices, rates, quantities and
// points four.
void InstallNumberKeys(QLineEdit* edit, NumberRule rule = PaidRule);
