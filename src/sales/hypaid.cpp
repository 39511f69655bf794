/*
 * Splits an amount due between the member card and cash. Ask fills in the due amount and a first
 * split, and leaving the cash edit recomputes the card part. 确定 checks both parts against the
 * shown balance and the due amount. After acceptance the caller reads the parts and the possibly
 * changed due amount back from the edits.
 */
#include "sales/hypaid.h"

#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Thypaid_frm* hypaid_frm = nullptr;
static Windows::Register<Thypaid_frm> reg("hypaid_frm", hypaid_frm);

namespace {
// A part of the payment: empty counts as 0, other text must be an amount in fen.
bool readPart(const QLineEdit* edit, const QString& name, Currency* value) {
    const std::optional<Currency> part = typedAmount(edit->text(), Currency(), PaidRule);
    // A part that cannot be read names itself in the message and stops 确定 before any other check.
    if (!part) {
        Prompt::message(name + "不是有效的金额");
        return false;
    }
    *value = *part;
    return true;
}
} // namespace

Thypaid_frm::Thypaid_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("hypaid_frm");
    setWindowTitle("合并支付");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "会员卡和现金合并支付"));
    auto* form = new QFormLayout;
    auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        form->addRow(label, e);
        return e;
    };
    card = edit("card", "会员卡支付：");
    edtpay = edit("edtpay", "现金支付：");
    // Both parts are money paid: whole fen.
    for (QLineEdit* e : {card, edtpay})
        InstallNumberKeys(e, PaidRule);
    sfjine = edit("sfjine", "应收金额：");
    sfjine->setReadOnly(true);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    OnExit(edtpay, [this] { edtpayExit(); });
    EnterGoesTo(edtpay, RzBitBtn1); // the cash part, Enter, Enter
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

// The cashier types the cash part straight away; the card part follows it.
void Thypaid_frm::FormShow() {
    edtpay->setFocus();
    edtpay->selectAll();
}

bool Thypaid_frm::Ask(QWidget* parent, Currency due, Currency balance, Payment* out) {
    Windows::Slot<Thypaid_frm> slot(hypaid_frm, new Thypaid_frm(parent));
    Thypaid_frm* w = hypaid_frm;
    w->sfjine->setText(floatText(due.toDouble()));
    w->CardBalance = balance;
    // First split: the card takes its shown balance and cash takes the rest, e.g. due 100 with a
    // shown balance of 60 gives card 60 and cash 40.
    w->card->setText(floatText(w->ShownBalance().toDouble()));
    w->edtpay->setText(floatText((due - w->ShownBalance()).toDouble()));
    if (Prompt::exec(w) != QDialog::Accepted) return false;
    // 确定 has checked all three texts.
    if (out)
        *out = {Currency::parse(w->card->text()), Currency::parse(w->edtpay->text()),
                Currency::parse(w->sfjine->text())};
    return true;
}

// The card covers what the cash leaves, but never more than the balance.
void Thypaid_frm::edtpayExit() {
    // The cash part is rounded to two places before the card part is derived from it.
    const Currency cash = Currency::parse(edtpay->text()).rounded(2);
    Currency part = Currency::parse(sfjine->text()) - cash;
    if (cash > ShownBalance()) part = ShownBalance();
    card->setText(floatText(part.toDouble()));
}

void Thypaid_frm::RzBitBtn1Click() {
    Currency cardPart, cashPart;
    if (!readPart(card, "会员卡支付金额", &cardPart) || !readPart(edtpay, "现金支付金额", &cashPart)) return;
    // The limit is the balance in whole fen as the card shows it, not the raw stored value.
    if (cardPart > ShownBalance()) {
        Prompt::message("会员卡金额不足，请重新填写会员卡支付金额");
        return;
    }
    // When the parts don't add up, accepting the prompt makes the due amount their sum, e.g. card
    // 60 plus cash 50 against 100 turns 应收 into 110. Declining keeps the dialog open.
    if (cardPart + cashPart != Currency::parse(sfjine->text())) {
        if (!Prompt::confirm("组合金额和需要付款的金额不相符是否修改实付金额", "提示")) return;
        sfjine->setText(floatText((cardPart + cashPart).toDouble()));
    }
    accept();
}

void Thypaid_frm::RzBitBtn2Click() {
    reject();
}
