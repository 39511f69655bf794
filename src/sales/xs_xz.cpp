/*
 * Fills the sales line dialog from one goods record and the open sale, then turns 确定 into one line
 * appended to that sale. setGoods has to run before 确定: it keeps the bill and the goods record,
 * shows the stock, presets the retail price and the line factor, and stores the stock check that
 * 确定 tests the quantity against. In the price edit, Up and Down switch between retail and
 * wholesale price. 历史价格 opens the price history window for the sale's customer.
 */
#include "sales/xs_xz.h"
#include "sales/lssj.h"

#include "core/data/dm.h"
#include "core/rules/stockchange.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "sales/xs_xs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txs_xz_frm* xs_xz_frm = nullptr;
static Windows::Register<Txs_xz_frm> reg("xs_xz_frm", xs_xz_frm);

Txs_xz_frm::Txs_xz_frm(QWidget* parent) : Tb_xz_frm(parent) {
    setObjectName("xs_xz_frm");
    setWindowTitle("销售选择");
    Image1->setText("-----销售选择-----");
    AddStockLabels();
    RzRapidFireButton1 = NamedButton(this, "RzRapidFireButton1", "历史价格");
    FieldLayout->addWidget(RzRapidFireButton1, 6, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("库存数量：", this));
    RzStatusPane3 = new QLabel(this);
    RzStatusPane3->setObjectName("RzStatusPane3");
    status->addWidget(RzStatusPane3, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(status);
    connect(RzRapidFireButton1, &QPushButton::clicked, this, [this] { RzRapidFireButton1Click(); });
    RzEdit1->installEventFilter(this);
}

void Txs_xz_frm::setGoods(Txs_xs_frm* bill, const QSqlRecord& goods) {
    m_bill = bill;
    m_goods = goods;
    ShowGoods(goods);
    // Without a sale only the goods fields are shown; the price, stock and factor stay as they
    // were.
    if (!bill) return;
    const QString code = goods.value("bianhao").toString();
    const QString warehouse = Picker::code(bill->ck);
    const QVariant here = ShowStock(code, warehouse, bill->ck->text(), "数量：", "仓库总数量：");
    RzEdit1->setText(floatText(Currency::fromDb(goods.value("lsjia")).toDouble()));
    // Cleared first, so when there is no warehouse or no stock row the check from an earlier goods
    // does not carry over.
    m_stock = {};
    if (!warehouse.isEmpty() && here.isValid()) {
        m_stock = bill->StockOf(code);
        RzStatusPane3->setText(m_stock.available().toString());
    }
    // The factor comes from the bill, so it starts at what this sale's customer gets.
    RzEdit3->setText(floatText(bill->LineFactor(goods)));
    RecomputeTotal();
}

bool Txs_xz_frm::eventFilter(QObject* watched, QEvent* e) {
    // Up gives the retail price, Down the wholesale price.
    if (watched == RzEdit1 && e->type() == QEvent::KeyPress && !m_goods.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            RzEdit1->setText(
                floatText(Currency::fromDb(m_goods.value(key == Qt::Key_Up ? "lsjia" : "pfjia")).toDouble()));
            // Returning true keeps the edit from handling the key as well.
            return true;
        }
    }
    return Tb_xz_frm::eventFilter(watched, e);
}

void Txs_xz_frm::RzRapidFireButton1Click() {
    // Without a sale the history window gets an empty customer.
    const QString customer = m_bill ? Picker::code(m_bill->ghshang) : QString();
    Windows::showModal<Tlssj_frm>(lssj_frm, this, [&customer](Tlssj_frm* w) { w->setCustomer(customer); });
}

void Txs_xz_frm::RzBitBtn1Click() {
    // Without a sale or a goods there is nothing to append to, so the dialog closes as cancelled.
    if (!m_bill || m_goods.isEmpty()) return reject();
    const bool returning = m_bill->ReturnMode == 1;
    // A return line's quantity is made negative once, however often 确定 is pressed.
    const std::optional<Line> typed = ReadLine();
    // When ReadLine gives no line, 确定 just returns and the dialog stays open for correction.
    if (!typed) return;
    Line line = *typed;
    if (returning) {
        line.quantity = -line.quantity;
        line.amount = -line.amount;
    }
    // Goods kept in stock are checked against m_stock; service goods are asked about instead
    // through the bill, using their sfjkc value.
    if (!StockChange::isService(m_goods)) {
        if (!Txs_xs_frm::AskStock(m_stock, line.quantity, "提示框")) return;
    } else if (!m_bill->AskServiceReturn(m_goods.value("sfjkc").toString())) {
        return;
    }
    // lineOf fills the line's defaults; the typed price and amount then override its own.
    Sale::Line l = Sale::lineOf(m_goods, Picker::code(m_bill->ck), line.quantity, line.discount, returning);
    l.price = line.price;
    l.amount = line.amount;
    // When the bill's amount rule refuses, its message is shown and no line is appended.
    if (const QString refusal = m_bill->ADOQc->amountRefusal(-1, l.amount); !refusal.isEmpty())
        return Prompt::message(refusal);
    m_bill->AppendLine(m_goods, l);
    accept();
}
