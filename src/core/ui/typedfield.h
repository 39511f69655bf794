#pragma once
// The check at 确定 of the amount, quantity and factor edits. Their key filter
// lets no letter or minus sign through, but pasted text gets past it, so a
// window reads each edit once more before it writes anything.

#include "core/data/currency.h"

#include <QString>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace TypedField {
enum class Kind { Amount, Number };

struct Field {
    const QLineEdit* edit;
    QString caption;             // the field's label without "：", named in the refusal
    Kind kind = Kind::Amount;    // an amount must also fit in money
    std::optional<double> empty; // what an empty edit counts as; none: an empty edit is refused
};

// "请输入正确的" + the caption.
QString refusalOf(const QString& caption);
// The refusal of the first field that is not a number, is negative or is beyond
// what money holds; empty when every field can be right.
QString refusal(std::initializer_list<Field> fields);
} // namespace TypedField
