/*
 * The sales bill window. Its lines live in the LineModel ADOQc, which is bound to the grid. Goods
 * arrive by barcode (tiaoxingmaKeyDown, then AddGoods) or through the goods picker configured by
 * goodsRule. The edit and note dialogs read the current row and call back into SetLine,
 * LineRefusal and ConfirmQuantity. The chosen member decides the price factor and the card state,
 * so changing the member prices the lines again. DBGridEh1Exit recomputes the amounts after each
 * line change. Checkout turns the window into a Sale::Bill, checks it, takes stored value when
 * asked, saves, refreshes the member and starts a new bill.
 */
#include "sales/xs_xs.h"

#include "core/data/codenames.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/rules/memberaccount.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/printshow.h"
#include "core/ui/prompt.h"
#include "core/ui/txmxz.h"
#include "core/ui/windows.h"
#include "masterdata/sp_jiben1.h"
#include "members/cardpassword.h"
#include "members/kh_jiben.h"
#include "members/member.h"
#include "sales/hypaid.h"
#include "sales/printouts.h"
#include "sales/saleslines.h"
#include "sales/xiaoshouxg.h"
#include "sales/xs_mxbz.h"
#include "sales/xs_xz.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Txs_xs_frm* xs_xs_frm = nullptr;
static Windows::Register<Txs_xs_frm> reg("xs_xs_frm", xs_xs_frm);

namespace {
const QString FormName = "xs_xs_frm";
// The same key is used by the print-options dialog and by ShouldPrint after a save.
const QString PrintKey = "xs_xs_pas";
const QString NoCustomerLabel = "暂无内容";
// Shown when HeadOpen refuses a change of member or warehouse.
const QString BillInSale = "此单正在销售中，不能更改客户";

// What the goods picker does for an open sale.
Tsp_jiben_frm1::CallerRule goodsRule(Txs_xs_frm* doc) {
    Tsp_jiben_frm1::CallerRule rule;
    // The picker works on this sale's line model and pop-up menu.
    rule.lines = [doc] { return qMakePair(doc->ADOQc, doc->PopupMenu1); };
    rule.linesSection = "xs_xs_frm_sp";
    // The picker grid first gets every sales field with its caption, then shows only the listed
    // subset.
    rule.linesColumns = [](DataGrid* grid) {
        Txs_xs_frm::SetLineColumns(grid, true);
        grid->setColumns({"spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "zhekou", "shuliang",
                          "xjjine", "sfpf", "xjjf", "xh", "zdyms"});
    };
    // The warehouse code is read when the picker asks, so the list follows the warehouse chosen at
    // that moment.
    rule.listSql = [doc] {
        // Service goods, and goods in stock in the sale's warehouse.
        return QPair<QString, QVariantList>{
            "select * from sp where sfjkc = ? or bianhao in (select spbianhao from kc where ckbianhao = ? "
            "and kcshuliang > 0) order by id",
            {StockChange::ServiceGoods, Picker::code(doc->ck)}};
    };
    // Non-service goods that StockChange::held does not report in the warehouse need a
    // confirmation. After that, the add dialog opens on the goods with the picker's quantity.
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        // Service goods keep no stock anywhere: there is nothing to ask.
        if (!StockChange::isService(goods.value("sfjkc").toString()) &&
            !StockChange::held(goods.value("bianhao").toString(), Picker::code(doc->ck)) &&
            !Prompt::confirm(doc->ck->text() + "无此商品是否继续添加?", "提示框"))
            return;
        Windows::showModal<Txs_xz_frm>(xs_xz_frm, picker, [&](Txs_xz_frm* w) {
            w->setGoods(doc, goods);
            w->RzEdit2->setText(picker->Quantity());
        });
    };
    return rule;
}

// The columns of ADOQc. lineValues fills every one of them except xh.
const QStringList LineFields = {"liushuihao", "spbianhao", "ckbianhao",  "danjia",    "shuliang",
                                "zhekou",     "xjjine",    "ywybianhao", "khbianhao", "avgprice",
                                "sfpf",       "xh",        "zdyms",      "tcds",      "spmingcheng",
                                "spguige",    "spxinghao", "spyanse",    "sfjkc",     "spjifen",
                                "sptiaoma",   "zbianhao",  "spdanwei",   "xjjf",      "ckmingcheng"};

// An amount edit: empty counts as 0; text that is no amount gives one that
// does not fit, which the save's check refuses by the field's name.
Currency amountIn(const QLineEdit* e) {
    // Surrounding blanks are dropped, so a text of spaces also counts as 0.
    const QString text = e->text().trimmed();
    if (text.isEmpty()) return {};
    // An unparsable text becomes MaxRaw + 1, one step past the largest amount, so the check
    // rejects it rather than treating it as 0.
    return Currency::tryParse(text).value_or(Currency::fromRaw(Currency::MaxRaw + 1));
}

