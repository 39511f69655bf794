#include "core/ui/typedfield.h"

#include <QLineEdit>

QString TypedField::refusalOf(const QString& caption) {
    return "请输入正确的" + caption;
}

QString TypedField::refusal(std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        const QString text = f.edit->text();
        const bool good =
            f.kind == Kind::Amount
                ? typedAmount(text, f.empty ? std::optional(Currency::fromDouble(*f.empty)) : std::nullopt)
                      .has_value()
                : typedNumber(text, f.empty).has_value();
        if (!good) return refusalOf(f.caption);
    }
    return {};
}
