#include "core/ui/typedfield.h"

#include <QLineEdit>

std::optional<double> TypedField::value(const Field& f) {
    return typedNumber(f.edit->text(), f.empty, f.rule);
}

QString TypedField::refusal(std::initializer_list<Field> fields) {
    for (const Field& f : fields)
        if (!value(f)) return f.message.isEmpty() ? typedRefusal(f.caption) : f.message;
    return {};
}
