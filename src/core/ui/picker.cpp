/*
 * Puts a picker's choice into a line edit, showing the text and keeping the code in the edit's
 * tool tip, and builds the receivers that pickers call back. Receivers hold the edit through a
 * QPointer, so a choice arriving after the edit is destroyed does nothing.
 */
#include "core/ui/picker.h"

#include "core/data/dm.h"

#include <QEvent>
#include <QLineEdit>
#include <QSqlRecord>

namespace {
class ClickOpens : public QObject {
  public:
    // Parented to the edit, so the filter lives exactly as long as the edit it watches.
    ClickOpens(QLineEdit* edit, std::function<void()> open) : QObject(edit), m_open(std::move(open)) {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Every mouse release opens the picker, and the event still passes on to the edit.
        if (e->type() == QEvent::MouseButtonRelease) m_open();
        return QObject::eventFilter(watched, e);
    }

  private:
    std::function<void()> m_open;
};
} // namespace

Picker::Take Picker::into(QLineEdit* edit) {
    QPointer<QLineEdit> held(edit);
    return [held](const QString& text, const QString& code) {
        if (held) setChoice(held, text, code);
    };
}

Picker::TakeRecord Picker::recordInto(QLineEdit* edit) {
    QPointer<QLineEdit> held(edit);
    return [held](const QSqlRecord& record) {
        if (held) setChoice(held, record.value("mingcheng").toString(), record.value("bianhao").toString());
    };
}

Picker::TakeOrRefuse Picker::taking(Take take) {
    // Always answers an empty string, so every choice is accepted; a null take accepts without
    // storing anything.
    return [take = std::move(take)](const QString& text, const QString& code) {
        if (take) take(text, code);
        return QString();
    };
}

void Picker::setChoice(QLineEdit* edit, const QString& text, const QString& code) {
    if (!edit) return;
    edit->setText(text);
    edit->setToolTip(code);
}

QString Picker::code(const QLineEdit* edit) {
    // The code is the tool tip; a null edit gives an empty string.
    return edit ? edit->toolTip() : QString();
}

void Picker::clear(QLineEdit* edit) {
    setChoice(edit, {}, {});
}

void Picker::setLoginStaff(QLineEdit* edit) {
    // Without a staff code, or with a code no longer in yewuyuan, the edit is left as it was.
    if (dm->LoginStaffCode.isEmpty()) return;
    QSqlQuery staff =
        dm->OpenSQL("select bianhao, mingcheng from yewuyuan where bianhao = ?", {dm->LoginStaffCode});
    if (staff.next()) setChoice(edit, staff.value(1).toString(), staff.value(0).toString());
}

void Picker::openOnClick(QLineEdit* edit, std::function<void()> open) {
    if (edit) new ClickOpens(edit, std::move(open));
}
