#pragma once
// What every work window shares: the showing and activation handlers that the
// base windows and their heirs override (calling the base first), Enter never
// pressing a button by accident, and the size-and-centre rule of the list
// windows over the screen's work area.

#include "core/data/numberrule.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <optional>

namespace WorkArea {
// The work area of the screen (the screen without task bars).
QRect rect();
// Tests put a fixed work area here; an empty function restores the screen's.
void setSource(std::function<QRect()> source);
} // namespace WorkArea

// 90% of the work area's width and 85% of its height, truncated, centred in it;
// a window given its size by its opener (PresetSize) keeps that size.
void SizeAndCentre(QWidget* window);
// The size a window is opened at whatever its own showing rule says (the
// pickers of the document windows).
void PresetSize(QWidget* window, const QSize& size);

class DataGrid;
class QAction;
class QBoxLayout;
class QDateEdit;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;

// Named controls of the windows: buttons never become a dialog's default button.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text);
// The 确定 and 取消 buttons at the foot of a dialog (named RzBitBtn1 and
// RzBitBtn2 unless told otherwise), to the right of a row.
QHBoxLayout* OkCancelButtons(QWidget* parent, QPushButton*& ok, QPushButton*& cancel,
                             const char* okName = "RzBitBtn1", const char* cancelName = "RzBitBtn2");
// A named line edit; `number` gives it that rule of typed numbers.
QLineEdit* NamedEdit(QWidget* parent, const char* name, std::optional<NumberRule> number = std::nullopt);
QAction* NamedAction(QMenu* menu, const char* name, const QString& text);
// A tree of one column without a header.
QTreeWidget* NamedTree(QWidget* parent, const char* name);
// A date picker in the short-date format with its calendar, set to today.
QDateEdit* NamedDatePicker(QWidget* parent, const char* name);
// The 从： and 到： pickers of the date-range windows, added to `row`.
void AddDateRange(QWidget* parent, QBoxLayout* row, QDateEdit*& from, QDateEdit*& to);
// The grid's pop-up menu `PopupMenu1`, for the window's items.
QMenu* GridPopupMenu(QWidget* window, DataGrid* grid);
// The banner of the work windows: "data/image/top.jpg" behind the heading
// (no picture, no background).
QLabel* Banner(QWidget* parent, const QString& heading = {}, const char* name = "Banner");
// A read-only choice edit (a picked record's name, its code in the hint) and
// its picker button "…", side by side in the returned row.
QHBoxLayout* ChoiceRow(QWidget* parent, const char* name, QLineEdit*& edit, const char* buttonName,
                       QToolButton*& button);
// Enter in this control moves the focus to the next control of its window.
void EnterMovesFocus(QWidget* control);
// Enter in the edit moves the focus to the button, where Enter presses it:
// a dialog taken from the keyboard with the amount, Enter, Enter.
void EnterGoesTo(QLineEdit* edit, QPushButton* button);
// Runs `handler` each time the focus leaves the control for another control
// (not when the whole window loses the focus): the exit handler of an edit,
// run once per leaving even where a check in it shows a message.
void OnExit(QWidget* control, std::function<void()> handler);

// Runs a save. A refusal found inside it (RecordEdit::Refused: a record it
// refers to gone, or booked meanwhile; RecordEdit::Gone: the record itself
// gone) is shown as a message; another database failure as an error, with
// `failure` before its text. True when the save ran through; otherwise the
// window keeps what the user entered.
bool RunSave(const std::function<void()>& save, const QString& failure = {});

// Opens a file, folder or web address with the desktop's program for it; when
// nothing opens it the user is told so, naming it. False then.
bool OpenWithDesktop(const QString& target);

// Keeps the position of `splitter` with the window's layout (section
// `section` of the layout file): put back now when one was kept, written again
// each time the window closes after the user moved it.
void KeepSplitterPosition(QSplitter* splitter, const QString& section);

class WorkWindow : public QDialog {
    Q_OBJECT
  public:
    explicit WorkWindow(QWidget* parent = nullptr);

  public slots:
    virtual void FormShow() {}
    virtual void FormActivate() {}

  protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
