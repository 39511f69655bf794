#include "core/ui/numberkeys.h"

#include "core/data/currency.h"
#include "core/ui/prompt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {
const char* const RefusedProperty = "numberKeysRefusedDigit";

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

// Tells a digit beyond what the field holds before the validator drops it:
// a fourteenth digit dropped unseen leaves a number ten times smaller than
// the one typed. The edit keeps its text and remembers a refused whole digit
// until its text changes, so that 确定 does not take the shorter number.
class BeyondDigits : public QObject {
  public:
    static constexpr const char* Name = "numberKeysBeyondDigits";
    BeyondDigits(NumberRule rule, QLineEdit* edit) : QObject(edit), m_rule(rule) {
        setObjectName(Name);
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [edit] { edit->setProperty(RefusedProperty, QVariant()); });
    }
    void setRule(NumberRule rule) { m_rule = rule; }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || edit->isReadOnly()) return false;
        QString inserted;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Paste))
                inserted = QGuiApplication::clipboard()->text();
            else if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && k->text().size() == 1 &&
                     k->text().at(0).isPrint())
                inserted = k->text();
            else
                return false;
        } else if (e->type() == QEvent::InputMethod) {
            inserted = static_cast<const QInputMethodEvent*>(e)->commitString();
            if (inserted.isEmpty()) return false;
        } else {
            return false;
        }
        QString after = edit->text();
        if (edit->hasSelectedText())
            after.replace(edit->selectionStart(), edit->selectionLength(), inserted);
        else
            after.insert(edit->cursorPosition(), inserted);
        after = after.trimmed();
        if (numberBeginning(after, m_rule)) return false;
        bool wholeDigits = false;
        const QString why = beyondField(after, m_rule, &wholeDigits);
        if (why.isEmpty()) return false; // anything else the validator refuses as before
        // A decimal beyond the field's places leaves the number as near as it
        // holds; a whole digit dropped would leave one ten times smaller.
        if (wholeDigits) edit->setProperty(RefusedProperty, true);
        const QPointer<QLineEdit> guard(edit);
        Prompt::message(why);
        if (guard) guard->setFocus(); // text and caret as they were
        return true;
    }

  private:
    NumberRule m_rule;
};
} // namespace

void InstallNumberKeys(QLineEdit* edit, NumberRule rule) {
    edit->setValidator(new NumberValidator(rule, edit));
    if (QObject* watch = edit->findChild<QObject*>(BeyondDigits::Name, Qt::FindDirectChildrenOnly)) {
        static_cast<BeyondDigits*>(watch)->setRule(rule);
        return;
    }
    edit->installEventFilter(new BeyondDigits(rule, edit));
}

bool RefusedDigit(const QLineEdit* edit) {
    return edit && edit->property(RefusedProperty).toBool();
}
