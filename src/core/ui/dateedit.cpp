#include "core/ui/dateedit.h"

#include "core/data/clock.h"
#include "core/ui/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace {
QDateTimeEdit::Section sectionOf(int part) {
    static const QDateTimeEdit::Section sections[] = {QDateTimeEdit::YearSection, QDateTimeEdit::MonthSection,
                                                      QDateTimeEdit::DaySection};
    return sections[qBound(0, part, 2)];
}

QString wrongDate(const QString& caption, const QString& shown) {
    return QString("%1“%2”不是正确的日期，请按 年-月-日 重新输入。").arg(caption, shown);
}

bool digitsOnly(const QString& s) {
    for (const QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A part holds as many digits as it can take: four for the year; two for the
// month and the day, or one that no two-digit month or day starts with.
bool isFull(int part, const QString& text) {
    if (text.isEmpty()) return false;
    if (part == 0) return text.size() >= 4;
    return text.size() >= 2 || text.at(0).digitValue() > (part == 1 ? 1 : 3);
}
} // namespace

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat("yyyy-MM-dd");
    lineEdit()->installEventFilter(this);
    // A date set by the program, chosen in the calendar or stepped with the
    // arrow keys replaces whatever was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_following) return;
        m_typing = false;
        m_wrong.clear();
        m_run.clear();
        m_movedFrom = -1;
    });
}

bool DateEdit::isBlank() const {
    return !specialValueText().isEmpty() && date() == minimumDate();
}

// The caption the field is named by: its own, or its label's without "：".
QString DateEdit::caption() const {
    QString text = property("dateCaption").toString();
    if (text.isEmpty()) {
        for (const QLabel* label : window()->findChildren<QLabel*>()) {
            if (label->buddy() == this) {
                text = label->text();
                break;
            }
        }
    }
    text.remove('&');
    text.removeIf([](QChar c) { return c.isSpace(); }); // "日    期：" is 日期
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(':'))
        text.chop(1);
    return text.isEmpty() ? QString("日期") : text;
}

QString DateEdit::refusal() const {
    return m_wrong.isEmpty() ? QString() : wrongDate(caption(), m_wrong);
}

int DateEdit::partAt(int position) const {
    return qMin(int(lineEdit()->text().left(position).count('-')), int(Day));
}

