/*
 * Runs the modal check dialog shown before a supplier document is saved. Page 0 holds the total,
 * the discount, the amounts due and paid and the tick, and it recomputes the due amount and the
 * debt label as the user types. Page 1 stores in the section's "ts" key when the dialog should
 * appear, and the static ShowBeforeSave reads that same key before anyone opens the dialog. The
 * default constructor builds the purchase variant, and the protected one lets a subclass reuse the
 * whole dialog with its own section and captions.
 */
#include "stock/jinhuo_ts.h"

#include "core/data/dm.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "stock/purchase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Global instance slot, registered under the form's name; the documents pass it to
// Windows::showModal when they open the dialog.
Tjinhuo_ts_frm* jinhuo_ts_frm = nullptr;
static Windows::Register<Tjinhuo_ts_frm> reg("jinhuo_ts_frm", jinhuo_ts_frm);

// Each field is wired to both textEdited (each user keystroke) and editingFinished (Enter or focus
// loss). textEdited does not fire on setText, so the handlers can set other fields' text without
// triggering one another.
void FollowSupplierAmounts(QWidget* window, QLineEdit* zk, QLineEdit* due, QLineEdit* paid, QCheckBox* tick,
                           const std::function<void()>& discountChanged,
                           const std::function<void()>& amountsChanged) {
    // The connections use `window` as their context, so they end when that window is destroyed.
    QObject::connect(zk, &QLineEdit::textEdited, window, discountChanged);
    QObject::connect(zk, &QLineEdit::editingFinished, window, discountChanged);
    // Due and paid share one handler, because both feed only the difference label.
    for (QLineEdit* e : {due, paid}) {
        QObject::connect(e, &QLineEdit::textEdited, window, amountsChanged);
        QObject::connect(e, &QLineEdit::editingFinished, window, amountsChanged);
    }
    // clicked fires only on a user click, not on setChecked, so a caller presetting the tick does
    // not recompute anything.
    QObject::connect(tick, &QCheckBox::clicked, window, amountsChanged);
}

// Captions are passed with their full-width colon; the delegated constructor keeps them for the
// form rows and strips a copy for refusal messages.
Tjinhuo_ts_frm::Tjinhuo_ts_frm(QWidget* parent)
    : Tjinhuo_ts_frm(parent, "jinhuo_ts_frm", "jinhuo_ts_pas", "应付金额：", "实付金额：") {
    setWindowTitle("进货提示");
}

