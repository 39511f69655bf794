/*
 * Builds a line-entry dialog with a price, a discount factor, a quantity and a read-only total,
 * and recomputes the total on every edit of the three typed fields. RecomputeTotal and ReadLine
 * both go through lineAmount, so the total shown is the amount that 确定 would accept. ReadLine
 * checks the three edits with TypedField::refusal and shows a message instead of returning a line
 * when an edit is refused or the amount does not fit Currency. Heirs may name the goods with
 * ShowGoods. A heir that shows stock must call AddStockLabels before ShowStock, because ShowStock
 * writes into RzLabel7 and RzLabel8.
 */
#include "core/ui/b_xz.h"

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/rules/stockchange.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

Tb_xz_frm::Tb_xz_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("b_xz_frm");
    auto* layout = new QVBoxLayout(this);
    Image1 = Banner(this, {}, "Image1");
    layout->addWidget(Image1);
    GoodsLabel = new QLabel(this);
    GoodsLabel->setObjectName("GoodsLabel");
    GoodsLabel->setWordWrap(true);
    GoodsLabel->hide(); // until a heir names the goods
    layout->addWidget(GoodsLabel);

    FieldLayout = new QGridLayout;
    // Puts the caption right-aligned in column 0 and the edit in column 1 of the given row. The
    // buddy lets the label's mnemonic focus the edit. Rows 0–3 are used here, and AddStockLabels
    // adds rows 4 and 5.
    auto edit = [&](const char* name, const QString& caption, const QString& text, int row) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        auto* label = new QLabel(caption, this);
        label->setBuddy(e);
        FieldLayout->addWidget(label, row, 0, Qt::AlignRight);
        FieldLayout->addWidget(e, row, 1);
        return e;
    };
    // The starting texts are set before the textChanged connections below, so no recompute runs
    // here. The total's own "0" already matches price 0, discount 1 and quantity 1.
    RzEdit1 = edit("RzEdit1", "单价：", "0", 0);
    RzEdit3 = edit("RzEdit3", "折扣：", "1", 1);
    RzEdit2 = edit("RzEdit2", "数量：", "1", 2);
    RzEdit4 = edit("RzEdit4", "总价：", "0", 3);
    RzEdit4->setReadOnly(true);
    layout->addLayout(FieldLayout);

    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    // Only the three typed edits drive the recompute. RzEdit4 is read-only and is written by
    // RecomputeTotal.
    for (QLineEdit* e : {RzEdit1, RzEdit2, RzEdit3}) {
        InstallNumberKeys(e, MeasureRule);
        EnterMovesFocus(e);
        connect(e, &QLineEdit::textChanged, this, [this] { RecomputeTotal(); });
    }
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

double Tb_xz_frm::number(const QString& text) {
    return numberOr(text, 0);
}

void Tb_xz_frm::ShowGoods(const QSqlRecord& goods) {
    QStringList parts;
    // Captions come from the "sp" section keyed by field name, with the Chinese caption as the
    // default. For example, a name "A", an empty model and colour "红" show "商品名称：A  商品颜色：红".
    for (const auto& [field, caption] :
         {std::pair{"mingcheng", "商品名称"}, {"xinghao", "商品型号"}, {"yanse", "商品颜色"}}) {
        const QString value = goods.value(field).toString();
        // The name always; model and colour where the goods has them.
        if (parts.isEmpty() || !value.isEmpty())
            parts << dm->RzRegIniFile1.readString("sp", field, caption) + "：" + value;
    }
    GoodsLabel->setText(parts.join("  "));
    GoodsLabel->show();
}

// ShowStock writes both labels, so this must be called first. Each label spans both grid columns,
// below the four edit rows.
void Tb_xz_frm::AddStockLabels() {
    RzLabel7 = new QLabel(this);
    RzLabel7->setObjectName("RzLabel7");
    RzLabel8 = new QLabel(this);
    RzLabel8->setObjectName("RzLabel8");
    FieldLayout->addWidget(RzLabel7, 4, 0, 1, 2);
    FieldLayout->addWidget(RzLabel8, 5, 0, 1, 2);
}

QVariant Tb_xz_frm::ShowStock(const QString& goods, const QString& code, const QString& name,
                              const QString& hereText, const QString& allText) {
    const std::optional<Quantity> held = StockChange::held(goods, code);
    RzLabel7->setText(held ? name + hereText + held->toString() : name + " 无此商品");
    // Because of the group by, goods with no kc rows give no row at all rather than a null sum.
    // The isValid test below shows that as no stock.
    const QVariant all =
        dm->Scalar("select sum(kcshuliang) as sl from kc where spbianhao = ? group by spbianhao", {goods});
    RzLabel8->setText(all.isValid() ? allText + Quantity::fromDb(all).toString()
                                    : QString("仓库中 无此商品"));
    // Returns the stock in this warehouse as a double, or an invalid QVariant when
    // StockChange::held found none.
    return held ? QVariant(held->toDouble()) : QVariant();
}

void Tb_xz_frm::RecomputeTotal() {
    // number() turns an empty or half-typed quantity or discount into 0. Typing "abc" therefore
    // shows a total of 0 instead of failing.
    const Currency price = Currency::parse(RzEdit1->text());
    const double quantity = number(RzEdit2->text()), discount = number(RzEdit3->text());
    const Currency total = lineAmount(price, quantity, discount);
    // A total beyond what money holds shows as it is, so that the user sees why 确定 refuses it.
    RzEdit4->setText(floatText(total.fits() ? total.toDouble() : quantity * price.toDouble() * discount));
}

std::optional<Tb_xz_frm::Line> Tb_xz_frm::ReadLine() const {
    // The member form passes this dialog's edits and the caption "单价". The static form lets other
    // dialogs with their own edits apply the same checks.
    return ReadLine(RzEdit1, "单价", RzEdit3, RzEdit2);
}

std::optional<Tb_xz_frm::Line> Tb_xz_frm::ReadLine(const QLineEdit* price, const QString& priceCaption,
                                                   const QLineEdit* discount, const QLineEdit* quantity) {
    // An empty string means all three edits passed MeasureRule. Any other text is the message
    // shown to the user.
    const QString wrong = TypedField::refusal({{price, priceCaption, MeasureRule},
                                               {discount, "折扣", MeasureRule},
                                               {quantity, "数量", MeasureRule}});
    if (!wrong.isEmpty()) {
        Prompt::message(wrong);
        return std::nullopt;
    }
    Line l;
    // The dereferences rely on refusal having already accepted each text under MeasureRule, so the
    // parses yield values.
    l.price = *Currency::tryParse(price->text());
    l.discount = *typedNumber(discount->text());
    l.quantity = *typedNumber(quantity->text());
    l.amount = lineAmount(l.price, l.quantity, l.discount);
    // Accepted values can still multiply past what Currency holds. The line is then refused, which
    // matches the raw total that RecomputeTotal shows.
    if (!l.amount.fits()) {
        Prompt::message(lineBeyondMoney());
        return std::nullopt;
    }
    return l;
}

void Tb_xz_frm::RzBitBtn2Click() {
    // Closes the dialog with the rejected result.
    reject();
}
