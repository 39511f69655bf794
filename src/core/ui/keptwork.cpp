#include "core/ui/keptwork.h"

#include "core/data/recordedit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>
#include <algorithm>

namespace {
// What a control holds, as far as a user sets it; empty for a widget that is no control.
QVariantList stateOf(const QWidget* w) {
    // A picker keeps its code beside its text.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return {e->text(), e->toolTip()};
    if (auto* c = qobject_cast<const QComboBox*>(w)) return {c->currentIndex(), c->currentText()};
    if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return {d->dateTime()};
    if (auto* s = qobject_cast<const QSpinBox*>(w)) return {s->value()};
    if (auto* s = qobject_cast<const QDoubleSpinBox*>(w)) return {s->value()};
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return {t->toPlainText()};
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return {t->toPlainText()};
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) return {b->isChecked()};
    return {};
}

void setState(QWidget* w, const QVariantList& s) {
    if (stateOf(w) == s) return; // set again, it would fire its signals for nothing
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(s[0].toString());
        e->setToolTip(s[1].toString());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(s[0].toInt());
        if (c->isEditable()) c->setEditText(s[1].toString());
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        d->setDateTime(s[0].toDateTime());
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
        sp->setValue(s[0].toInt());
    } else if (auto* dsp = qobject_cast<QDoubleSpinBox*>(w)) {
        dsp->setValue(s[0].toDouble());
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(s[0].toString());
    } else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
        pt->setPlainText(s[0].toString());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(s[0].toBool());
    }
}

// The controls of the window, not the parts of a control (the edit of a combo
// or a date, a calendar's buttons).
QList<QWidget*> controlsOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window->window() || stateOf(w).isEmpty()) continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != window && !part; p = p->parentWidget())
            part = qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p);
        if (!part) out << w;
    }
    return out;
}

using States = QList<QVariantList>;

States statesOf(const QList<QWidget*>& controls) {
    States out;
    for (const QWidget* w : controls)
        out << stateOf(w);
    return out;
}

// The caption of a control as its label shows it (the label whose buddy it
// is, or the one named "Rz" and its name), without the colon and the spacing.
QString captionOf(QWidget* window, const QWidget* control) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    auto found =
        std::find_if(labels.cbegin(), labels.cend(), [&](const QLabel* l) { return l->buddy() == control; });
    if (found == labels.cend() && !control->objectName().isEmpty())
        found = std::find_if(labels.cbegin(), labels.cend(), [&](const QLabel* l) {
            return l->objectName() == "Rz" + control->objectName();
        });
    if (found == labels.cend()) return {};
    QString text = (*found)->text();
    text.remove('&').remove(' ').remove(QChar(0x3000));
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(':'))
        text.chop(1);
    return text;
}
} // namespace

QStringList KeptWork::showChanged(QWidget* window, const QSqlRecord& before, const QSqlRecord& now,
                                  const std::function<void(const QSqlRecord&)>& show) {
    const QList<QWidget*> controls = controlsOf(window);
    QList<QPointer<QWidget>> held(controls.cbegin(), controls.cend());
    const States typed = statesOf(controls);
    show(before);
    const States shownBefore = statesOf(controls);
    show(now);
    const States shownNow = statesOf(controls);
    QList<bool> anew;
    QStringList fields;
    for (int i = 0; i < controls.size(); ++i) {
        const bool changed = shownNow[i] != shownBefore[i];
        anew << (changed || (held[i] && !held[i]->isEnabled()));
        if (!changed) continue;
        const QString caption = captionOf(window, controls[i]);
        if (!caption.isEmpty() && !fields.contains(caption)) fields << caption;
    }
    // Twice: a choice given back may clear or fill the fields that depend on
    // it, which then get back what the user left in them too.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < controls.size(); ++i)
            if (held[i] && !anew[i]) setState(held[i], typed[i]);
    return fields;
}

QString KeptWork::message(const QString& refusal, const QStringList& fields) {
    const QString lead = refusal == RecordEdit::ChangedText ? RecordEdit::ChangedLead : refusal;
    if (fields.isEmpty()) return lead + "窗口中其余各项仍是您填写的，请核对后重新确定。";
    return lead + "其他电脑修改了" + fields.join("、") +
           "，窗口中已显示现在的内容；其余各项仍是您填写的，请核对后重新确定。";
}
