/*
 * Runs the purchase document window on top of TB_xs_frm, holding the lines in the LineModel ADOQc
 * until they are saved. Lines arrive by barcode (tiaoxingmaKeyDown into AddOrRaise), through the
 * goods picker (N1Click with purchaseGoodsRule), or are changed in the line dialog; after each
 * change DBGridEh1Exit recomputes the due and paid amounts from the lines' sum. The save builds a
 * Bill, checks it and the foot figures, may run the check prompt and copy its accepted figures
 * back, saves through the virtual SaveBill, prints if asked, and resets for the next bill. A Setup
 * value and the virtual hooks let a subclass reuse all of this for the return to supplier, and the
 * supplier lookup frame exists only when Setup.supplierLookup is set.
 */
#include "stock/jinhuo_xs.h"

#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/rules/references.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/ghs_frame.h"
#include "core/ui/linemodel.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/printshow.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/txmxz.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "masterdata/ghs_jiben.h"
#include "masterdata/sp_jiben1.h"
#include "stock/jinhuo_ts.h"
#include "stock/jinhuo_xz.h"
#include "stock/jinhuoxg.h"
#include "stock/printouts.h"

#include <QCheckBox>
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

// Global instance slot registered under the form's name.
Tjinhuo_xs_frm* jinhuo_xs_frm = nullptr;
static Windows::Register<Tjinhuo_xs_frm> reg("jinhuo_xs_frm", jinhuo_xs_frm);

namespace {
const QString FormName = "jinhuo_xs_frm";
const QString PrintKey = "jinhuo_xs_pas";

// What the goods picker does for an open purchase.
Tsp_jiben_frm1::CallerRule purchaseGoodsRule(Tjinhuo_xs_frm* doc) {
    Tsp_jiben_frm1::CallerRule rule;
    rule.lines = [doc] { return qMakePair(doc->ADOQc, doc->PopupMenu1); };
    rule.linesSection = "jinhuo_xs_frm_sp";
    // SetLineColumns runs first for the captions and footers; setColumns then narrows the visible
    // set to these nine fields.
    rule.linesColumns = [](DataGrid* grid) {
        Tjinhuo_xs_frm::SetLineColumns(grid);
        grid->setColumns({"spmingcheng", "spguige", "spxinghao", "spyanse", "jinjia", "zhekou", "shuliang",
                          "xjjine", "xh"});
    };
    rule.listSql = [] {
        // The bound parameter keeps bundled goods out of the picker's list.
        return QPair<QString, QVariantList>{"select * from sp where sfkb = ? order by id", {"否"}};
    };
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        // A chosen goods is checked again; a bundle or a service gets a message and opens no line
        // dialog.
        if (goods.value("sfkb").toString() == "是") return Prompt::message("不能选择是捆绑商品的类型");
        if (StockChange::isService(goods)) return Prompt::message("不能选择服务类型的商品");
        // The line dialog starts with the goods and the quantity typed in the picker.
        Windows::showModal<Tjinhuo_xz_frm>(jinhuo_xz_frm, picker, [&](Tjinhuo_xz_frm* w) {
            w->setGoods(goods);
            w->RzEdit2->setText(picker->Quantity());
        });
    };
    rule.showsAddAndDelete = true;
    return rule;
}

// The line columns of the document, with the goods' lookups; a return also
// keeps each goods' average cost.
QStringList lineFields(const SupplierDoc::Kind& kind) {
    // The price column's name comes from the kind. A purchase gets 17 fields; a return gets 18,
    // with avgprice after xh.
    QStringList fields{"liushuihao", "spbianhao", "ckbianhao",  kind.price,  "shuliang",
                       "zhekou",     "xjjine",    "ywybianhao", "khbianhao", "xh"};
    if (kind.isReturn) fields << "avgprice";
    return fields +
           QStringList{"spmingcheng", "spguige", "spxinghao", "spyanse", "sptiaoma", "zbianhao", "spdanwei"};
}
} // namespace

