/*
 * Turns the sales document into a keyboard counter: the document's buttons and amount fields are
 * hidden, and keys typed in the barcode edit scan goods, edit the current line, check out, hold or
 * resume bills. Card checkout goes straight to saving. Cash checkout first writes the payment
 * dialog's figures into the hidden amount fields. After a save, BillSaved composes the receipt
 * from the bill still on screen, starts the next bill with the walk-in customer, then prints.
 * Building the counter clears this PC's held bills.
 */
#include "sales/pos/xs_xspos.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/member.h"
#include "sales/hold.h"
#include "sales/pos/heldbills.h"
#include "sales/pos/posreceipt.h"
#include "sales/xs_postj.h"
#include "sales/xs_xspos_modify.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

Txs_xspos_frm* xs_xspos_frm = nullptr;
static Windows::Register<Txs_xspos_frm> reg("xs_xspos_frm", xs_xspos_frm);

namespace {
const QString BillInSale = "此单正在销售中，不能更改客户";
const QString PosNote = "POS销售";

QString moneyText(Currency c) {
    return floatText(c.toDouble());
}
} // namespace

Txs_xspos_frm::Txs_xspos_frm(QWidget* parent) : Txs_xs_frm(parent) {
    setObjectName("xs_xspos_frm");
    setWindowTitle("pos销售");
    RzLabel1->setText("pos销售");

    // The counter works from the keyboard: the document's buttons, amounts,
    // note and member label are not shown.
    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName("ButtonPanel");
    ButtonPanel->hide();
    // The buttons are moved into a hidden panel rather than deleted, so the members that point at
    // them stay valid.
    for (QPushButton* b : {RzBitBtn3, RzBitBtn4, RzBitBtn6, RzBitBtn5, RzBitBtn1, RzBitBtn2})
        b->setParent(ButtonPanel);
    for (QWidget* w : {static_cast<QWidget*>(yfjine), static_cast<QWidget*>(sfjine),
                       static_cast<QWidget*>(RzEdit2), static_cast<QWidget*>(bz)}) {
        w->hide();
        CaptionOf(w)->hide();
    }
    rzlblhydj->hide();
    RzStatusPane1->hide();
    RzStatusPane2->setText("按下S为退货模式；再次按下S为正常销售模式");

    RzSizePanel1 = new QWidget(this);
    RzSizePanel1->setObjectName("RzSizePanel1");
    auto* keys = new QGridLayout(RzSizePanel1);
    const QStringList labels{
        "确认 [Enter]",   "结帐 [A]",   "会员卡储值结帐 [B]", "清空 [C]",  "删一行 [D]",   "折扣 [E]",
        "挂单 [G]",       "解挂 [H]",   "数量 [N]",           "单价 [P]",  "更换模式 [S]", "仓库 [F2]",
        "客户 [F3]",      "经办人[F4]", "打开钱箱 [F5]",      "光标 [F6]", "清空 [F7]",    "钱箱设置 [F9]",
        "小票设计 [F10]", "转换 [Tab]", "退出 [Esc]"};
    // Seven labels to a row: the 21 labels make three rows, and label 9 (单价 [P]) lands at row 1,
    // column 2.
    for (int i = 0; i < labels.size(); ++i)
        keys->addWidget(new QLabel(labels[i], RzSizePanel1), i / 7, i % 7);
    // The base window's layout is taken to be a vertical box; the key panel goes below everything
    // in it.
    static_cast<QVBoxLayout*>(layout())->addWidget(RzSizePanel1);

    tiaoxingma->installEventFilter(this);

    WalkInCustomer();
    // A held-bill table that cannot be cleared is reported but does not stop the counter from
    // opening.
    try {
        HeldBills::clear();
    } catch (const DbError& e) {
        Prompt::error("挂单数据无法清除：" + e.reason());
    }
}

// The walk-in customer until another is chosen.
void Txs_xspos_frm::WalkInCustomer() {
    const QSqlRecord member = Members::find(Members::defaultCustomer());
    // When the default customer is not found, ghshang is emptied and the cashier is told; the bill
    // has no customer until one is chosen.
    if (member.isEmpty()) {
        Picker::clear(ghshang);
        Prompt::message("未找到相关记录");
    } else {
        setCustomer(member);
    }
}

void Txs_xspos_frm::FormShow() {
    Txs_xs_frm::FormShow();
    bz->setText(PosNote);
    tiaoxingma->setFocus();
}

