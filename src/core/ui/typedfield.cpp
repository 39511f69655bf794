/*
 * Reads number edits for the check at 确定. typed gives nothing when RefusedDigit reports the edit,
 * else parses its text by the field's rule. value then applies bound; refusal checks the fields in
 * order and returns the first one's message.
 */
#include "core/ui/typedfield.h"

#include "core/ui/numberkeys.h"

#include <QLineEdit>

namespace {
std::optional<double> typed(const TypedField::Field& f) {
    if (RefusedDigit(f.edit)) return std::nullopt;
    return typedNumber(f.edit->text(), f.empty, f.rule);
}
} // namespace

std::optional<double> TypedField::value(const Field& f) {
    const std::optional<double> v = typed(f);
    if (v && f.bound && !f.bound(*v).isEmpty()) return std::nullopt;
    return v;
}

QString TypedField::refusal(std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        const std::optional<double> v = typed(f);
        if (!v) return f.message.isEmpty() ? typedRefusal(f.caption) : f.message;
        if (f.bound)
            if (const QString beyond = f.bound(*v); !beyond.isEmpty()) return beyond;
    }
    return {};
}