int DateEdit::cursorPart() const {
    const QLineEdit* edit = lineEdit();
    return partAt(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
}

// Typing begins with the parts the field shows (none in a blank field, or
// when all its text was deleted); the first digit starts `part` over.
void DateEdit::startTyping(int part, bool cleared) {
    m_typing = true;
    m_before = date();
    m_run.clear();
    m_movedFrom = -1;
    for (QString& p : m_parts)
        p.clear();
    if (!cleared && (!m_wrong.isEmpty() || !isBlank())) {
        const QStringList shown = (m_wrong.isEmpty() ? date().toString("yyyy-MM-dd") : m_wrong).split('-');
        for (int i = 0; i < 3 && i < shown.size(); ++i)
            m_parts[i] = shown.at(i);
    }
    m_part = qBound(int(Year), part, int(Day));
    m_fresh = true;
}

// A part left with one digit shows two, as the field shows its date.
void DateEdit::moveTo(int part) {
    if (m_part != Year && m_parts[m_part].size() == 1) m_parts[m_part].prepend('0');
    m_part = qBound(int(Year), part, int(Day));
    m_fresh = true;
}

void DateEdit::typeDigit(QChar c) {
    if (!m_typing) {
        const QLineEdit* edit = lineEdit();
        const bool whole = edit->text().trimmed().isEmpty() || edit->selectedText() == edit->text();
        startTyping(whole ? Year : cursorPart());
    }
    m_run += c;
    QString& p = m_parts[m_part];
    if (m_fresh || isFull(m_part, p)) p.clear();
    m_fresh = false;
    p += c;
    m_movedFrom = -1;
    if (isFull(m_part, p) && m_part < Day) {
        const int from = m_part;
        moveTo(m_part + 1);
        m_movedFrom = from;
    }
    showParts();
}

// After a part that moved on by itself the separator is already passed.
void DateEdit::typeSeparator() {
    if (!m_typing) startTyping(cursorPart());
    m_run += '-';
    if (m_movedFrom >= 0)
        m_movedFrom = -1;
    else if (m_part < Day)
        moveTo(m_part + 1);
    showParts();
}

// A run of keys that is a whole date by itself: two separators, or the eight
// digits of one.
bool DateEdit::runIsWhole() const {
    const int separators = m_run.count('-');
    return separators >= 2 || (separators == 0 && m_run.size() >= 8);
}

// The date of a year, month and day as typed; invalid when there is none
// (a year of one or two digits is of this century).
QDate DateEdit::readParts(const QString parts[3]) const {
    for (int i = 0; i < 3; ++i)
        if (parts[i].isEmpty() || !digitsOnly(parts[i])) return {};
    const QString& y = parts[Year];
    if (parts[Month].size() > 2 || parts[Day].size() > 2 || (y.size() != 4 && y.size() > 2)) return {};
    const int year = y.size() <= 2 ? 2000 + y.toInt() : y.toInt();
    const QDate d(year, parts[Month].toInt(), parts[Day].toInt());
    if (!d.isValid() || d < minimumDate() || d > maximumDate()) return {};
    if (d == minimumDate() && !specialValueText().isEmpty()) return {}; // that would show as blank
    return d;
}

QDate DateEdit::readWhole(const QString& text) const {
    QString t = text.trimmed();
    t.replace('/', '-').replace('.', '-');
    QStringList parts = t.split('-');
    if (parts.size() == 1 && t.size() == 8 && digitsOnly(t)) parts = {t.left(4), t.mid(4, 2), t.mid(6, 2)};
    if (parts.size() != 3) return {};
    const QString p[3] = {parts.at(0), parts.at(1), parts.at(2)};
    return readParts(p);
}

// What the keys typed make: a whole run read whole, else the parts.
QDate DateEdit::typedDate(QString& shown) const {
    if (runIsWhole()) {
        shown = m_run;
        return readWhole(m_run);
    }
    shown = m_parts[Year] + '-' + m_parts[Month] + '-' + m_parts[Day];
    return readParts(m_parts);
}

// Takes the date typed; one that is no date stays shown, the field keeping
// its date, and is told when `tell`. True when the field holds its date.
bool DateEdit::finishTyping(bool tell) {
    if (!m_typing) return m_wrong.isEmpty();
    m_typing = false;
    m_movedFrom = -1;
    moveTo(m_part); // the part left shows two digits
    const bool nothing = m_parts[Year].isEmpty() && m_parts[Month].isEmpty() && m_parts[Day].isEmpty();
    QString shown;
    const QDate typed = typedDate(shown);
    m_run.clear();
    // A field that may be blank is left blank with nothing typed in it.
    const bool blank = nothing && !specialValueText().isEmpty();
    if (typed.isValid() || blank) {
        m_wrong.clear();
        follow(typed.isValid() ? typed : minimumDate());
        showValue();
        return true;
    }
    follow(m_before);
    m_wrong = shown;
    showText(m_wrong, wrongPart());
    if (tell) this->tell();
    return false;
}

void DateEdit::tell() {
    // Where the focus went: the click on 确定 that left the field is not told
    // twice; the next click is (the message box ran the events between).
    m_toldFor = QApplication::focusWidget();
    QTimer::singleShot(0, this, [this] { m_toldFor = nullptr; });
    Prompt::message(refusal());
}

// The field's own text goes past the spin box, which would take a date from
// each acceptable text and cut what is no date (February 30 to the 28th).
void DateEdit::showText(const QString& text, int part) {
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    const QValidator* rule = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(rule);
    const QStringList parts = text.split('-');
    if (parts.size() != 3) {
        edit->selectAll();
        return;
    }
    int start = 0;
    for (int i = 0; i < part; ++i)
        start += parts.at(i).size() + 1;
    const int length = parts.at(part).size();
    if (length > 0 && (!m_typing || m_fresh))
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(start + length);
}

// While the parts typed make a date the field holds it, as a spin box holds
// what it shows; otherwise the date it held before the typing.
void DateEdit::showParts() {
    const QDate typed = readParts(m_parts);
    follow(typed.isValid() ? typed : m_before);
    showText(m_parts[Year] + '-' + m_parts[Month] + '-' + m_parts[Day], m_part);
}

void DateEdit::follow(const QDate& d) {
    if (d == date()) return;
    m_following = true;
    setDate(d);
    m_following = false;
}

void DateEdit::showValue() {
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(isBlank() ? specialValueText() : textFromDateTime(dateTime()));
}

// The first part of what is shown that cannot be.
int DateEdit::wrongPart() const {
    const QStringList parts = m_wrong.split('-');
    if (parts.size() != 3) return Year;
    const QString& y = parts.at(0);
    if (y.isEmpty() || !digitsOnly(y) || (y.size() != 4 && y.size() > 2)) return Year;
    const int month = digitsOnly(parts.at(1)) ? parts.at(1).toInt() : 0;
    if (parts.at(1).isEmpty() || month < 1 || month > 12) return Month;
    return Day;
}

void DateEdit::dropTyped() {
    m_typing = false;
    m_wrong.clear();
    m_run.clear();
    m_movedFrom = -1;
    showValue();
}

bool DateEdit::Refused(QWidget* window) {
    for (QDateEdit* shown : window->findChildren<QDateEdit*>()) {
        auto* field = dynamic_cast<DateEdit*>(shown); // (a date field of a view is a plain one)
        if (!field) continue;
        field->finishTyping(false);
        if (field->m_wrong.isEmpty()) continue;
        if (!field->m_toldFor || field->m_toldFor != QApplication::focusWidget())
            Prompt::message(field->refusal());
        field->m_toldFor = nullptr;
        field->setFocus(Qt::OtherFocusReason);
        field->showText(field->m_wrong, field->wrongPart());
        return true;
    }
    return false;
}

// Tab and Shift+Tab count from the part just typed, also when its last digit
// moved the cursor on by itself; the field is left from its last part (first,
// backwards), and at once after a whole date. A press on the text (a click
// that reached the field rather than its edit) is the edit's, as it would be
// on the screen.
bool DateEdit::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && !isReadOnly()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            m_toldFor = nullptr;
            const bool whole = m_typing && runIsWhole();
            const int from = m_movedFrom >= 0 ? m_movedFrom : (m_typing ? m_part : cursorPart());
            const int to = from + (forward ? 1 : -1);
            m_movedFrom = -1;
            if (whole || to < Year || to > Day) {
                QWidget::focusNextPrevChild(forward); // leaving reads the run typed
                return true;
            }
            m_run.clear();
            if (m_typing) {
                moveTo(to);
                showParts();
            } else if (isBlank() || !m_wrong.isEmpty()) {
                // The parts of a blank field or of one that is no date are the field's own.
                startTyping(to);
                showParts();
            } else {
                setSelectedSection(sectionOf(to));
            }
            return true;
        }
    }
    const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                       e->type() == QEvent::MouseButtonDblClick;
    if (mouse) {
        auto* m = static_cast<QMouseEvent*>(e);
        QLineEdit* edit = lineEdit();
        if (edit->isVisible() && edit->geometry().contains(m->position().toPoint())) {
            QMouseEvent onText(m->type(), edit->mapFrom(this, m->position()), m->scenePosition(),
                               m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                               m->pointingDevice());
            QCoreApplication::sendEvent(edit, &onText);
            e->setAccepted(onText.isAccepted());
            return true;
        }
    }
    return QDateEdit::event(e);
}

