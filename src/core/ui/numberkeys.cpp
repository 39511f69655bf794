#include "core/ui/numberkeys.h"

#include "core/data/currency.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// Checks keys, paste, drops and input-method text alike: an edit that would
// leave the text no beginning of a number is undone by the edit itself.
class NumberValidator : public QValidator {
  public:
    NumberValidator(NumberRule rule, QObject* parent) : QValidator(parent), m_rule(rule) {}
    State validate(QString& input, int& pos) const override {
        if (numberBeginning(input, m_rule)) return Acceptable;
        // A number copied from a spreadsheet cell or a page brings blanks or
        // a line end along; the number itself is taken, the blanks dropped.
        const QString number = input.trimmed();
        if (number.size() == input.size() || !numberBeginning(number, m_rule)) return Invalid;
        const qsizetype lead = input.indexOf(number);
        pos = int(qBound<qsizetype>(0, pos - lead, number.size()));
        input = number;
        return Acceptable;
    }

  private:
    NumberRule m_rule;
};
} // namespace

void InstallNumberKeys(QLineEdit* edit, NumberRule rule) {
    edit->setValidator(new NumberValidator(rule, edit));
}