void Txs_xspos_frm::RzEdit1KeyPress() {
    Txs_xs_frm::RzEdit1KeyPress();
    // A customer found by the card: the goods come next.
    if (RzEdit1->text().isEmpty()) ReadyForScan();
}

void Txs_xspos_frm::SpeedButton1Click() {
    // When HeadOpen refuses the member reference, the cashier sees BillInSale and the customer
    // stays.
    if (!HeadOpen(References::Kind::Member)) return Prompt::message(BillInSale);
    ChooseMember();
}

void Txs_xspos_frm::PopupMenu1Popup() {
    // Only N3 stays visible in the popup menu.
    for (QAction* a : PopupMenu1->actions())
        a->setVisible(a == N3);
}

// --- keys of the barcode edit ---------------------------------------------------

bool Txs_xspos_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tiaoxingma && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // tiaoxingmaKeyDown is tried first, and tiaoxingmaKeyPress sees the key only when the
        // first did not take it. A taken key is consumed and never reaches the edit.
        if (tiaoxingmaKeyDown(k) || tiaoxingmaKeyPress(k)) {
            // Back to the scanner after whatever dialog or message the key opened.
            ReadyForScan();
            return true;
        }
    }
    return Txs_xs_frm::eventFilter(watched, e);
}

bool Txs_xspos_frm::tiaoxingmaKeyDown(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with text scans it through the base handler. Enter on an empty edit checks out: on
        // the card when the member record allows paying from it, otherwise in cash.
        if (!tiaoxingma->text().trimmed().isEmpty())
            Txs_xs_frm::tiaoxingmaKeyDown();
        else
            Checkout(Members::mayPayFromCard(ADOQhy) ? Pay::Card : Pay::Cash);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up and Down are replayed on the grid, so the current line moves while focus stays in the
        // barcode edit.
        QKeyEvent copy(QEvent::KeyPress, e->key(), e->modifiers());
        QApplication::sendEvent(DBGridEh1, &copy);
        return true;
    }
    case Qt::Key_F2:
        ckClick();
        return true;
    case Qt::Key_F3:
        SpeedButton1Click();
        return true;
    case Qt::Key_F4:
        ywyClick();
        return true;
    case Qt::Key_F5:
        Txs_postj_frm::OpenDrawer();
        return true;
    case Qt::Key_F6:
        tiaoxingma->clear();
        tiaoxingma->setFocus();
        return true;
    case Qt::Key_F7: // the key panel's second 清空
        ClearBill();
        return true;
    case Qt::Key_F9:
        Windows::open("frmCashBoxSetting", this);
        return true;
    case Qt::Key_F10:
        Windows::open("pos_set_frm", this);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool Txs_xspos_frm::tiaoxingmaKeyPress(QKeyEvent* e) {
    // Only single plain characters are commands. Ctrl or Alt chords, and keys with no text or
    // several characters, pass through.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || e->text().size() != 1) return false;
    const QChar c = e->text().at(0).toLower();
    // h is taken even on an empty bill, the only case in which Resume goes on.
    if (c == 'h') {
        Resume();
        return true;
    }
    // On an empty bill the letters are typed like any other character.
    if (ADOQc->count() == 0) return false;
    switch (c.unicode()) {
    case 'a':
        Checkout(Pay::Cash);
        return true;
    case 'b':
        Checkout(Pay::Card);
        return true;
    case 'c':
        ClearBill();
        return true;
    case 'g':
        Hold();
        return true;
    case 'd':
        ADOQc->remove(ADOQc->currentRow());
        DBGridEh1Exit();
        return true;
    case 'p':
        ChangePrice();
        return true;
    case 'n':
        ChangeQuantity();
        return true;
    case 'e':
        ChangeDiscount();
        return true;
    default:
        return false;
    }
}

void Txs_xspos_frm::ClearBill() {
    ADOQc->clear();
    DBGridEh1Exit();
}

QString Txs_xspos_frm::CloseQuestion() const {
    const QString open = Txs_xs_frm::CloseQuestion();
    bool held = false;
    try {
        held = !HeldBills::held().isEmpty();
    } catch (const DbError&) {
        // A held-bill table that cannot be read does not keep the counter open.
    }
    // With no held bills the base's question stands. Otherwise the question also names the held
    // bills, whether or not the bill on screen is open.
    if (!held) return open;
    return open.isEmpty() ? "还有挂单尚未解挂，是否放弃挂单并退出?"
                          : "此单尚未结账，还有挂单尚未解挂，是否放弃此单和挂单并退出?";
}