// A click into the text puts the cursor into the part clicked: the digits
// that follow start that part over, and a whole date typed then is read whole.
bool DateEdit::eventFilter(QObject* watched, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    if (watched == lineEdit() && press && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        !isReadOnly()) {
        m_toldFor = nullptr;
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        const int part =
            partAt(lineEdit()->cursorPositionAt(static_cast<QMouseEvent*>(e)->position().toPoint()));
        if (m_typing)
            moveTo(part);
        else
            startTyping(part);
        m_movedFrom = -1;
        m_run.clear();
        showParts();
        return true;
    }
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease && !isReadOnly()) return true;
    return QDateEdit::eventFilter(watched, e);
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    m_toldFor = nullptr;
    if (e->matches(QKeySequence::Paste)) {
        pasteDate();
        return;
    }
    const QString text = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && text.size() == 1;
    const QChar c = plain ? text.at(0) : QChar();
    if (c >= '0' && c <= '9') {
        typeDigit(c);
        e->accept();
        return;
    }
    if (c == '-' || c == '/' || c == '.') {
        typeSeparator();
        e->accept();
        return;
    }
    const QLineEdit* edit = lineEdit();
    const bool all = !edit->text().isEmpty() && edit->selectedText() == edit->text();
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (!m_typing) startTyping(all ? Year : cursorPart(), all);
        if (!all) {
            QString& p = m_parts[m_part];
            if (m_fresh || e->key() == Qt::Key_Delete)
                p.clear();
            else
                p.chop(1);
        }
        m_fresh = false;
        m_movedFrom = -1;
        m_run.clear();
        showParts();
        e->accept();
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_typing || !m_wrong.isEmpty() || isBlank()) {
            const int at = m_typing ? m_part : cursorPart();
            int to = e->key() == Qt::Key_Left ? at - 1 : at + 1;
            if (e->key() == Qt::Key_Home) to = Year;
            if (e->key() == Qt::Key_End) to = Day;
            if (m_typing)
                moveTo(to);
            else
                startTyping(to);
            m_movedFrom = -1;
            m_run.clear();
            showParts();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Steps from the date typed; there is none to step from while the field shows no date.
        const int at = m_typing ? m_part : cursorPart();
        if (!finishTyping(false) || isBlank()) {
            e->accept();
            return;
        }
        setSelectedSection(sectionOf(at));
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // What is no date is not handed to the spin box, which would make a date of it.
        if (!finishTyping(true)) {
            e->ignore();
            return;
        }
        break;
    default:
        if ((m_typing || !m_wrong.isEmpty()) && !text.isEmpty() && text.at(0).isPrint()) {
            e->accept(); // no other character belongs to a date
            return;
        }
        break;
    }
    QDateEdit::keyPressEvent(e);
}

