/*
 * Builds the common frame of the card money windows: a vertical layout of group boxes, each
 * holding a form layout that the field helpers add rows to, with the 确定 and 取消 row at the foot. A
 * subclass makes a group with addGroup, fills it through the field, staff, note and date helpers,
 * and calls addButtons last so the buttons sit below every group. member() reads the member again
 * by MemberCode and keeps its name, which chosenMember hands to the saves. save() checks the typed
 * figures, runs the subclass's work and turns its outcome into a message, a rejection or an
 * acceptance.
 */
#include "members/cardmoneywindow.h"

#include "core/data/dberror.h"
#include "core/data/recordedit.h"
#include "core/ui/dateedit.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/ywy_jiben1.h"
#include "members/cardmoney.h"
#include "members/member.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CardMoneyWindow::CardMoneyWindow(QWidget* parent, const char* formName, const QString& caption)
    : WorkWindow(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    // addGroup and addButtons add to layout(), and addButtons casts it back to QVBoxLayout, so
    // this layout must be the only one set on the window.
    new QVBoxLayout(this);
}

QFormLayout* CardMoneyWindow::form(QGroupBox* group) const {
    // The cast holds only for groups made by addGroup, which gives each group a QFormLayout.
    return static_cast<QFormLayout*>(group->layout());
}

QGroupBox* CardMoneyWindow::addGroup(const QString& title, const char* name) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(name);
    new QFormLayout(group);
    layout()->addWidget(group);
    return group;
}

QLineEdit* CardMoneyWindow::typedField(QGroupBox* group, const char* name, const QString& caption) {
    auto* e = new QLineEdit(group);
    e->setObjectName(name);
    form(group)->addRow(caption, e);
    return e;
}

QLineEdit* CardMoneyWindow::numberField(QGroupBox* group, const char* name, const QString& caption,
                                        NumberRule rule) {
    QLineEdit* e = typedField(group, name, caption);
    InstallNumberKeys(e, rule);
    return e;
}

QLineEdit* CardMoneyWindow::shownField(QGroupBox* group, const char* name, const QString& caption) {
    QLineEdit* e = typedField(group, name, caption);
    e->setReadOnly(true);
    return e;
}

void CardMoneyWindow::addRow(QGroupBox* group, const QString& caption, const QList<QWidget*>& widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) {
        // Widgets made elsewhere are moved into the group so they belong to it and are destroyed
        // with it.
        w->setParent(group);
        row->addWidget(w);
    }
    // The stretch pushes the widgets to the left of the row.
    row->addStretch(1);
    form(group)->addRow(caption, row);
}

void CardMoneyWindow::addStaff(QGroupBox* group) {
    ywy = new QLineEdit(group);
    ywy->setObjectName("ywy");
    ywy->setReadOnly(true);
    SpeedButton1 = NamedButton(group, "SpeedButton1", "...");
    SpeedButton1->setMaximumWidth(32);
    addRow(group, "经 办 人：", {ywy, SpeedButton1});
    connect(SpeedButton1, &QPushButton::clicked, this, &CardMoneyWindow::SpeedButton1Click);
    // The picker opens from the read-only name field as well as from the button.
    Picker::openOnClick(ywy, [this] { SpeedButton1Click(); });
}

void CardMoneyWindow::addNote(QGroupBox* group) {
    beizhu = typedField(group, "beizhu", "备    注：");
}

void CardMoneyWindow::addDate(QGroupBox* group) {
    DateTimePicker1 = NamedDatePicker(group, "DateTimePicker1");
    form(group)->addRow("日    期：", DateTimePicker1);
}

void CardMoneyWindow::addButtons() {
    static_cast<QVBoxLayout*>(layout())->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        // A refusal from DateEdit::Refused keeps RzBitBtn1Click from running, so no save sees a
        // date that was refused.
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void CardMoneyWindow::SpeedButton1Click() {
    // The chosen staff member is written into ywy through Picker::into, which is where staffCode
    // and staff read it back.
    Tywy_jiben_frm1::choose(this, {Picker::into(ywy)});
}

QString CardMoneyWindow::staffCode() const {
    return Picker::code(ywy);
}

References::Chosen CardMoneyWindow::staff() const {
    // The shown name travels with the code so that a save can name a staff member deleted in the
    // meantime.
    return {Picker::code(ywy), ywy->text()};
}

QSqlRecord CardMoneyWindow::member() {
    const QSqlRecord m = Members::find(MemberCode);
    // The name is replaced only when the member is found, so a member gone since the last read
    // keeps the name that was last shown.
    if (!m.isEmpty()) m_memberName = m.value("mingcheng").toString();
    return m;
}

References::Chosen CardMoneyWindow::chosenMember() const {
    return {MemberCode, m_memberName};
}

void CardMoneyWindow::save(const std::function<QString()>& work, const QString& failure,
                           std::initializer_list<TypedField::Field> figures) {
    const QString wrong = TypedField::refusal(figures);
    // A figure that does not hold a valid number stops the save before any work runs, and the
    // window stays open.
    if (!wrong.isEmpty()) return Prompt::message(wrong);
    QString refusal;
    try {
        refusal = work();
    } catch (const RecordEdit::Refused& refused) {
        refusal = refused.message(); // nothing was written; what the user typed stays
    } catch (const DbError&) {
        Prompt::message(failure);
        reject();
        return;
    }
    // A refusal is shown and the window stays open with everything the user typed.
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    accept();
}

double CardMoneyWindow::showValueCard(const QSqlRecord& m, QLineEdit* card, QLineEdit* name, QLineEdit* level,
                                      QLineEdit* balance, QLineEdit* ratioText) {
    card->setText(m.value("zbianhao").toString());
    name->setText(m.value("mingcheng").toString());
    level->setText(m.value("zhuangtai").toString());
    // The balance is read from the database as Currency and shown with two decimals.
    balance->setText(Currency::fromDb(m.value("yucunje")).toString(2));
    // The ratio is looked up from the level text just written into the field, so the ratio text
    // and the returned value always match the shown level.
    const double ratio = CardMoney::levelRatio(level->text());
    ratioText->setText(CardMoney::ratioText(ratio));
    return ratio;
}

void CardMoneyWindow::showCountCard(const QSqlRecord& m, QLineEdit* card, QLineEdit* name, QLineEdit* left,
                                    QLineEdit* used, QLineEdit* family) {
    card->setText(m.value("zbianhao").toString());
    name->setText(m.value("mingcheng").toString());
    // Uses left come from `qiankuanje` and uses made from `kaihuhang`, both shown through
    // floatText.
    left->setText(floatText(m.value("qiankuanje").toDouble()));
    used->setText(floatText(m.value("kaihuhang").toDouble()));
    family->setText(m.value("numcountkind").toString());
}
