#pragma once
// The date field of every window: the short-date format with its calendar;
// a date typed from the keyboard or pasted keeps what was typed.
//
// A whole date typed over the field ("1990-05-17", "1990/5/17", "1990.5.17",
// "19900517") starts at the year, "-", "/" and "." moving to the next part,
// and is read as a whole when the field is left (Tab, Enter, a click
// elsewhere): one that is no date leaves the field as it was before the
// typing. The same holds after a mouse click anywhere in the field: a whole
// date typed then replaces the date, while fewer digits change only the part
// that was clicked, as the parts show. A pasted date is read the same way. A
// blank field (a date shown by its special value text) takes typing from
// today's date.
//
// Typed part by part, Tab moves from the year to the month to the day, and
// the field is left only from the day: "2023", Tab, "7", Tab, "9" is
// 2023-07-09, though the year's fourth digit and the 7 already moved the
// cursor on by themselves.

#include <QDate>
#include <QDateEdit>

class DateEdit : public QDateEdit {
  public:
    explicit DateEdit(QWidget* parent = nullptr);

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    bool typingStarts() const;
    void startTyping();
    bool finishTyping();
    void pasteDate();

    QString m_typed; // the keys of a whole date being typed
    bool m_typing = false;
    QDate m_before;         // the date shown before it
    QString m_blank;        // the special value text a blank field had
    bool m_movedOn = false; // the last digit filled its part and moved to the next (no Tab since)
    bool m_clicked = false; // a click put the cursor into a part, and no key came since
};
