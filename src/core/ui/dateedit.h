#pragma once
// The date field of every window: the short-date format with its calendar;
// a date typed from the keyboard or pasted keeps what was typed.
//
// A whole date typed over the field ("1990-05-17", "1990/5/17", "1990.5.17",
// "19900517") starts at the year, "-", "/" and "." moving to the next part,
// and is read as a whole when the field is left (Tab, Enter, a click
// elsewhere): one that is no date leaves the field as it was before the
// typing. A pasted date is read the same way. A blank field (a date shown by
// its special value text) takes typing from today's date.

#include <QDate>
#include <QDateEdit>

class DateEdit : public QDateEdit {
  public:
    explicit DateEdit(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    bool typingStarts() const;
    void startTyping();
    void finishTyping();
    void pasteDate();

    QString m_typed; // the keys of a whole date being typed
    bool m_typing = false;
    QDate m_before;         // the date shown before it
    QString m_blank;        // the special value text a blank field had
    bool m_movedOn = false; // the last digit filled its part and moved to the next
};
