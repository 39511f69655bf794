/*
 * Builds a one-number dialog and runs it through the static Ask. Ask creates the window in the
 * registered global slot and stores the caption, a field name taken from the label, the number
 * rule and the optional bound check. It then presets the edit and runs the dialog modally. 确定 or
 * Enter passes the edit through TypedField::refusal and accepts only when no message comes back.
 * After that, Ask reads the edit back by the same rule, and a text that yields no number gives 1.
 */
#include "sales/xs_xspos_modify.h"

#include "core/ui/numberkeys.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txs_xspos_modify_frm* xs_xspos_modify_frm = nullptr;
static Windows::Register<Txs_xspos_modify_frm> reg("xs_xspos_modify_frm", xs_xspos_modify_frm);

Txs_xspos_modify_frm::Txs_xspos_modify_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("xs_xspos_modify_frm");
    setWindowTitle("pos销售修改");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    RzLabel1 = new QLabel(this);
    RzLabel1->setObjectName("RzLabel1");
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName("RzEdit1");
    // At construction m_rule still holds its MeasureRule default; Ask installs the keys again with
    // the caller's rule.
    InstallNumberKeys(RzEdit1, m_rule);
    row->addWidget(RzLabel1);
    row->addWidget(RzEdit1, 1);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, &Txs_xspos_modify_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the edit confirms; Esc cancels as in every dialog.
    connect(RzEdit1, &QLineEdit::returnPressed, this, &Txs_xspos_modify_frm::RzBitBtn1Click);
}

// An empty edit counts as 1; anything else must be a number the value takes.
void Txs_xspos_modify_frm::RzBitBtn1Click() {
    // The 1 is what an empty edit counts as, and m_field names the value in the message. m_bound,
    // when the caller gave one, can refuse a number with its own message. Any message keeps the
    // dialog open.
    const QString wrong = TypedField::refusal({{RzEdit1, m_field, m_rule, 1, {}, m_bound}});
    if (!wrong.isEmpty()) {
        Prompt::message(wrong);
        RzEdit1->setFocus();
        RzEdit1->selectAll(); // ready for the value typed again
        return;
    }
    // Reached only when the check returned no message, so Ask reads the edit back only after a
    // value that passed.
    accept();
}

// Selecting the preset text lets the first key typed replace it.
void Txs_xspos_modify_frm::FormShow() {
    RzEdit1->setFocus();
    RzEdit1->selectAll();
}

bool Txs_xspos_modify_frm::Ask(QWidget* parent, const QString& caption, const QString& label, NumberRule rule,
                               double* value, const std::function<QString(double)>& bound) {
    Windows::Slot<Txs_xspos_modify_frm> slot(xs_xspos_modify_frm, new Txs_xspos_modify_frm(parent));
    Txs_xspos_modify_frm* w = xs_xspos_modify_frm;
    w->setWindowTitle(caption);
    w->RzLabel1->setText(label);
    // For example, the label "请输入价格：" gives the field name "价格" used in refusals.
    w->m_field = QString(label).remove("请输入").remove("：");
    w->m_rule = rule;
    w->m_bound = bound;
    InstallNumberKeys(w->RzEdit1, rule);
    // The caller's current value is the preset, so OK without typing returns it unchanged.
    w->RzEdit1->setText(floatText(*value));
    // On cancel *value is left untouched.
    if (Prompt::exec(w) != QDialog::Accepted) return false;
    *value = typedNumber(w->RzEdit1->text(), 1, rule).value_or(1);
    return true;
}
