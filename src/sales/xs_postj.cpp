/*
 * Asks for the cash paid at checkout and works out the change. Ask builds a fresh window reached
 * through xs_postj_frm, presets payable, paid and a hidden copy to the lines total with change 0,
 * runs it modally, and returns the three texts only on 确定. Leaving the paid edit recomputes the
 * change. 确定 reads both amounts again, refuses too little money, sets the change and opens the
 * drawer when the setting is on. All readAmount calls share m_told, which any typing clears, and
 * F5 opens the drawer at any time.
 */
#include "sales/xs_postj.h"

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txs_postj_frm* xs_postj_frm = nullptr;
static Windows::Register<Txs_postj_frm> reg("xs_postj_frm", xs_postj_frm);

namespace {
// An amount typed into an edit; `told` lists the texts already refused, so
// that leaving the edit and then pressing 确定 tells the same fault once.
bool readAmount(const QLineEdit* edit, const QString& name, Currency* value, QStringList* told) {
    bool ok = false;
    *value = Currency::parse(edit->text(), &ok);
    // The key joins the edit's name and its text, so the same bad text in the other edit, or a
    // changed text, is told again. For example, "12a" in RzEdit1 gives "RzEdit1\n12a".
    const QString key = edit->objectName() + '\n' + edit->text();
    if (!ok && !told->contains(key)) {
        told->append(key);
        Prompt::message(name + "不是有效的金额");
    }
    return ok;
}
} // namespace

QString Txs_postj_frm::Payment::paymentLine() const {
    return "  应收：" + payable + "  收款：" + paid + "  找零：" + change;
}

Txs_postj_frm::Txs_postj_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("xs_postj_frm");
    setWindowTitle("结账");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "结 帐"));
    auto* grid = new QGridLayout;
    auto edit = [&](const char* name, const QString& label, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel("元", this), row, 2);
        return e;
    };
    edtRealPay = edit("edtRealPay", "应付：", 0);
    RzEdit1 = edit("RzEdit1", "实付：", 1);
    // signedToo lets the paid edit take a minus sign, because a return pays money back.
    InstallNumberKeys(RzEdit1, PaidRule.signedToo()); // a return pays back
    RzEdit2 = edit("RzEdit2", "找零：", 2);
    // The change is only ever computed, never typed.
    RzEdit2->setReadOnly(true);
    RzEdit2->setStyleSheet("QLineEdit:focus { background: yellow; }");
    RzEdit3 = new QLineEdit(this);
    RzEdit3->setObjectName("RzEdit3");
    // RzEdit3 is kept disabled and hidden; only Ask writes it.
    RzEdit3->setEnabled(false);
    RzEdit3->hide();
    layout->addLayout(grid);
    auto* hint = new QLabel("开钱箱 [F5]", this);
    hint->setObjectName("RzLabel5");
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定 [Enter]");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "放弃[Esc]");
    row->addWidget(RzBitBtn1);
    row->addWidget(RzBitBtn2);
    layout->addLayout(row);

    OnExit(RzEdit1, [this] { RzEdit1Exit(); });
    for (QLineEdit* e : {edtRealPay, RzEdit1})
        connect(e, &QLineEdit::textEdited, this, [this] { m_told.clear(); });
    // Enter in the paid edit moves to 确定, and Enter there confirms.
    EnterGoesTo(RzEdit1, RzBitBtn1); // the paid amount, Enter, Enter
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

// The cashier types the money handed over straight away.
void Txs_postj_frm::FormShow() {
    RzEdit1->setFocus();
    RzEdit1->selectAll();
}

bool Txs_postj_frm::Ask(QWidget* parent, const QString& linesTotal, Payment* out) {
    // Once the Slot is made, xs_postj_frm holds the new window, which the rest of Ask uses.
    Windows::Slot<Txs_postj_frm> slot(xs_postj_frm, new Txs_postj_frm(parent));
    Txs_postj_frm* w = xs_postj_frm;
    w->edtRealPay->setText(linesTotal);
    w->RzEdit1->setText(linesTotal);
    w->RzEdit3->setText(linesTotal);
    w->RzEdit2->setText("0");
    if (Prompt::exec(w) != QDialog::Accepted) return false;
    // out may be null, in which case only the result is returned.
    if (out) *out = {w->edtRealPay->text(), w->RzEdit1->text(), w->RzEdit2->text()};
    return true;
}

void Txs_postj_frm::OpenDrawer() {
    QString error;
    bool maybeOpened = false;
    // On success nothing is said.
    if (dm->OpenCashDrawer(&error, &maybeOpened)) return;
    // Not told as failed: the drawer may stand open.
    if (maybeOpened) return Prompt::message(error);
    // A plain failure is shown as an error, but the caller goes on, since this method returns
    // nothing.
    Prompt::error("钱箱打开失败：" + error);
}

// Change := paid − payable; text that is not an amount leaves the change as it was.
void Txs_postj_frm::RzEdit1Exit() {
    Currency paid, payable;
    // The paid amount is read first, so a bad paid text is told before a bad payable one.
    if (!readAmount(RzEdit1, "实付金额", &paid, &m_told)) return;
    if (!readAmount(edtRealPay, "应付金额", &payable, &m_told)) return;
    RzEdit2->setText(floatText((paid - payable).toDouble()));
}

void Txs_postj_frm::RzBitBtn1Click() {
    Currency paid, payable;
    // 确定 reads payable first and paid second.
    if (!readAmount(edtRealPay, "应付金额", &payable, &m_told) ||
        !readAmount(RzEdit1, "实付金额", &paid, &m_told))
        return;
    // Refused here, before the drawer opens, rather than by the save afterwards.
    const auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    // Magnitudes are compared, so a return works too. Payable -37 with paid -40 passes and gives
    // change -3; payable 37 with paid 30 is refused.
    if (abs(paid) < abs(payable)) {
        Prompt::message("实收金额小于应收金额，不能结账");
        return;
    }
    RzEdit2->setText(floatText((paid - payable).toDouble()));
    // The drawer opens only when Avaiable reads true (default false); a drawer failure still lets
    // the dialog accept.
    if (dm->RzRegIniFile1.readBool("CashBoxSetting", "Avaiable", false)) OpenDrawer();
    accept();
}

void Txs_postj_frm::RzBitBtn2Click() {
    reject();
}

void Txs_postj_frm::keyPressEvent(QKeyEvent* e) {
    // F5 is taken here before the base class sees the key.
    if (e->key() == Qt::Key_F5) {
        OpenDrawer();
        e->accept();
        return;
    }
    WorkWindow::keyPressEvent(e);
}