Tjinhuo_ts_frm::Tjinhuo_ts_frm(QWidget* parent, const QString& formName, const QString& section,
                               const QString& dueCaption, const QString& paidCaption)
    : WorkWindow(parent), m_section(section), m_dueCaption(QString(dueCaption).remove("：")),
      m_paidCaption(QString(paidCaption).remove("：")) {
    setObjectName(formName);
    auto* layout = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    // With the tab bar hidden, only code switches pages: page 0 is current by default, and
    // ShowOptionsPage selects page 1.
    RzPageControl1->tabBar()->hide();
    layout->addWidget(RzPageControl1);

    auto* page0 = new QWidget;
    page0->setObjectName("TabSheet1");
    auto* form = new QFormLayout(page0);
    auto edit = [&](const char* name, const QString& caption, const QString& text) {
        auto* e = new QLineEdit(text, page0);
        e->setObjectName(name);
        form->addRow(caption, e);
        return e;
    };
    // The total is preset by the caller and only shown here.
    zjine = edit("zjine", "总金额：", "");
    zjine->setReadOnly(true);
    // The discount starts at 1, the same value that RzBitBtn1Click counts an empty discount as.
    zk = edit("zk", "折扣：", "1");
    yfjine = edit("yfjine", dueCaption, "");
    sfjine = edit("sfjine", paidCaption, "");
    RzLabel14 = new QLabel("0", page0);
    RzLabel14->setObjectName("RzLabel14");
    form->addRow("此单欠款：", RzLabel14);
    RzCheckBox1 = new QCheckBox("差额为优惠", page0);
    RzCheckBox1->setObjectName("RzCheckBox1");
    form->addRow(RzCheckBox1);
    form->addRow(OkCancelButtons(page0, RzBitBtn1, RzBitBtn2));
    RzPageControl1->addTab(page0, "");

    auto* page1 = new QWidget;
    page1->setObjectName("TabSheet2");
    auto* options = new QVBoxLayout(page1);
    options->addWidget(new QLabel("提交单据确认选项", page1));
    // The item index equals the stored ts value (0 always, 1 when the amounts differ, 2 never),
    // which is what ShowBeforeSave switches on.
    RzRadioGroup1 = new RadioGroup("提示选择", {"总是提示", "应收和应付不相等", "不提示"}, page1);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    options->addWidget(RzRadioGroup1);
    options->addLayout(OkCancelButtons(page1, RzBitBtn3, RzBitBtn4, "RzBitBtn3", "RzBitBtn4"));
    RzPageControl1->addTab(page1, "");

    for (QLineEdit* e : {zk, yfjine, sfjine}) {
        // The discount takes the measure key rule and the two amounts take the money rule; Enter
        // moves focus in all three fields.
        InstallNumberKeys(e, e == zk ? MeasureRule : PaidRule);
        EnterMovesFocus(e);
    }
    FollowSupplierAmounts(
        this, zk, yfjine, sfjine, RzCheckBox1, [this] { zkExit(); }, [this] { sfjineExit(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    // The options page's cancel rejects, just as the first page's does.
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    // The radio selection shows the stored setting (1 when the key is absent); RzBitBtn3Click
    // writes it back.
    RzRadioGroup1->setItemIndex(dm->RzRegIniFile1.readInteger(m_section, "ts", 1));
}

// Compares the texts, not the values, after trimming. With ts 1, "100.00" against " 100.00" gives
// false (no prompt), while "100" against "100.00" gives true. Any ts other than 0 or 1 gives
// false.
bool Tjinhuo_ts_frm::ShowBeforeSave(const QString& section, const QString& due, const QString& paid) {
    switch (dm->RzRegIniFile1.readInteger(section, "ts", 1)) {
    case 0:
        return true;
    case 1:
        return due.trimmed() != paid.trimmed();
    default:
        return false;
    }
}

void Tjinhuo_ts_frm::ShowOptionsPage() {
    RzPageControl1->setCurrentIndex(1);
}

// The due amount comes first because the label computed next reads yfjine. The total is parsed
// from its text, and the discount goes to Purchase::dueText as typed.
void Tjinhuo_ts_frm::zkExit() {
    yfjine->setText(Purchase::dueText(Currency::parse(zjine->text()), zk->text()));
    sfjineExit();
}

// Called for changes to the due amount, the paid amount and the tick; it writes the debt text,
// taking into account whether the difference counts as a discount.
void Tjinhuo_ts_frm::sfjineExit() {
    RzLabel14->setText(Purchase::differenceText(yfjine->text(), sfjine->text(), RzCheckBox1->isChecked()));
}

// Fields are checked in this order, and the first wrong one is named with its colon-free caption;
// the dialog then stays open.
void Tjinhuo_ts_frm::RzBitBtn1Click() {
    // What the save goes on with must be right: empty counts as 0, the discount as 1.
    const QString wrong = TypedField::refusal({{zk, "折扣", MeasureRule, 1},
                                               {yfjine, m_dueCaption, PaidRule, 0},
                                               {sfjine, m_paidCaption, PaidRule, 0}});
    if (!wrong.isEmpty()) return Prompt::message(wrong);
    accept();
}

void Tjinhuo_ts_frm::RzBitBtn2Click() {
    reject();
}

// If the write fails, the dialog stays open with the failure text; on success the next
// ShowBeforeSave reads the new choice.
void Tjinhuo_ts_frm::RzBitBtn3Click() {
    if (!dm->RzRegIniFile1.writeInteger(m_section, "ts", RzRadioGroup1->itemIndex()))
        return Prompt::message(dm->RzRegIniFile1.writeFailure());
    accept();
}