void DateEdit::focusInEvent(QFocusEvent* e) {
    QDateEdit::focusInEvent(e); // shows the date again and selects its first (last) part
    if (m_typing)
        showParts();
    else if (!m_wrong.isEmpty())
        showText(m_wrong, wrongPart());
}

// Leaving the field takes what was typed, or tells that it is no date; the
// window losing the focus (a message, another program) leaves the typing as it
// is, and opening the calendar takes it without a word.
void DateEdit::focusOutEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
    if (reason != Qt::ActiveWindowFocusReason) finishTyping(reason != Qt::PopupFocusReason);
    // The edit's own leaving would make a date of what is no date (February 30
    // as the 28th): it leaves the date held, and what was typed is shown again.
    showValue();
    QDateEdit::focusOutEvent(e);
    if (m_typing)
        showParts();
    else if (!m_wrong.isEmpty())
        showText(m_wrong, wrongPart());
}

void DateEdit::pasteDate() {
    const QString text = QApplication::clipboard()->text().trimmed();
    QDate read = Clock::readDate(text);
    if (!read.isValid() || read < minimumDate() || read > maximumDate()) read = readWhole(text);
    if (!read.isValid()) {
        Prompt::message(wrongDate(caption(), text));
        return;
    }
    m_typing = false;
    m_wrong.clear();
    m_run.clear();
    if (read == date())
        showValue();
    else
        setDate(read);
    selectAll();
}
