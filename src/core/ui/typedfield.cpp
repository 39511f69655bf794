#include "core/ui/typedfield.h"

#include <QLineEdit>

std::optional<double> TypedField::value(const Field& f) {
    const std::optional<double> v = typedNumber(f.edit->text(), f.empty, f.rule);
    if (v && f.takes && !f.takes(*v)) return std::nullopt;
    return v;
}

QString TypedField::refusal(std::initializer_list<Field> fields) {
    for (const Field& f : fields)
        if (!value(f)) return f.message.isEmpty() ? typedRefusal(f.caption) : f.message;
    return {};
}
