#pragma once
// A figure as a list, a footer or a printout shows it, for the sums under
// the rows: every footer, 合计 and grouping adds the rows' figures as they
// are shown, whichever way the rows were read (held, in steps, sorted,
// worked out), so that the rows add up to the sum under them.

#include "core/data/currency.h"

#include <QVariant>

// The figure at `decimals` places (0..4; any other: four), rounded half away
// from zero from its 15-significant-digit form, as the grid and fixedText
// show it: 5.25475 (stored as 5.2547499...) shows 5.2548.
Currency shownFigure(double value, int decimals);
// The same of a database value: Null and anything unreadable count as 0.
Currency shownFigure(const QVariant& value, int decimals);