// --- the current line -------------------------------------------------------------

bool Txs_xspos_frm::askValue(const QString& field, const QString& caption, const QString& label,
                             NumberRule rule, double* value) {
    const int row = ADOQc->currentRow();
    if (row < 0) return false;
    double current = ADOQc->value(row, field).toDouble();
    // Return lines hold negative counts, so a stored -3 is offered as 3.
    if (field == "shuliang" && ReturnMode == 1) current = std::abs(current); // the count returned
    *value = current;
    // The line, and the bill with it, must come to amounts money holds.
    const auto bound = [this, row, field](double typed) {
        Currency price = Currency::fromDb(ADOQc->value(row, "danjia"));
        double quantity = ADOQc->value(row, "shuliang").toDouble();
        double discount = ADOQc->value(row, "zhekou").toDouble();
        if (field == "danjia") price = Currency::fromDouble(typed);
        // The check rebuilds the line with the typed value in place, negating a typed count in
        // return mode, so LineRefusal judges the line as it would be set.
        if (field == "shuliang") quantity = ReturnMode == 1 ? -typed : typed;
        if (field == "zhekou") discount = typed;
        return LineRefusal(row, price, quantity, discount);
    };
    // False without a current line, before *value is touched; otherwise whatever the dialog
    // returns.
    return Txs_xspos_modify_frm::Ask(this, caption, label, rule, value, bound);
}

void Txs_xspos_frm::ChangePrice() {
    double price = 0;
    if (!askValue("danjia", "修改价格", "请输入价格：", MeasureRule, &price)) return;
    const int row = ADOQc->currentRow();
    SetLine(row, Currency::fromDouble(price), ADOQc->value(row, "shuliang").toDouble(),
            ADOQc->value(row, "zhekou").toDouble());
    DBGridEh1Exit();
}

void Txs_xspos_frm::ChangeQuantity() {
    double quantity = 0;
    // The count is typed without sign; a return line takes it back.
    if (!askValue("shuliang", "修改数量", "请输入数量：", MeasureRule, &quantity)) return;
    if (ReturnMode == 1) quantity = -quantity;
    const int row = ADOQc->currentRow();
    const QString goods = ADOQc->value(row, "spbianhao").toString();
    const QString sfjkc = ADOQc->value(row, "sfjkc").toString();
    // Service goods skip the stock check, and in return mode the cashier confirms first. Other
    // goods go through ConfirmQuantity with the signed quantity.
    if (StockChange::isService(sfjkc)) {
        if (ReturnMode == 1 &&
            !Prompt::confirm("不计库存产品（服务类商品）是否要修改退货数量", "不计库存商品提示"))
            return;
    } else if (!ConfirmQuantity(goods, sfjkc, quantity, row)) {
        return;
    }
    SetLine(row, Currency::fromDb(ADOQc->value(row, "danjia")), quantity,
            ADOQc->value(row, "zhekou").toDouble());
    DBGridEh1Exit();
}

void Txs_xspos_frm::ChangeDiscount() {
    double discount = 1;
    if (!askValue("zhekou", "修改折扣", "请输入折扣：", MeasureRule, &discount)) return;
    const int row = ADOQc->currentRow();
    SetLine(row, Currency::fromDb(ADOQc->value(row, "danjia")), ADOQc->value(row, "shuliang").toDouble(),
            discount);
    DBGridEh1Exit();
}

// --- hold and resume ----------------------------------------------------------------

void Txs_xspos_frm::Hold() {
    // Only the bill's number, customer, staff and lines are held.
    const Sale::Bill bill = Bill();
    HeldBills::Bill held{bill.number, bill.customer, bill.staff, bill.lines};
    try {
        HeldBills::hold(held);
    } catch (const DbError& e) {
        // On failure the bill stays on screen; only a held bill leads to a fresh one.
        return Prompt::error("挂单失败：" + e.reason());
    }
    NextBill();
}