// Purchase setup; the lookup frame and the "添加成功" message keep their default of true.
Tjinhuo_xs_frm::Tjinhuo_xs_frm(QWidget* parent)
    : Tjinhuo_xs_frm(parent, {.kind = &SupplierDoc::PurchaseKind,
                              .form = FormName,
                              .caption = "进货单",
                              .dueLabel = "应付金额：",
                              .paidLabel = "实付金额：",
                              .printKey = PrintKey,
                              .printTitle = "进货单打印选项",
                              .promptSection = "jinhuo_ts_pas",
                              .pickerSection = "jinhuo_xs_frm_sp"}) {}

Tjinhuo_xs_frm::Tjinhuo_xs_frm(QWidget* parent, const Setup& setup) : TB_xs_frm(parent), m_setup(setup) {
    setObjectName(setup.form);
    setWindowTitle(setup.caption);
    RzLabel1->setText(setup.caption);

    // The model's fields come from the kind, so a return's lines carry avgprice as well.
    ADOQc = new LineModel(lineFields(DocKind()), this);
    ADOQc->setObjectName("ADOQc");
    ADOQc->bindGrid(DBGridEh1);
    KeepLines(ADOQc);
    // A return's grid gets no "计算规格" column.
    SetLineColumns(DBGridEh1, "单位", DocKind().price, !DocKind().isReturn);

    SpeedButton2 = new QToolButton(RzPanel4);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setText("…");
    // Clicking the button does not take focus from the field being edited.
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    HeadLayout->addWidget(SpeedButton2, 1, 4);

    // Frame11 stays null when there is no lookup, and every use of it is guarded by that test or
    // reached only through a guarded caller.
    Frame11 = nullptr;
    if (setup.supplierLookup) {
        Frame11 = new TFrame1(this);
        Frame11->setObjectName("Frame11");
        Frame11->hide();
        // The frame goes in at index 2 of the window's vertical layout and stays hidden until the
        // supplier field gains focus or is typed in.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, Frame11);
    } else {
        ghshang->setReadOnly(true); // filled by the supplier list alone
    }

    // Amount fields take the money key rule unless told otherwise; the discount takes the measure
    // rule.
    auto amount = [this](const char* name, const QString& text, NumberRule rule = PaidRule) {
        auto* e = new QLineEdit(text, RzPanel5);
        e->setObjectName(name);
        InstallNumberKeys(e, rule);
        return e;
    };
    yfjine = amount("yfjine", "0");
    zk = amount("zk", "1", MeasureRule);
    sfjine = amount("sfjine", "0");
    qita = amount("qita", "0");
    RzLabel14 = new QLabel("0", RzPanel5);
    RzLabel14->setObjectName("RzLabel14");
    RzCheckBox1 = new QCheckBox("欠款为优惠", RzPanel5);
    RzCheckBox1->setObjectName("RzCheckBox1");
    place(FootLayout, 1, 0, yfjine, setup.dueLabel);
    place(FootLayout, 1, 2, zk, "折扣：");
    place(FootLayout, 1, 4, sfjine, setup.paidLabel);
    place(FootLayout, 2, 0, qita, "其它费用：");
    place(FootLayout, 2, 2, RzLabel14, "此单欠款：");
    FootLayout->addWidget(RzCheckBox1, 2, 5);

    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "增加商品");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "删除商品");
    RzBitBtn5 = NamedButton(this, "RzBitBtn5", "提交选项");
    RzBitBtn6 = NamedButton(this, "RzBitBtn6", "打印选项");
    // Each insert at index 0 pushes the earlier ones right, so the final order is 增加商品, 删除商品,
    // 提交选项, 打印选项, followed by the base's buttons.
    ButtonLayout->insertWidget(0, RzBitBtn6);
    ButtonLayout->insertWidget(0, RzBitBtn5);
    ButtonLayout->insertWidget(0, RzBitBtn4);
    ButtonLayout->insertWidget(0, RzBitBtn3);

    N4 = NamedAction(PopupMenu1, "N4", "修改单价");
    N5 = NamedAction(PopupMenu1, "N5", "修改数量");
    N6 = NamedAction(PopupMenu1, "N6", "修改折扣");
    N7 = NamedAction(PopupMenu1, "N7", "保存布局");
    // Shown only while the goods picker is open; see PopupMenu1Popup.
    N7->setVisible(false);

    // textChanged also fires on setText, so any change to the warehouse, typed or set by code,
    // runs ckChange.
    connect(ck, &QLineEdit::textChanged, this, [this] { ckChange(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { N1Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { N2Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzLabel20Click(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzLabel16Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    FollowSupplierAmounts(
        this, zk, yfjine, sfjine, RzCheckBox1, [this] { zkExit(); }, [this] { sfjineExit(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // Losing focus from the grid recomputes the totals; see eventFilter.
    DBGridEh1->installEventFilter(this);
    if (Frame11) {
        connect(ghshang, &QLineEdit::textEdited, this, [this] { ghshangChange(); });
        connect(Frame11->RzButton1, &QPushButton::clicked, this, [this] { Frame11RzButton1Click(); });
        connect(Frame11->RzButton2, &QPushButton::clicked, this, [this] { Frame11RzButton2Click(); });
        connect(Frame11->DBGridEh1, &QAbstractItemView::doubleClicked, this,
                [this] { Frame11RzButton1Click(); });
        // Keys and focus on the supplier field drive the lookup, and clicks on either panel close
        // it.
        ghshang->installEventFilter(this);
        RzPanel4->installEventFilter(this);
        RzPanel5->installEventFilter(this);

        // The default supplier is the first row by id marked "是". If there is none, the field is
        // left as it is.
        QSqlQuery supplier =
            dm->OpenSQL("select bianhao, mingcheng from gy where sfmr = ? order by id", {"是"});
        if (supplier.next())
            Picker::setChoice(ghshang, supplier.value(1).toString(), supplier.value(0).toString());
    }
    Picker::setLoginStaff(ywy);
}

// Static, so the goods picker can reuse it. Captions for the goods fields come from the "sp" ini
// section, with the given defaults. The footer shows "合计：" and the sums of quantity and amount.
void Tjinhuo_xs_frm::SetLineColumns(DataGrid* grid, const QString& unitTitle, const QString& priceField,
                                    bool withXh) {
    QStringList columns{"spmingcheng", "spguige", "spxinghao", "spyanse",
                        priceField,    "zhekou",  "shuliang",  "xjjine"};
    if (withXh) columns << "xh";
    grid->setColumns(columns + QStringList{"zbianhao", "spdanwei"});
    grid->setCaption("spmingcheng", dm->RzRegIniFile1.readString("sp", "mingcheng", "商品名称"));
    grid->setCaption("spguige", dm->RzRegIniFile1.readString("sp", "guige", "商品规格"));
    grid->setCaption("spxinghao", dm->RzRegIniFile1.readString("sp", "xinghao", "商品型号"));
    grid->setCaption("spyanse", dm->RzRegIniFile1.readString("sp", "yanse", "商品颜色"));
    grid->setCaption(priceField, "单价");
    grid->setCaption("zhekou", "折扣");
    grid->setCaption("shuliang", "数量");
    grid->setCaption("xjjine", "小计金额");
    grid->setCaption("xh", "计算规格");
    grid->setCaption("zbianhao", dm->RzRegIniFile1.readString("sp", "zbianhao", "自编号"));
    grid->setCaption("spdanwei", unitTitle);
    // Footers are cleared first, so calling this again on the same grid starts from none.
    grid->clearFooters();
    grid->setFooterColor(QColor(244, 255, 202));
    grid->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    grid->setFooter("shuliang", DataGrid::FooterKind::Sum);
    grid->setFooter("xjjine", DataGrid::FooterKind::Sum);
}

// Each showing gets the next document number (head, prefix plus station number) and no lines.
// RzBitBtn1Click calls this after a save to start the next bill.
void Tjinhuo_xs_frm::FormShow() {
    TB_xs_frm::FormShow();
    bianhao->setText(dm->NextDocNumber("djh", DocKind().head, DocKind().prefix + QString::number(StationNo)));
    ADOQc->clear();
    if (Frame11) Frame11->hide();
}

void Tjinhuo_xs_frm::ckChange() {
    // Every line always has the document's warehouse. The lines of a warehouse
    // deleted meanwhile (a save refused it) go to the one chosen instead, so
    // the bill need not be entered again.
    const QString before = Picker::code(ck); // the hint still names the warehouse left
    // If the warehouse left has been deleted, the lines are kept. Any other change of warehouse,
    // including choosing another live one, clears every line.
    if (ADOQc->count() > 0 && !before.isEmpty() &&
        !References::firstGone({{References::Kind::Warehouse, before}}).isEmpty()) {
        // Queued so the loop runs after the current change is complete, when Picker::code(ck)
        // gives the new choice. For example, with 3 lines and a deleted warehouse, all 3 rows get
        // the new code and stay.
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (int r = 0; r < ADOQc->count(); ++r)
                    ADOQc->setValue(r, "ckbianhao", Picker::code(ck));
            },
            Qt::QueuedConnection);
        return;
    }
    ADOQc->clear();
}

Purchase::Bill Tjinhuo_xs_frm::Bill() const {
    Purchase::Bill b;
    b.store = StoreCode();
    b.number = bianhao->text();
    b.ownNumber = zbianhao->text();
    b.supplier = Picker::code(ghshang);
    // Text typed into the search and never confirmed is no choice; a supplier
    // renamed since it was chosen still is (the save reads it by its code).
    if (ghshang->isModified() && ghshang->text() != CodeNames::of("gy", b.supplier)) b.supplier.clear();
    b.supplierName = ghshang->text();
    b.warehouse = Picker::code(ck);
    b.warehouseName = ck->text();
    b.staff = Picker::code(ywy);
    b.staffName = ywy->text();
    b.note = bz->text();
    // The discount is read from its text as a factor.
    b.discount = SupplierDoc::discountFactor(zk->text());
    b.due = Currency::parse(yfjine->text());
    b.paid = Currency::parse(sfjine->text());
    b.otherCosts = Currency::parse(qita->text());
    b.differenceIsDiscount = RzCheckBox1->isChecked();
    b.date = DateTimePicker1->date();
    const QString price = DocKind().price;
    // Every model row becomes one bill line, its price read from the kind's own price column.
    for (int r = 0; r < ADOQc->count(); ++r)
        b.lines.append({ADOQc->value(r, "spbianhao").toString(), Currency::fromDb(ADOQc->value(r, price)),
                        ADOQc->value(r, "shuliang").toDouble(), ADOQc->value(r, "zhekou").toDouble(),
                        Currency::fromDb(ADOQc->value(r, "xjjine")), ADOQc->value(r, "xh").toString(),
                        Currency::fromDb(ADOQc->value(r, "avgprice")),
                        ADOQc->value(r, "spmingcheng").toString()});
    return b;
}

int Tjinhuo_xs_frm::AppendLine(const QSqlRecord& goods, Currency price, double discount, double quantity,
                               Currency amount) {
    // The warehouse, handler and supplier are taken from the head at the moment the line is added;
    // khbianhao holds the supplier code.
    QVariantMap line{{"liushuihao", bianhao->text()},
                     {"spbianhao", goods.value("bianhao")},
                     {"ckbianhao", Picker::code(ck)},
                     {DocKind().price, price.toDouble()},
                     {"zhekou", discount},
                     {"shuliang", quantity},
                     {"xjjine", amount.toDouble()},
                     {"ywybianhao", Picker::code(ywy)},
                     {"khbianhao", Picker::code(ghshang)},
                     {"spmingcheng", goods.value("mingcheng")},
                     {"spguige", goods.value("guige")},
                     {"spxinghao", goods.value("xinghao")},
                     {"spyanse", goods.value("yanse")},
                     {"sptiaoma", goods.value("tiaoxingma")},
                     {"zbianhao", goods.value("zbianhao")},
                     {"spdanwei", goods.value("danwei")}};
    // A return keeps the cost the goods had when it came on the bill.
    if (DocKind().isReturn) line.insert("avgprice", Currency::fromDb(goods.value("avgPrice")).toDouble());
    // Returns the row index the model gives the new line.
    return ADOQc->append(line);
}

bool Tjinhuo_xs_frm::AddOrRaise(const QSqlRecord& goods) {
    if (const QString refusal = GoodsRefusal(goods); !refusal.isEmpty()) {
        Prompt::message(refusal);
        return false;
    }
    // Finds an existing line of the same goods code, or -1 when there is none.
    const int row = ADOQc->find("spbianhao", goods.value("bianhao"));
    // A line, or a bill, that money cannot hold is refused; the bill stays as it was.
    const auto refused = [this](const QString& refusal) {
        Prompt::message(refusal);
        tiaoxingma->selectAll();
        return false;
    };
    // An existing line goes from, say, quantity 3 to 4, with its amount recomputed from its own
    // price and discount. Nothing changes unless amountRefusal passes.
    if (row >= 0) {
        const double qty = ADOQc->value(row, "shuliang").toDouble() + 1;
        const Currency amount = lineAmount(Currency::fromDb(ADOQc->value(row, DocKind().price)), qty,
                                           ADOQc->value(row, "zhekou").toDouble());
        if (const QString refusal = ADOQc->amountRefusal(row, amount); !refusal.isEmpty())
            return refused(refusal);
        ADOQc->setValue(row, "shuliang", qty);
        ADOQc->setValue(row, "xjjine", amount.toDouble());
        ADOQc->setCurrentRow(row);
    } else {
        // One piece at the purchase price, its amount to the fen as every line's.
        const Currency price = Currency::fromDb(goods.value("jinjia"));
        const Currency amount = lineAmount(price, 1, 1);
        // Row -1 asks whether a new line of this amount fits.
        if (const QString refusal = ADOQc->amountRefusal(-1, amount); !refusal.isEmpty())
            return refused(refusal);
        AppendLine(goods, price, 1, 1, amount);
    }
    // After a success the barcode is cleared and the totals recomputed; this also overwrites the
    // paid amount.
    tiaoxingma->clear();
    DBGridEh1Exit();
    return true;
}

void Tjinhuo_xs_frm::tiaoxingmaKeyDown() {
    const QString barcode = tiaoxingma->text().trimmed();
    if (barcode.isEmpty()) return;
    if (Picker::code(ck).isEmpty()) return Prompt::message("请您先填写仓库信息");
    // Take can report a match with no goods chosen, and then nothing is added.
    const Ttxmxz_frm::Taken taken = Ttxmxz_frm::Take(this, barcode, BarcodeScope());
    if (!taken.found) return Prompt::message(NoSuchGoods());
    if (!taken.goods.isEmpty()) AddOrRaise(taken.goods);
}

Tsp_jiben_frm1::CallerRule Tjinhuo_xs_frm::GoodsRule() {
    return purchaseGoodsRule(this);
}

// A warehouse is required because every line takes its code; the totals are recomputed after the
// picker closes.
void Tjinhuo_xs_frm::N1Click() {
    if (Picker::code(ck).isEmpty()) return Prompt::message("请您先填写仓库信息");
    Tsp_jiben_frm1::choose(this, GoodsRule());
    DBGridEh1Exit();
}

void Tjinhuo_xs_frm::N2Click() {
    if (ADOQc->count() == 0) return;
    const int row = ADOQc->currentRow();
    // Lines that were there when the picker opened are not deleted from it.
    if (sp_jiben_frm1 && row < sp_jiben_frm1->LinesAtOpen) return Prompt::message("不能在此窗口删除上次记录");
    ADOQc->remove(row);
    DBGridEh1Exit();
}

// Nothing happens without lines. After the dialog, which edits only the chosen field, the totals
// are recomputed.
void Tjinhuo_xs_frm::editLine(int field) {
    if (ADOQc->count() == 0) return;
    OpenLineEdit(field);
    DBGridEh1Exit();
}

void Tjinhuo_xs_frm::N4Click() {
    editLine(int(Tjinhuoxg_frm::Field::Price));
}

void Tjinhuo_xs_frm::N5Click() {
    editLine(int(Tjinhuoxg_frm::Field::Quantity));
}

void Tjinhuo_xs_frm::N6Click() {
    editLine(int(Tjinhuoxg_frm::Field::Discount));
}

void Tjinhuo_xs_frm::N7Click() {
    // Saves the picker's lower grid layout under this document's picker section, and only while
    // the picker is open.
    if (sp_jiben_frm1) GridLayout::save(sp_jiben_frm1->DBGridEh2, m_setup.pickerSection);
}

void Tjinhuo_xs_frm::PopupMenu1Popup() {
    // While the picker is open, the add item and N3 are hidden and the layout item is shown.
    const bool picking = sp_jiben_frm1 != nullptr;
    N1->setVisible(!picking);
    N3->setVisible(!picking);
    N7->setVisible(picking);
}

// The paid amount is reset to the new due amount each time the lines change, so a paid figure
// typed earlier does not survive adding or removing goods.
void Tjinhuo_xs_frm::DBGridEh1Exit() {
    const QString due = SupplierDoc::dueText(ADOQc->sumMoney("xjjine"), zk->text());
    yfjine->setText(due);
    sfjine->setText(due);
    sfjineExit();
}

// Unlike DBGridEh1Exit, a discount change leaves the paid amount as typed, and only the due amount
// and the label follow.
void Tjinhuo_xs_frm::zkExit() {
    yfjine->setText(SupplierDoc::dueText(ADOQc->sumMoney("xjjine"), zk->text()));
    sfjineExit();
}

void Tjinhuo_xs_frm::sfjineExit() {
    RzLabel14->setText(SupplierDoc::differenceText(yfjine->text(), sfjine->text(), RzCheckBox1->isChecked()));
}

void Tjinhuo_xs_frm::showSupplierFrame() {
    // The query runs only when the frame is hidden, so each new showing loads the current supplier
    // list.
    if (Frame11->isVisible()) return;
    Frame11->DBGridEh1->setQuery("select bianhao, mingcheng, pinyin, id from gy order by id");
    Frame11->DBGridEh1->setColumns({"bianhao", "mingcheng", "pinyin"});
    Frame11->RestoreLayout();
    for (const QString& f : {QString("bianhao"), QString("mingcheng"), QString("pinyin")})
        Frame11->DBGridEh1->setCaptionFromIni(f, "ghshang", Frame11->DBGridEh1->caption(f));
    Frame11->show();
}

void Tjinhuo_xs_frm::ghshangChange() {
    if (!Frame11) return;
    showSupplierFrame();
    // The list is filtered by the typed text, and the first row is selected when none is current,
    // so Enter has something to take.
    ApplyQuickFilter(Frame11->DBGridEh1->filterModel(), ghshang->text());
    if (!Frame11->DBGridEh1->isEmpty() && !Frame11->DBGridEh1->currentIndex().isValid())
        Frame11->DBGridEh1->selectRow(0);
}

void Tjinhuo_xs_frm::ghshangEnter() {
    if (Frame11) showSupplierFrame();
}

void Tjinhuo_xs_frm::Frame11RzButton1Click() {
    if (!Frame11) return;
    DataGrid* grid = Frame11->DBGridEh1;
    // With no row shown the choice is cleared; otherwise the current row is taken, or the first
    // when none is current.
    if (grid->rowCountShown() == 0) {
        Picker::clear(ghshang);
    } else {
        if (!grid->currentIndex().isValid()) grid->selectRow(0);
        Picker::setChoice(ghshang, grid->currentValue("mingcheng").toString(),
                          grid->currentValue("bianhao").toString());
    }
    Frame11->hide();
}

void Tjinhuo_xs_frm::Frame11RzButton2Click() {
    if (!Frame11) return;
    const QString code = Picker::code(ghshang);
    // Cancel puts back the chosen supplier's current name, or clears the field when nothing was
    // chosen.
    if (code.isEmpty())
        Picker::clear(ghshang);
    else
        ghshang->setText(CodeNames::of("gy", code));
    Frame11->hide();
}

void Tjinhuo_xs_frm::SpeedButton2Click() {
    Tghs_jiben_frm::choose(this, {Picker::into(ghshang), Picker::DocumentSize});
    if (Frame11) Frame11->hide();
}

void Tjinhuo_xs_frm::RzLabel16Click() {
    Tprintshow_frm::Open(this, m_setup.printTitle, m_setup.printKey);
}

void Tjinhuo_xs_frm::RzLabel20Click() {
    // Opens the same check dialog, but on its options page.
    OpenPrompt([](Tjinhuo_ts_frm* w) { w->ShowOptionsPage(); });
}

QString Tjinhuo_xs_frm::FiguresRefusal() const {
    // The discount first: the amount due follows from it.
    return TypedField::refusal({{zk, "折扣", MeasureRule, 1},
                                {yfjine, DocKind().due, PaidRule, 0},
                                {sfjine, DocKind().paid, PaidRule, 0},
                                {qita, "其它费用", PaidRule, 0}});
}

// The bill's own check comes before the figures; both stop the save with a message.
void Tjinhuo_xs_frm::RzBitBtn1Click() {
    SupplierDoc::Bill bill = Bill();
    QString refusal = SupplierDoc::check(bill, DocKind());
    if (refusal.isEmpty()) refusal = FiguresRefusal();
    if (!refusal.isEmpty()) return Prompt::message(refusal);

    // Whether to prompt is decided from the due and paid texts as they stand before the dialog.
    if (Tjinhuo_ts_frm::ShowBeforeSave(m_setup.promptSection, yfjine->text(), sfjine->text())) {
        const int answer = OpenPrompt([&](Tjinhuo_ts_frm* w) {
            w->zjine->setText(floatText(SupplierDoc::total(bill).toDouble()));
            w->zk->setText(zk->text());
            w->yfjine->setText(yfjine->text());
            w->sfjine->setText(sfjine->text());
            w->RzCheckBox1->setChecked(RzCheckBox1->isChecked());
            w->RzLabel14->setText(RzLabel14->text());
            // Read back before the dialog is freed.
            connect(w, &QDialog::accepted, this, [this, w] {
                zk->setText(w->zk->text());
                yfjine->setText(w->yfjine->text());
                sfjine->setText(w->sfjine->text());
                RzCheckBox1->setChecked(w->RzCheckBox1->isChecked());
            });
        });
        // Rejecting the dialog saves nothing and leaves the window's figures unchanged.
        if (answer != QDialog::Accepted) return;
        // The dialog's own confirm already refused wrong figures, so only the label and the bill
        // are rebuilt and the bill is checked again.
        sfjineExit();
        bill = Bill();
        if (const QString again = SupplierDoc::check(bill, DocKind()); !again.isEmpty())
            return Prompt::message(again);
    }

    // A refusal (a record chosen here gone meanwhile) keeps the bill for another choice.
    QString number;
    // SerialNo is set inside the save callback; on failure RunSave returns false and the bill
    // stays on screen.
    if (!RunSave([&] { SerialNo = SaveBill(bill, &number); }, "保存失败：")) return;
    // Shows the document number that was actually written.
    bianhao->setText(number);
    if (m_setup.saysAdded) Prompt::message("添加成功");
    if (Tprintshow_frm::ShouldPrint(m_setup.printKey)) PrintBill(SerialNo);

    // The next bill keeps warehouse, supplier, handler, own number and the tick.
    FormShow();
    // These are cleared after FormShow; setText and clear fire no textEdited, so no recomputation
    // runs here.
    yfjine->clear();
    sfjine->clear();
    bz->clear();
    RzLabel14->clear();
    qita->setText("0");
    zk->setText("1");
}

Report Tjinhuo_xs_frm::PrintBill(const QString& serial) {
    // The printout is stored in LastPrintout, previewed, and returned to the caller as well.
    LastPrintout = SupplierDoc::billPrintout(DocKind(), serial);
    LastPrintout.preview(this);
    return LastPrintout;
}

QString Tjinhuo_xs_frm::SaveBill(const SupplierDoc::Bill& bill, QString* number) {
    // Purchase save; subclasses override this with their own.
    return Purchase::save(bill, number);
}

QString Tjinhuo_xs_frm::GoodsRefusal(const QSqlRecord& goods) const {
    if (goods.value("sfkb").toString() == "是") return "不能选择是捆绑商品的类型";
    // The same two refusals as in the picker, but the service message is worded for stock coming
    // in.
    if (StockChange::isService(goods)) return "服务类型的商品不能入库";
    return {};
}

// Every goods of the barcode; the refusals come when one is added.
GoodsLookup::Scope Tjinhuo_xs_frm::BarcodeScope() const {
    return {};
}

QString Tjinhuo_xs_frm::NoSuchGoods() const {
    return "商品表里尚没有这种商品";
}

void Tjinhuo_xs_frm::OpenLineEdit(int field) {
    // The field comes back as the enum, and the dialog shows only that field.
    Windows::showModal<Tjinhuoxg_frm>(
        jinhuoxg_frm, this, [field](Tjinhuoxg_frm* w) { w->ShowOnly(Tjinhuoxg_frm::Field(field)); });
}

int Tjinhuo_xs_frm::OpenPrompt(const std::function<void(Tjinhuo_ts_frm*)>& preset) {
    // The result is compared with QDialog::Accepted by the save.
    return Windows::showModal<Tjinhuo_ts_frm>(jinhuo_ts_frm, this, preset);
}

bool Tjinhuo_xs_frm::eventFilter(QObject* watched, QEvent* e) {
    if (Frame11 && watched == ghshang) {
        if (e->type() == QEvent::FocusIn) ghshangEnter();
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // The selection is clamped to the shown rows. With 5 rows, Down on row 4 stays at 4;
            // with no current row, Down gives 0 and Up gives qBound(0, -2, 4) = 0. Returning true
            // keeps the key from the line edit.
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && Frame11->isVisible()) {
                DataGrid* grid = Frame11->DBGridEh1;
                const int row = qBound(0, grid->currentIndex().row() + (key == Qt::Key_Up ? -1 : 1),
                                       qMax(0, grid->rowCountShown() - 1));
                grid->selectRow(row);
                return true;
            }
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Frame11->isVisible()) {
                Frame11RzButton1Click();
                return true;
            }
            if (key == Qt::Key_Escape && Frame11->isVisible()) {
                Frame11RzButton2Click();
                return true;
            }
        }
    }
    // A click on either panel closes an open lookup as a cancel; the click itself still goes on.
    if (Frame11 && (watched == RzPanel4 || watched == RzPanel5) && e->type() == QEvent::MouseButtonPress &&
        Frame11->isVisible())
        Frame11RzButton2Click();
    // Leaving the grid recomputes the totals from the lines.
    if (watched == DBGridEh1 && e->type() == QEvent::FocusOut) DBGridEh1Exit();
    return TB_xs_frm::eventFilter(watched, e);
}
