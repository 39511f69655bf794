#include "sales/hypaid.h"

#include "core/data/dm.h"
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
// A part of the payment: empty counts as 0, other text must be an amount.
bool readPart(const QLineEdit* edit, const QString& name, Currency* value) {
    const QString text = edit->text().trimmed();
    bool ok = true;
    *value = text.isEmpty() ? Currency() : Currency::parse(text, &ok);
    if (!ok) {
        Prompt::message(name + "不是有效的金额");
        return false;
    }
    if (*value < Currency()) {
        Prompt::message(name + "不能为负数");
        return false;
    }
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
    // The parts are worked out from a card balance, which keeps four decimals.
    for (QLineEdit* e : {card, edtpay})
        Tdm::InstallDecimalKeys(e, MeasureRule);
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
    w->card->setText(floatText(balance.toDouble()));
    w->CardBalance = balance;
    w->edtpay->setText(floatText((due - balance).toDouble()));
    if (Prompt::exec(w) != QDialog::Accepted) return false;
    // 确定 has checked all three texts.
    if (out)
        *out = {Currency::parse(w->card->text()), Currency::parse(w->edtpay->text()),
                Currency::parse(w->sfjine->text())};
    return true;
}

// The card covers what the cash leaves, but never more than the balance.
void Thypaid_frm::edtpayExit() {
    const Currency cash = Currency::parse(edtpay->text());
    Currency part = Currency::parse(sfjine->text()) - cash;
    if (cash > CardBalance) part = CardBalance;
    card->setText(floatText(part.toDouble()));
}

void Thypaid_frm::RzBitBtn1Click() {
    Currency cardPart, cashPart;
    if (!readPart(card, "会员卡支付金额", &cardPart) || !readPart(edtpay, "现金支付金额", &cashPart)) return;
    if (cardPart > CardBalance) {
        Prompt::message("会员卡金额不足，请重新填写会员卡支付金额");
        return;
    }
    if (cardPart + cashPart != Currency::parse(sfjine->text())) {
        if (!Prompt::confirm("组合金额和需要付款的金额不相符是否修改实付金额", "提示")) return;
        sfjine->setText(floatText((cardPart + cashPart).toDouble()));
    }
    accept();
}

void Thypaid_frm::RzBitBtn2Click() {
    reject();
}