void Txs_xspos_frm::Resume() {
    // Resuming needs an empty bill, so a held bill is never merged into open lines.
    if (ADOQc->count() > 0) return Prompt::message("请先将此单据进行完成，在做接触挂单操作");
    const QList<int> held = HeldBills::held();
    if (held.isEmpty()) return;
    int holdNo = held.first();
    // A single held bill is resumed at once. With several, the chooser picks one, and cancelling
    // leaves everything as it was.
    if (held.size() > 1 && !Thold_frm::Choose(this, &holdNo)) return;
    const HeldBills::Bill bill = HeldBills::read(holdNo);
    if (bill.lines.isEmpty()) return;
    restore(bill);
    // The rows are removed only after the lines are on screen. A bill read without lines returns
    // earlier and stays held.
    HeldBills::remove(holdNo);
}

void Txs_xspos_frm::restore(const HeldBills::Bill& held) {
    DateTimePicker1->setDate(Clock::today());
    bianhao->setText(held.number);
    // Return mode follows the first line's kind, as the warehouse below follows the first line's
    // warehouse.
    ReturnMode = held.lines.first().kind == Sale::KindReturn ? 1 : 0;
    RzLabel13->setText(ReturnMode == 1 ? "（退货模式）" : "");
    const QSqlRecord member = Members::find(held.customer);
    if (member.isEmpty()) {
        Picker::clear(ghshang);
        // An unknown customer also drops the member record and the card flag, so the resumed bill
        // gets no member terms.
        ADOQhy = {};
        IsCardMember = false;
        Prompt::message("未找到相关记录");
    } else {
        setCustomer(member);
    }
    const QString warehouse = held.lines.first().warehouse;
    Picker::setChoice(ck, CodeNames::of("ck", warehouse), warehouse);
    Picker::setChoice(ywy, CodeNames::of("yewuyuan", held.staff), held.staff);
    for (const Sale::Line& l : held.lines)
        AppendLine(GoodsRow(l.goods), l);
    DBGridEh1Exit();
}

// --- checkout -------------------------------------------------------------------------

void Txs_xspos_frm::Checkout(Pay mode) {
    if (const QString missing = Sale::missingRefusal(Bill(), "请选择客户名称"); !missing.isEmpty())
        return Prompt::message(missing);
    // Before the cash dialog, which may open the drawer.
    if (ReferenceGone(Bill())) return;
    PaymentLine.clear();
    if (mode == Pay::Card) {
        if (!Members::mayPayFromCard(ADOQhy))
            return Prompt::message("当前客户不能用会员卡结账，请选择现金结账方式");
        // Card checkout shows no payment dialog and saves with tag 1 and the fixed card text as
        // the payment line.
        PaymentLine = "会员卡结账";
        return PrintReceipt(1);
    }
    Txs_postj_frm::Payment p;
    // The dialog is offered the lines' summed xjjine as the amount due.
    if (!Txs_postj_frm::Ask(this, moneyText(ADOQc->sumMoney("xjjine")), &p)) return;
    yfjine->setText(p.payable);
    // Each figure goes into its hidden edit and that edit's exit handler runs, just as if it were
    // typed into the document form.
    yfjineExit();
    sfjine->setText(p.paid);
    sfjineExit();
    RzEdit2->setText(p.change);
    PaymentLine = p.paymentLine();
    PrintReceipt(0);
}

void Txs_xspos_frm::PrintReceipt(int tag) {
    // Saving is the base Checkout, called here with 0 for cash and 1 for card.
    Txs_xs_frm::Checkout(tag); // BillSaved prints and resets after a save
}

void Txs_xspos_frm::BillSaved() {
    const PosSettings settings = PosSettings::Load();
    // With receipt printing off, the counter just moves on to the next bill.
    if (!settings.printpos) return NextBill();
    const QString printer = settings.pos.trimmed();
    if (printer.isEmpty()) {
        // Without a printer the next bill still starts, the note is cleared, and the cashier is
        // asked to choose a receipt printer.
        NextBill();
        bz->clear();
        return Prompt::message("没有选择打印机，不能打印，请选择小票打印机!");
    }
    // Composed from the saved bill still on screen, sent once the screen is ready for the next.
    const QByteArray text = PosReceipt::Compose({bianhao->text(), Picker::code(ywy), DBGridEh1, PaymentLine},
                                                settings, PosReceipt::Layout(), Clock::now());
    NextBill();
    PosReceipt::Print(printer, text);
}

// The next one at the counter, after a save or a hold, is a stranger until a
// member is chosen: a bill of theirs must not earn the last member's discount,
// points or total. Warehouse, staff and return mode stay.
void Txs_xspos_frm::NextBill() {
    FreshBill();
    WalkInCustomer();
}