QString moneyText(Currency c) {
    return floatText(c.toDouble());
}

// The S key anywhere in the window (a key preview): the window's edits never get it.
class KeyPreview : public QObject {
  public:
    explicit KeyPreview(Txs_xs_frm* owner) : QObject(owner), m_owner(owner) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only key presses on widgets are looked at.
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // s or S, with or without Shift; Ctrl or Alt lets the key through.
        if (k->text().compare("s", Qt::CaseInsensitive) != 0 ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Widgets in another top-level window, such as a modal picker, still receive S.
        if (static_cast<QWidget*>(watched)->window() != m_owner) return false;
        m_owner->ToggleReturnMode();
        // Returning true consumes the key, so it never reaches the edits.
        return true;
    }

  private:
    Txs_xs_frm* m_owner;
};
} // namespace

Txs_xs_frm::Txs_xs_frm(QWidget* parent) : TB_xs_frm(parent) {
    setObjectName(FormName);
    setWindowTitle("销售单");
    RzLabel1->setText("销售单");
    ckButton->setObjectName("SpeedButton3");
    ywyButton->setObjectName("SpeedButton2");

    // The line model holds LineFields and drives DBGridEh1.
    ADOQc = new LineModel(LineFields, this);
    ADOQc->setObjectName("ADOQc");
    ADOQc->bindGrid(DBGridEh1);
    // With lines present, leaving the window asks first.
    KeepLines(ADOQc, "此单尚未结账，是否放弃此单并退出?");
    SetLineColumns(DBGridEh1, true);

    CaptionOf(ghshang)->setText("会员：");
    ghshang->setReadOnly(true);
    SpeedButton1 = new QToolButton(RzPanel4);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("…");
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    HeadLayout->addWidget(SpeedButton1, 1, 4);
    RzEdit1 = new QLineEdit(RzPanel4);
    RzEdit1->setObjectName("RzEdit1");
    place(HeadLayout, 2, 0, RzEdit1, "会员卡：");
    rzlblhydj = new QLabel(NoCustomerLabel, RzPanel4);
    rzlblhydj->setObjectName("rzlblhydj");
    HeadLayout->addWidget(rzlblhydj, 2, 2, 1, 3);

    auto amount = [this](const char* name) {
        auto* e = new QLineEdit(RzPanel5);
        e->setObjectName(name);
        InstallNumberKeys(e);
        return e;
    };
    yfjine = amount("yfjine");
    sfjine = amount("sfjine");
    // The change edit starts at "0" and is only computed.
    RzEdit2 = new QLineEdit("0", RzPanel5);
    RzEdit2->setObjectName("RzEdit2");
    RzEdit2->setReadOnly(true);
    RzLabel14 = new QLabel(RzPanel5);
    RzLabel14->setObjectName("RzLabel14");
    // RzLabel14 stays hidden, yet every amount step still writes the difference into it.
    RzLabel14->hide();
    RzLabel13 = new QLabel(RzPanel5);
    RzLabel13->setObjectName("RzLabel13");
    place(FootLayout, 1, 0, yfjine, "应收金额：");
    place(FootLayout, 1, 2, sfjine, "实收金额：");
    place(FootLayout, 1, 4, RzEdit2, "找零：");
    FootLayout->addWidget(RzLabel14, 2, 0);
    FootLayout->addWidget(RzLabel13, 2, 1);

    RzBitBtn1->setText("储值结账");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "增加商品");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "删除商品");
    RzBitBtn6 = NamedButton(this, "RzBitBtn6", "打印选项");
    RzBitBtn5 = NamedButton(this, "RzBitBtn5", "现金结账");
    ButtonLayout->insertWidget(ButtonLayout->indexOf(RzBitBtn1), RzBitBtn5);
    for (QPushButton* b : {RzBitBtn6, RzBitBtn4, RzBitBtn3})
        ButtonLayout->insertWidget(0, b);

    auto* status = new QHBoxLayout;
    RzStatusPane1 = new QLabel("按下S为退货模式；再次按下S为正常销售模式", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane2 = new QLabel("隐藏列", this);
    RzStatusPane2->setObjectName("RzStatusPane2");
    GridLayout::hideColumnOnDoubleClick(RzStatusPane2, DBGridEh1);
    status->addWidget(RzStatusPane1, 1);
    status->addWidget(RzStatusPane2);
    static_cast<QVBoxLayout*>(layout())->addLayout(status);

    // The pop-up: 添加, 删除, the three changes, the note, then 保存布局.
    PopupMenu1->removeAction(N3);
    N4 = NamedAction(PopupMenu1, "N4", "修改单价");
    N5 = NamedAction(PopupMenu1, "N5", "修改数量");
    N6 = NamedAction(PopupMenu1, "N6", "修改折扣");
    N7 = NamedAction(PopupMenu1, "N7", "修改备注");
    PopupMenu1->addAction(N3);
    N8 = NamedAction(PopupMenu1, "N8", "保存布局");
    // Hidden until PopupMenu1Popup finds the goods picker open.
    N8->setVisible(false);

    connect(RzEdit1, &QLineEdit::returnPressed, this, [this] { RzEdit1KeyPress(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { N1Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { N2Click(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzBitBtn6Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    OnExit(yfjine, [this] { yfjineExit(); });
    OnExit(sfjine, [this] { sfjineExit(); });
    // Leaving the change edit recomputes the same way as leaving the received edit.
    OnExit(RzEdit2, [this] { sfjineExit(); });
    // The grid's focus-out reaches eventFilter, which recomputes the totals.
    DBGridEh1->installEventFilter(this);
    // The filter sits on the whole application but is a child of this window, so Qt removes it
    // when the window is deleted.
    qApp->installEventFilter(new KeyPreview(this));

    // The logged-in staff member is preselected when that code is found in yewuyuan.
    if (!dm->LoginStaffCode.isEmpty()) {
        QSqlQuery staff =
            dm->OpenSQL("select bianhao, mingcheng from yewuyuan where bianhao = ?", {dm->LoginStaffCode});
        if (staff.next()) Picker::setChoice(ywy, staff.value(1).toString(), staff.value(0).toString());
    }
}

Txs_xs_frm::~Txs_xs_frm() = default;

// Static, so the picker's grid is set up with the same captions and footers.
void Txs_xs_frm::SetLineColumns(DataGrid* grid, bool points) {
    QStringList fields;
    for (const SalesLineField& f : SalesLineFields()) {
        fields << f.field;
        grid->setCaption(f.field, f.caption);
    }
    grid->setColumns(fields);
    grid->clearFooters();
    // Footers are cleared first, so every call sets them from scratch.
    grid->setFooterColor(QColor(244, 255, 202));
    grid->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    grid->setFooter("shuliang", DataGrid::FooterKind::Sum);
    grid->setFooter("xjjine", DataGrid::FooterKind::Sum);
    grid->setFooter("xjjf", DataGrid::FooterKind::Sum);
    grid->setFieldVisible("xjjf", points);
}

void Txs_xs_frm::FormShow() {
    TB_xs_frm::FormShow();
    // Per-line points show only when xtbl/khjf is "sp", which is also the default.
    PointsMode = dm->RzRegIniFile1.readString("xtbl", "khjf", "sp");
    DBGridEh1->setFieldVisible("xjjf", PointsMode == "sp");
    // The next number carries the prefix "XS" plus the station, for example "XS3" on station 3.
    bianhao->setText(dm->NextDocNumber("djh", "yewuzhu", "XS" + QString::number(StationNo)));
    // Each show empties the lines; FreshBill relies on this to start a new bill.
    ADOQc->clear();
}

// --- the customer --------------------------------------------------------------

void Txs_xs_frm::classifyNoCard() {
    // A kind that is none of the three counts as a customer without a card.
    IsCardMember = false;
    rzlblhydj->setText(CardKind3);
    rzlblhydj->setProperty("tag", 0);
    // Without a card there is no stored-value button.
    RzBitBtn1->setVisible(false);
}

void Txs_xs_frm::OpenMember(const QString& code) {
    // ADOQhy is the member record whose zhuangtai LineFactor reads.
    ADOQhy = Members::find(code);
    // The member is reset to no card first; setCustomer overrides that when the kind is known.
    classifyNoCard();
}

void Txs_xs_frm::setCustomer(const QSqlRecord& member) {
    const QString code = member.value("bianhao").toString();
    Picker::setChoice(ghshang, member.value("mingcheng").toString(), code);
    OpenMember(code);
    const Members::CardPresentation p = Members::presentation(member);
    // An unknown kind leaves the no-card state from OpenMember.
    if (!p.known) return;
    rzlblhydj->setText(p.caption);
    rzlblhydj->setProperty("tag", p.tag);
    RzBitBtn1->setVisible(p.payButton);
    IsCardMember = p.cardMember;
}

void Txs_xs_frm::CustomerChosen(const QSqlRecord& member) {
    setCustomer(member);
    // The lines already on the bill are priced again for the new member.
    if (ADOQc->count() > 0) PriceLinesAgain();
}

bool Txs_xs_frm::HeadOpen(References::Kind kind) const {
    // An empty bill can always change. With lines, a change is allowed only when the current code
    // is empty or no longer exists.
    if (ADOQc->count() == 0) return true;
    const QString code = Picker::code(kind == References::Kind::Member ? ghshang : ck);
    return code.isEmpty() || !References::exists(kind, code);
}

void Txs_xs_frm::RzEdit1KeyPress() {
    const QString card = RzEdit1->text().trimmed();
    if (card.isEmpty()) return;
    if (!HeadOpen(References::Kind::Member)) return Prompt::message(BillInSale);
    const QSqlRecord member = Members::findByCard(card);
    // An unknown card clears the member and the card state.
    if (member.isEmpty()) {
        Picker::clear(ghshang);
        ADOQhy = {};
        IsCardMember = false;
        rzlblhydj->setText(NoCustomerLabel);
        return Prompt::message("未找到相关记录");
    }
    CustomerChosen(member);
    // The card edit is cleared only after a member was found; a wrong card stays for correction.
    RzEdit1->clear();
}

void Txs_xs_frm::SpeedButton1Click() {
    if (!HeadOpen(References::Kind::Member)) return Prompt::message("此单正在销售中，不能更换客户");
    ChooseMember();
}

void Txs_xs_frm::ChooseMember() {
    Tkh_jiben_frm::choose(
        this, {[this](const QSqlRecord& member) { CustomerChosen(member); }, Picker::DocumentSize});
}

void Txs_xs_frm::ckClick() {
    if (!HeadOpen(References::Kind::Warehouse)) return Prompt::message(BillInSale);
    // The code before the pick lets WarehouseChosen tell whether it changed.
    const QString before = Picker::code(ck);
    TB_xs_frm::ckClick();
    WarehouseChosen(before);
}

bool Txs_xs_frm::ckKeyDown(int key) {
    // The lines keep the warehouse they were added from, while it exists.
    if (key != Qt::Key_Up && key != Qt::Key_Down) return TB_xs_frm::ckKeyDown(key);
    if (!HeadOpen(References::Kind::Warehouse)) {
        Prompt::message(BillInSale);
        // Returning true marks the key as used, so the warehouse stays.
        return true;
    }
    const QString before = Picker::code(ck);
    const bool used = TB_xs_frm::ckKeyDown(key);
    WarehouseChosen(before);
    return used;
}

void Txs_xs_frm::WarehouseChosen(const QString& before) {
    const QString code = Picker::code(ck);
    // Nothing happens without lines, or when the code is unchanged.
    if (ADOQc->count() == 0 || code == before) return;
    // Every line moves to the new warehouse before any stock question.
    for (int row = 0; row < ADOQc->count(); ++row) {
        ADOQc->setValue(row, "ckbianhao", code);
        ADOQc->setValue(row, "ckmingcheng", ck->text());
    }
    // Weighed against the new stock as a scan would be, each line the current
    // one while its question is open; a line not taken from there leaves the bill.
    for (int row = 0; row < ADOQc->count();) {
        const QString sfjkc = ADOQc->value(row, "sfjkc").toString();
        // The line becomes current so the question concerns the line on screen. Its row is passed
        // as the exception, so its own quantity is not counted twice.
        ADOQc->setCurrentRow(row);
        // A removed line shifts the next one into this row, so the index advances only when the
        // line is kept.
        if (StockChange::isService(sfjkc) || ConfirmQuantity(ADOQc->value(row, "spbianhao").toString(), sfjkc,
                                                             ADOQc->value(row, "shuliang").toDouble(), row))
            ++row;
        else
            ADOQc->remove(row);
    }
    // The totals follow the lines that remain.
    DBGridEh1Exit();
}

// --- lines ---------------------------------------------------------------------

Sale::Bill Txs_xs_frm::Bill() const {
    Sale::Bill b;
    b.store = StoreCode();
    b.number = bianhao->text();
    b.ownNumber = zbianhao->text();
    b.customer = Picker::code(ghshang);
    b.customerName = ghshang->text();
    b.warehouse = Picker::code(ck);
    b.warehouseName = ck->text();
    b.staff = Picker::code(ywy);
    b.staffName = ywy->text();
    b.note = bz->text();
    b.date = DateTimePicker1->date();
    b.returnMode = ReturnMode == 1;
    b.cardMember = IsCardMember;
    // A bad amount text becomes an out-of-range amount, which Sale::check refuses by the field's
    // name.
    b.due = amountIn(yfjine);
    b.received = amountIn(sfjine);
    // Both parts stay zero outside Checkout, which sets them only for the save.
    b.storedValuePart = StoredValuePart;
    b.cashPart = CashPart;
    for (int r = 0; r < ADOQc->count(); ++r) {
        Sale::Line l;
        l.goods = ADOQc->value(r, "spbianhao").toString();
        l.goodsName = ADOQc->value(r, "spmingcheng").toString();
        l.warehouse = ADOQc->value(r, "ckbianhao").toString();
        l.warehouseName = ADOQc->value(r, "ckmingcheng").toString();
        l.price = Currency::fromDb(ADOQc->value(r, "danjia"));
        l.quantity = ADOQc->value(r, "shuliang").toDouble();
        l.discount = ADOQc->value(r, "zhekou").toDouble();
        l.amount = Currency::fromDb(ADOQc->value(r, "xjjine"));
        l.kind = ADOQc->value(r, "sfpf").toString();
        l.commission = ADOQc->value(r, "tcds").toDouble();
        // The average price may be null and stays null.
        l.avgPrice = Currency::fromDbOrNull(ADOQc->value(r, "avgprice"));
        l.goodsPoints = ADOQc->value(r, "spjifen").toDouble();
        l.note = ADOQc->value(r, "zdyms").toString();
        l.xh = ADOQc->value(r, "xh").toString();
        b.lines.append(l);
    }
    return b;
}

int Txs_xs_frm::AppendLine(const QSqlRecord& goods, const Sale::Line& l) {
    // lineValues sets no xh, so a new line gets none from here.
    return ADOQc->append(lineValues(goods, l));
}

QSqlRecord Txs_xs_frm::GoodsRow(const QString& code) {
    QSqlQuery goods = dm->OpenSQL("select * from sp where bianhao = ?", {code});
    // An unknown code gives an empty record.
    const QSqlRecord row = goods.next() ? goods.record() : QSqlRecord();
    goods.finish();
    return row;
}

void Txs_xs_frm::PriceLinesAgain() {
    for (int row = 0; row < ADOQc->count(); ++row) {
        const QSqlRecord goods = GoodsRow(ADOQc->value(row, "spbianhao").toString());
        if (goods.isEmpty()) continue; // gone meanwhile: the checkout names it
        // lineOf prices the goods again with the current member factor, keeping the line's
        // warehouse, quantity and return kind. The note is copied back because lineOf builds a
        // fresh line.
        Sale::Line l = Sale::lineOf(goods, ADOQc->value(row, "ckbianhao").toString(),
                                    ADOQc->value(row, "shuliang").toDouble(), LineFactor(goods),
                                    ADOQc->value(row, "sfpf").toString() == Sale::KindReturn);
        l.note = ADOQc->value(row, "zdyms").toString();
        const QVariantMap values = lineValues(goods, l);
        // Every column in the map is overwritten; xh, which lineValues leaves out, is kept.
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            ADOQc->setValue(row, v.key(), v.value());
    }
    DBGridEh1Exit();
}

QVariantMap Txs_xs_frm::lineValues(const QSqlRecord& goods, const Sale::Line& l) const {
    // jifen is points per unit. xjjf is points × quantity, for example 2 × 3 = 6, or 2 × -1 = -2
    // on a return.
    const double points = goods.value("jifen").toDouble();
    // Names the line's warehouse should it be gone at the save.
    const QString warehouseName =
        Db::sameText(l.warehouse, Picker::code(ck)) ? ck->text() : CodeNames::of("ck", l.warehouse);
    return {{"liushuihao", bianhao->text()},
            {"spbianhao", l.goods},
            {"ckbianhao", l.warehouse},
            {"danjia", l.price.toDouble()},
            {"shuliang", l.quantity},
            {"zhekou", l.discount},
            {"xjjine", l.amount.toDouble()},
            {"ywybianhao", Picker::code(ywy)},
            {"khbianhao", Picker::code(ghshang)},
            {"avgprice", Currency::toDbOrNull(l.avgPrice)},
            {"sfpf", l.kind},
            {"zdyms", l.note},
            {"tcds", l.commission},
            {"spmingcheng", goods.value("mingcheng")},
            {"spguige", goods.value("guige")},
            {"spxinghao", goods.value("xinghao")},
            {"spyanse", goods.value("yanse")},
            {"sfjkc", goods.value("sfjkc")},
            {"spjifen", points},
            {"sptiaoma", goods.value("tiaoxingma")},
            {"zbianhao", goods.value("zbianhao")},
            {"spdanwei", goods.value("danwei")},
            {"xjjf", (Quantity::fromDouble(points) * l.quantity).toDouble()},
            {"ckmingcheng", warehouseName}};
}

void Txs_xs_frm::SetLine(int row, Currency price, double quantity, double discount) {
    ADOQc->setValue(row, "danjia", price.toDouble());
    ADOQc->setValue(row, "shuliang", quantity);
    ADOQc->setValue(row, "zhekou", discount);
    // The amount is always recomputed from price, quantity and discount, never kept.
    ADOQc->setValue(row, "xjjine", lineAmount(price, quantity, discount).toDouble());
    // Points come from the line's stored spjifen, so they do not change with the goods record.
    ADOQc->setValue(row, "xjjf", (Quantity::fromDb(ADOQc->value(row, "spjifen")) * quantity).toDouble());
}

QString Txs_xs_frm::LineRefusal(int row, Currency price, double quantity, double discount) const {
    // The amount the line would get is checked without changing the line.
    return ADOQc->amountRefusal(row, lineAmount(price, quantity, discount));
}

GoodsLookup::StockCheck Txs_xs_frm::StockOf(const QString& goods, int except) const {
    // Quantities on other lines of the same goods, apart from row except, count against the stock.
    return GoodsLookup::stockCheck(goods, Picker::code(ck), ADOQc->goodsLines(except));
}

double Txs_xs_frm::LineFactor(const QSqlRecord& goods) const {
    // The factor depends on whether the customer has a card and on the member's zhuangtai.
    return Sale::lineFactor(goods, IsCardMember, ADOQhy.value("zhuangtai").toString());
}

bool Txs_xs_frm::AskStock(const GoodsLookup::StockCheck& stock, double wanted, const QString& caption) {
    // There is no question while the wanted quantity stays within the stock.
    return !stock.exceeds(wanted) || Prompt::confirm("库存数量不足是否继续添加?", caption);
}

bool Txs_xs_frm::AskServiceReturn(const QString& sfjkc) const {
    // Only a service item in return mode needs this confirmation.
    if (ReturnMode != 1 || !StockChange::isService(sfjkc)) return true;
    return Prompt::confirm("不计库存产品（服务类商品）是否要退货", "不计库存商品提示");
}

bool Txs_xs_frm::ConfirmQuantity(const QString& goods, const QString& sfjkc, double quantity,
                                 int except) const {
    // Service goods skip the stock check, but a return of one still asks.
    if (StockChange::isService(sfjkc)) return AskServiceReturn(sfjkc);
    // Without a warehouse code there is nothing to weigh against.
    if (Picker::code(ck).isEmpty()) return true;
    const GoodsLookup::StockCheck s = StockOf(goods, except);
    // The caption of the question shows the stock found.
    return AskStock(s, quantity, "库存数量：" + s.stock.toString());
}

bool Txs_xs_frm::AddGoods(const QSqlRecord& goods) {
    // Each scan adds one unit, or takes one away in return mode.
    const double q = ReturnMode == 1 ? -1 : 1;
    const QString code = goods.value("bianhao").toString();
    // Goods already on the bill grow their line by q. For example, -2 becomes -3 in return mode.
    const int row = ADOQc->find("spbianhao", code);
    // A line, or a bill, that money cannot hold is refused before any question;
    // the bill stays as it was.
    const Sale::Line added =
        row >= 0 ? Sale::Line{}
                 : Sale::lineOf(goods, Picker::code(ck), q, LineFactor(goods), ReturnMode == 1);
    // The line or bill is checked as it would stand after the change.
    const QString refusal = row >= 0 ? LineRefusal(row, Currency::fromDb(ADOQc->value(row, "danjia")),
                                                   ADOQc->value(row, "shuliang").toDouble() + q,
                                                   ADOQc->value(row, "zhekou").toDouble())
                                     : ADOQc->amountRefusal(-1, added.amount);
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        tiaoxingma->selectAll();
        return false;
    }
    // The question concerns the one unit being added.
    if (!ConfirmQuantity(code, goods.value("sfjkc").toString(), q)) return false;
    if (row >= 0) {
        SetLine(row, Currency::fromDb(ADOQc->value(row, "danjia")),
                ADOQc->value(row, "shuliang").toDouble() + q, ADOQc->value(row, "zhekou").toDouble());
        // The grown line becomes current.
        ADOQc->setCurrentRow(row);
    } else {
        AppendLine(goods, added);
    }
    DBGridEh1Exit();
    // The barcode is selected so the next scan replaces it.
    tiaoxingma->selectAll();
    return true;
}

void Txs_xs_frm::tiaoxingmaKeyDown() {
    if (ck->text().isEmpty()) return Prompt::message("请您先选择仓库");
    if (ghshang->text().isEmpty()) return Prompt::message("请您先选择客户");
    const QString barcode = tiaoxingma->text().trimmed();
    if (barcode.isEmpty()) return;
    const QString warehouse = Picker::code(ck);
    // A shown warehouse name without a code stops the scan with its own message.
    if (warehouse.isEmpty()) return Prompt::message("请您先填写仓库信息");
    // Goods with a stock row in the warehouse, and service goods.
    const Ttxmxz_frm::Taken taken = Ttxmxz_frm::Take(this, barcode, {warehouse, true});
    if (!taken.found) return Prompt::message("仓库" + ck->text() + "里暂无此商品");
    // If the goods are found but the chooser returns none, nothing is added.
    if (!taken.goods.isEmpty()) AddGoods(taken.goods);
}

void Txs_xs_frm::N1Click() {
    if (ck->text().isEmpty()) return Prompt::message("请您先选择仓库");
    if (ghshang->text().isEmpty()) return Prompt::message("请您先选择客户");
    Tsp_jiben_frm1::choose(this, goodsRule(this));
    // The totals are refreshed once the picker call returns.
    DBGridEh1Exit();
}

void Txs_xs_frm::N2Click() {
    if (ADOQc->count() == 0) return;
    const int row = ADOQc->currentRow();
    // Lines that were there when the picker opened are not deleted from it.
    if (sp_jiben_frm1 && row < sp_jiben_frm1->LinesAtOpen) return Prompt::message("不能在此窗口删除上次记录");
    ADOQc->remove(row);
    DBGridEh1Exit();
}

void Txs_xs_frm::editLine(int field) {
    if (ADOQc->count() == 0) return;
    // setBill loads the current row before ShowOnly picks the field.
    Windows::showModal<Txiaoshouxg_frm>(xiaoshouxg_frm, this, [this, field](Txiaoshouxg_frm* w) {
        w->setBill(this);
        // The field travels as an int and is cast back to the dialog's enum.
        w->ShowOnly(Txiaoshouxg_frm::Field(field));
    });
    DBGridEh1Exit();
}

void Txs_xs_frm::N4Click() {
    editLine(int(Txiaoshouxg_frm::Field::Price));
}

void Txs_xs_frm::N5Click() {
    editLine(int(Txiaoshouxg_frm::Field::Quantity));
}

void Txs_xs_frm::N6Click() {
    editLine(int(Txiaoshouxg_frm::Field::Discount));
}

void Txs_xs_frm::N7Click() {
    if (ADOQc->count() == 0) return;
    // The note does not change amounts, so the totals are not recomputed.
    Windows::showModal<Txs_mxbz_frm>(xs_mxbz_frm, this, [this](Txs_mxbz_frm* w) { w->setBill(this); });
}

void Txs_xs_frm::N8Click() {
    // Saved under the same section that goodsRule gives the picker grid.
    if (sp_jiben_frm1) GridLayout::save(sp_jiben_frm1->DBGridEh2, "xs_xs_frm_sp");
}

void Txs_xs_frm::PopupMenu1Popup() {
    const bool picking = sp_jiben_frm1 != nullptr;
    // While the picker is open, 添加 and N3 are hidden and 保存布局 is shown.
    N1->setVisible(!picking);
    N3->setVisible(!picking);
    N8->setVisible(picking);
}

void Txs_xs_frm::RzBitBtn6Click() {
    Tprintshow_frm::Open(this, "销售单打印选项", PrintKey);
}

// --- amounts -------------------------------------------------------------------

void Txs_xs_frm::yfjineExit() {
    // Lines total minus received; for example, 100 and 80 give 20.
    RzLabel14->setText(moneyText(ADOQc->sumMoney("xjjine") - amountIn(sfjine)));
}

void Txs_xs_frm::sfjineExit() {
    const Currency due = amountIn(yfjine);
    // The label gets total minus due, and the change gets received minus due.
    RzLabel14->setText(moneyText(ADOQc->sumMoney("xjjine") - due));
    RzEdit2->setText(moneyText(amountIn(sfjine) - due));
}

void Txs_xs_frm::DBGridEh1Exit() {
    const QString total = moneyText(ADOQc->sumMoney("xjjine"));
    // Due and received both reset to the lines total and the change to 0, so the label reads 0
    // right after.
    yfjine->setText(total);
    sfjine->setText(total);
    RzEdit2->setText("0");
    RzLabel14->setText(moneyText(ADOQc->sumMoney("xjjine") - amountIn(yfjine)));
}

// --- return mode -----------------------------------------------------------------

void Txs_xs_frm::ToggleReturnMode() {
    if (!dm->CheckRight("xs_xs_frm_s", "没有权限")) return;
    // The mode switches only on an empty bill, so one bill's lines never mix signs.
    if (ADOQc->count() > 0) return Prompt::message("单据尚未进行完销售，不能转换销售模式");
    ReturnMode = ReturnMode == 1 ? 0 : 1;
    RzLabel13->setText(ReturnMode == 1 ? "（退货模式）" : "");
}

// --- the save road ---------------------------------------------------------------

void Txs_xs_frm::RzBitBtn1Click() {
    // Tag 1 pays from stored value; RzBitBtn5Click passes 0 for cash.
    Checkout(1);
}

void Txs_xs_frm::RzBitBtn5Click() {
    Checkout(0);
}

bool Txs_xs_frm::Checkout(int tag) {
    Sale::Bill bill = Bill();
    // The bill is checked before anything is asked or read from the card.
    if (const QString refusal = Sale::check(bill); !refusal.isEmpty()) {
        Prompt::message(refusal);
        return false;
    }
    // Missing references stop the checkout before any payment question.
    if (ReferenceGone(bill)) return false;
    // By default the whole due is cash.
    Currency stored, cash = bill.due;
    if (tag == 1) {
        // The card as it is now: another sale or a recharge may have changed it.
        const QSqlRecord member = Members::find(bill.customer);
        QString refusal =
            Sale::storedValueRefusal(member.value("shuihao").toString(), member.value("kehuly").toString());
        if (!refusal.isEmpty()) {
            Prompt::message(refusal);
            return false;
        }
        const QString password = member.value("yinyangzh").toString();
        // A blank password asks nothing.
        if (!password.trimmed().isEmpty() &&
            !TcardPassword_frm::Check(this, password, "输入密码不对，不能用储值金额结账")) {
            return false;
        }
        // Read after the password: the card may have been spent elsewhere while it was typed.
        const Currency balance =
            MemberAccount::shown(Currency::fromDb(Members::find(bill.customer).value("yucunje")));
        // A balance that covers the due takes all of it, for example due 50 from balance 80.
        // Otherwise the split dialog decides the card and cash parts and possibly a new due, which
        // is written back into the edits and the bill.
        if (balance >= bill.due) {
            stored = bill.due;
            cash = Currency();
        } else {
            Thypaid_frm::Payment p;
            if (!Thypaid_frm::Ask(this, bill.due, balance, &p)) {
                return false;
            }
            stored = p.card;
            cash = p.cash;
            yfjine->setText(moneyText(p.due));
            sfjine->setText(moneyText(p.due));
            yfjineExit();
            sfjineExit();
            bill.due = bill.received = p.due;
        }
    }
    // Held in the members only while the save runs; every outcome resets them.
    StoredValuePart = bill.storedValuePart = stored;
    CashPart = bill.cashPart = cash;

    try {
        QString number;
        // SerialNo is kept for printing in BillSaved, and the edit shows the number the save gave.
        SerialNo = Sale::save(bill, &number);
        bianhao->setText(number);
    } catch (const Sale::Refused& e) {
        StoredValuePart = CashPart = Currency();
        Prompt::message(e.message());
        return false;
    } catch (const DbError& e) {
        StoredValuePart = CashPart = Currency();
        Prompt::error("保存失败：" + e.reason());
        return false;
    }
    StoredValuePart = CashPart = Currency();
    Prompt::message("添加成功");
    // The customer's level, points and balance as the sale left them.
    const QSqlRecord member = Members::find(bill.customer);
    // A member no longer found keeps the old display.
    if (!member.isEmpty()) setCustomer(member);
    BillSaved();
    return true;
}

bool Txs_xs_frm::ReferenceGone(const Sale::Bill& bill) {
    // Told before any payment is asked; the save reads them again.
    QString gone;
    // A failure inside RunSave also counts as gone, so the checkout stops.
    if (!RunSave([&] { gone = References::firstGone(Sale::references(bill)); }, "保存失败：")) return true;
    if (!gone.isEmpty()) Prompt::message(gone);
    return !gone.isEmpty();
}

void Txs_xs_frm::BillSaved() {
    // Printing follows the print options; a new bill starts either way.
    if (Tprintshow_frm::ShouldPrint(PrintKey)) PrintBill(SerialNo);
    FreshBill();
}

void Txs_xs_frm::FreshBill() {
    bz->clear(); // before FormShow, which may set the note of a new bill
    FormShow();
    // FormShow does not clear the amounts, so they are cleared here.
    yfjine->clear();
    sfjine->clear();
    RzLabel14->clear();
}

Report Txs_xs_frm::PrintBill(const QString& serial) {
    // The report is kept in LastPrintout as well as returned.
    LastPrintout = Sale::billPrintout(serial);
    LastPrintout.preview(this);
    return LastPrintout;
}

bool Txs_xs_frm::eventFilter(QObject* watched, QEvent* e) {
    // The event still goes on to the base class.
    if (watched == DBGridEh1 && e->type() == QEvent::FocusOut) DBGridEh1Exit();
    return TB_xs_frm::eventFilter(watched, e);
}
