#pragma once
// What the card money windows share: the member they work on (its code handed
// by the opener through setMember), groups of read-only member fields
// and of typed fields, the handling staff member with the staff picker, note,
// date, 确定 and 取消, and how a save ends: a refusal is shown and the window
// stays, a database failure is told and the window closes, success closes it.

#include "core/rules/references.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"

#include <QSqlRecord>
#include <functional>

class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

class CardMoneyWindow : public WorkWindow {
    Q_OBJECT
  public:
    QString MemberCode; // the member's `khinfo.bianhao`, set by the opener
    void setMember(const QString& code) { MemberCode = code; }
    // How the card money window W opens on a member's code.
    using Opener = std::function<int(QWidget* parent, const QString& member)>;
    template <class W> static Opener OpenerOf(W*& var) {
        W** held = &var;
        return [held](QWidget* parent, const QString& member) {
            return Windows::showModal<W>(*held, parent, [&member](W* w) { w->setMember(member); });
        };
    }

    QLineEdit* ywy = nullptr;            // 经 办 人： staff name, its code in the hint
    QPushButton* SpeedButton1 = nullptr; // the staff picker
    QLineEdit* beizhu = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QPushButton* RzBitBtn1 = nullptr; // 确定
    QPushButton* RzBitBtn2 = nullptr; // 取消

  public slots:
    void SpeedButton1Click();
    virtual void RzBitBtn1Click() = 0;

  protected:
    CardMoneyWindow(QWidget* parent, const char* formName, const QString& caption);

    QGroupBox* addGroup(const QString& title, const char* name);
    QLineEdit* shownField(QGroupBox* group, const char* name, const QString& caption);
    QLineEdit* typedField(QGroupBox* group, const char* name, const QString& caption);
    // A typed field that takes a number by that rule.
    QLineEdit* numberField(QGroupBox* group, const char* name, const QString& caption, NumberRule rule);
    // A row of the group's form: caption, then the widgets side by side.
    void addRow(QGroupBox* group, const QString& caption, const QList<QWidget*>& widgets);
    void addStaff(QGroupBox* group);
    void addNote(QGroupBox* group);
    void addDate(QGroupBox* group);
    void addButtons(); // 确定 and 取消 at the foot

    // The member of MemberCode as it stands; an empty record when gone.
    QSqlRecord member();
    // The member worked on, with the name the window read, which names it
    // should it be gone at the save.
    References::Chosen chosenMember() const;
    // Runs the save once every one of `figures` holds a number it takes. A
    // refusal is shown and the window stays open; a database failure shows
    // `failure` and closes the window as cancelled; success closes it.
    void save(const std::function<QString()>& work, const QString& failure,
              std::initializer_list<TypedField::Field> figures = {});
    QString staffCode() const;
    References::Chosen staff() const; // the staff member chosen, with the name shown
    // The stored-value card of the member in its fields; returns the recharge
    // ratio of the member's level, whose text goes into `ratioText`.
    static double showValueCard(const QSqlRecord& m, QLineEdit* card, QLineEdit* name, QLineEdit* level,
                                QLineEdit* balance, QLineEdit* ratioText);
    // The count card of the member in its fields.
    static void showCountCard(const QSqlRecord& m, QLineEdit* card, QLineEdit* name, QLineEdit* left,
                              QLineEdit* used, QLineEdit* family);

  private:
    QFormLayout* form(QGroupBox* group) const;
    QString m_memberName;
};
