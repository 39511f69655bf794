#pragma once
// The check at 确定 of the edits that take a number. Their rule refuses keys
// and paste that make no number, but a window may still hold text it set
// itself, so a window reads each edit once more before it writes anything.
// The reading of the text and the refusal's wording are core/data's.

#include "core/data/currency.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace TypedField {
struct Field {
    const QLineEdit* edit;
    QString caption;             // the field's label without "：", named in the refusal
    NumberRule rule = PaidRule;  // decimals, and whether a minus may lead
    std::optional<double> empty; // what an empty edit counts as; none: an empty edit is refused
    QString message = {};        // the field's own refusal, else "请输入正确的" + the caption
    // What the value goes into, when that bounds it further: the refusal of
    // a price, quantity or discount whose document line (or bill) would come
    // to an amount beyond what money holds, naming which; empty when it fits.
    std::function<QString(double)> bound = {};
};

// The field's value: `empty` for an empty edit, else the number it holds;
// nothing when it holds no such number, one its `bound` refuses, or when a
// whole digit typed beyond what it holds was refused since its text changed
// (the text is then not the number the user typed).
std::optional<double> value(const Field& field);
// The refusal of the first field that does not hold such a number; empty
// when every field is right.
QString refusal(std::initializer_list<Field> fields);
} // namespace TypedField
