#pragma once
// The date field of every window: the short-date format with its calendar;
// a date typed from the keyboard or pasted is the date typed, or refused in
// words, never another date.
//
// The field reads the keys itself, part by part (year, month, day), and shows
// what was typed until the field is left, so that a day is not cut to its
// month, nor a month of 13 turned into another part; while the parts make a
// date, the field holds it:
// - A part moves on by itself once it is full: a year of four digits, a month
//   of two (or one that no month of two digits starts with, "2" to "9"), a
//   day of two (or "4" to "9"). "-", "/" and "." move to the next part unless
//   the part already moved on.
// - Tab and Shift+Tab count from the part just typed, whether or not it moved
//   on by itself: Tab to the part after it, Shift+Tab to the part before it;
//   the field is left from its last part (or its first, backwards). So
//   "2023", Tab, "7", Tab, "9" and Tab to the day, "9", Shift+Tab, "7",
//   Shift+Tab, "2023" are both 2023-07-09.
// - A year of one or two digits is of this century: "23" is 2023.
// - A whole date typed in one run ("1990-5-17", "1990/5/17", "1990.5.17",
//   "19900517", "23-7-9"), pasted, or typed after a click anywhere in the
//   field, is read whole; Tab after it leaves the field. Fewer digits after a
//   click change only the part clicked.
// - A date that cannot be (February 30, a 13th month, a part left empty) is
//   refused when the field is left, with a message naming the field; the
//   field keeps showing what was typed, holds the date it held before, and
//   the 确定 (or 查询) of its window refuses it again (Refused) until it is
//   corrected; the cursor then is on the part that cannot be.
// - A blank field (a date shown by its special value text) stays blank until
//   a whole date is typed into it.

#include <QDate>
#include <QDateEdit>
#include <QPointer>

class DateEdit : public QDateEdit {
  public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The refusal of what the field shows when it is no date, naming the
    // field by its caption; empty while the field shows its date.
    QString refusal() const;
    // Drops any date typed but not taken and shows the field's date again
    // (an optional date emptied by its button).
    void dropTyped();
    // The check at 确定: reads what is being typed in every date field of
    // `window`; when one shows no date, tells so (unless it has just told it,
    // leaving the field for this very click), puts the cursor on its wrong
    // part and returns true.
    static bool Refused(QWidget* window);

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    enum Part { Year, Month, Day };
    bool isBlank() const;
    QString caption() const;
    int partAt(int position) const;
    int cursorPart() const;
    void startTyping(int part, bool cleared = false);
    void moveTo(int part);
    void typeDigit(QChar c);
    void typeSeparator();
    bool runIsWhole() const;
    QDate readParts(const QString parts[3]) const;
    QDate readWhole(const QString& text) const;
    QDate typedDate(QString& shown) const;
    bool finishTyping(bool tell);
    void showParts();
    void showText(const QString& text, int part);
    void showValue();
    void follow(const QDate& d);
    int wrongPart() const;
    void tell();
    void pasteDate();

    bool m_typing = false;       // the parts below are being typed, not yet taken
    QString m_parts[3];          // year, month and day as typed
    int m_part = Year;           // the part the next digit goes into
    bool m_fresh = true;         // the next digit starts that part over
    int m_movedFrom = -1;        // the part whose last digit moved the cursor on by itself (no key since)
    QString m_run;               // the digits and separators typed since the typing began or the last Tab
    QDate m_before;              // the date held when the typing began
    bool m_following = false;    // the field is taking the date being typed
    QString m_wrong;             // what the field shows that is no date, until corrected
    QPointer<QWidget> m_toldFor; // where the focus went as the field told that it holds no date
};
