#pragma once
// The rule of typed numbers on an edit that takes a number.

#include "core/data/numberrule.h"

class QLineEdit;

// Gives the edit the rule of typed numbers: a key or a paste that would leave
// anything but (the beginning of) such a number is refused. Amounts paid or
// received take two decimals (the default), prices, rates, quantities and
// points four. A digit more than the field holds (a fourteenth whole digit,
// a decimal beyond its places), typed or pasted, is refused with a message
// rather than dropped unseen.
void InstallNumberKeys(QLineEdit* edit, NumberRule rule = PaidRule);

// Whether a whole digit beyond what the edit holds was refused since its text
// last changed: the text is then not the number the user typed, and the check
// at 确定 (TypedField) refuses it.
bool RefusedDigit(const QLineEdit* edit);
