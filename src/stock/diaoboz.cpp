/*
 * Runs the transfer bill 调拨单 on top of the sales-bill window TB_xs_frm. It hides the base's single
 * warehouse and counterparty and adds source (ck0) and target (ck1) warehouse pickers. The bill's
 * lines live in the LineModel ADOQc. Lines come from the goods picker through goodsRule and the
 * Tdiaoboxg_frm quantity dialog, or from a barcode scan, and the same dialog edits a line's
 * quantity. Saving packs head and lines into a Transfer::Bill, lets Transfer::check refuse it,
 * saves, optionally prints, and resets for the next transfer. Changing the source warehouse clears
 * every line.
 */
#include "stock/diaoboz.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/rules/goodslookup.h"
#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/printshow.h"
#include "core/ui/prompt.h"
#include "core/ui/txmxz.h"
#include "core/ui/windows.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/sp_jiben1.h"
#include "stock/diaoboxg.h"
#include "stock/printouts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

Tdiaoboz_frm* diaoboz_frm = nullptr;
static Windows::Register<Tdiaoboz_frm> reg("diaoboz_frm", diaoboz_frm);

namespace {
const QString FormName = "diaoboz_frm";
const QString PrintKey = "diaoboz_pas";
// A service goods keeps no stock, so there is nothing to move.
const QString ServiceRefused = "服务类型的商品不能调拨";

// Empty while no transfer window exists.
QString sourceName() {
    return diaoboz_frm ? diaoboz_frm->ck0->text() : QString();
}

// What the goods picker does for an open transfer.
Tsp_jiben_frm1::CallerRule goodsRule(Tdiaoboz_frm* doc) {
    // Each lambda captures doc, so the picker acts on the bill that opened it and reads that
    // bill's source warehouse each time.
    Tsp_jiben_frm1::CallerRule rule;
    rule.lines = [doc] { return qMakePair(doc->ADOQc, doc->PopupMenu1); };
    rule.linesSection = "diaoboz_xs_frm_sp";
    rule.linesColumns = [](DataGrid* grid) {
        Tdiaoboz_frm::SetLineColumns(grid);
        grid->setColumns(
            {"spmingcheng", "shuliang", "spguige", "spxinghao", "spyanse", "spjinjia", "splsjia", "sppfjia"});
        grid->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    };
    // Offers only goods that have a kc row in the current source warehouse.
    rule.listSql = [doc] {
        const QString source = Picker::code(doc->ck0);
        return QPair<QString, QVariantList>{
            "select * from sp where bianhao in (select spbianhao from kc where ckbianhao = ?) order by id",
            {source}};
    };
    // A service goods is refused outright. A goods with no stock row in the source needs a
    // confirmation. The quantity dialog then opens in add mode, with the picker's quantity typed
    // in.
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        if (StockChange::isService(goods)) return Prompt::message(ServiceRefused);
        const QString code = goods.value("bianhao").toString();
        if (!Transfer::stockRow(code, Picker::code(doc->ck0), nullptr) &&
            !Prompt::confirm(sourceName() + "无此商品是否继续添加?", "提示框"))
            return;
        Windows::showModal<Tdiaoboxg_frm>(diaoboxg_frm, picker, [&](Tdiaoboxg_frm* w) {
            w->EditLine = 0;
            w->Goods = goods;
            w->shuliang->setText(picker->Quantity());
        });
    };
    return rule;
}

// The columns of each bill line. ckbianhao0 and ckbianhao1 hold the source and target codes copied
// from the head when the line is added.
const QStringList LineFields = {"liushuihao", "spbianhao",  "shuliang",    "ckbianhao0",
                                "ckbianhao1", "ywybianhao", "spmingcheng", "spguige",
                                "spxinghao",  "spyanse",    "spdanwei",    "spjinjia",
                                "splsjia",    "sppfjia",    "sptiaoma",    "zbianhao"};

// A warehouse edit with its picker button, in the head where the base's warehouse was.
QLineEdit* warehouseEdit(TB_xs_frm* w, const char* name, QToolButton*& button, const char* buttonName,
                         int column, const QString& caption) {
    // The caption goes in head row 2 at column, and the choice row at column + 1. ck0 therefore
    // takes columns 0 and 1, and ck1 takes columns 2 and 3.
    QLineEdit* edit = nullptr;
    QHBoxLayout* row = ChoiceRow(w->RzPanel4, name, edit, buttonName, button);
    auto* label = new QLabel(caption, w->RzPanel4);
    label->setBuddy(edit);
    w->HeadLayout->addWidget(label, 2, column, Qt::AlignRight);
    w->HeadLayout->addLayout(row, 2, column + 1);
    return edit;
}
} // namespace

Tdiaoboz_frm::Tdiaoboz_frm(QWidget* parent) : TB_xs_frm(parent) {
    setObjectName(FormName);
    setWindowTitle("调拨单");
    RzLabel1->setText("调拨单");
    // A transfer has two warehouses of its own and no counterparty.
    for (QWidget* w :
         {static_cast<QWidget*>(ck), static_cast<QWidget*>(ckButton), static_cast<QWidget*>(ghshang)}) {
        w->hide();
        if (QLabel* l = CaptionOf(w)) l->hide();
    }
    // FormShow fills the number with a new serial, so it is not typed.
    bianhao->setReadOnly(true);
    ck0 = warehouseEdit(this, "ck0", SpeedButton2, "SpeedButton2", 0, "调出仓库：");
    ck1 = warehouseEdit(this, "ck1", SpeedButton1, "SpeedButton1", 2, "调入仓库：");
    // The base's staff picker button is reused under the name SpeedButton3.
    SpeedButton3 = ywyButton;
    SpeedButton3->setObjectName("SpeedButton3");

    ADOQc = new LineModel(LineFields, this);
    ADOQc->setObjectName("ADOQc");
    ADOQc->bindGrid(DBGridEh1);
    KeepLines(ADOQc);
    SetLineColumns(DBGridEh1);
    DBGridEh1->setColumns(
        {"spmingcheng", "shuliang", "spguige", "spxinghao", "spyanse", "zbianhao", "spdanwei"});

    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "增加商品");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "删除商品");
    RzBitBtn5 = NamedButton(this, "RzBitBtn5", "打印选项");
    ButtonLayout->insertWidget(0, RzBitBtn5);
    ButtonLayout->insertWidget(0, RzBitBtn4);
    ButtonLayout->insertWidget(0, RzBitBtn3);

    N1->setText("增加商品");
    N2->setText("删除商品");
    // The base's third menu action keeps its place under the name N4. The new 修改数量 action takes
    // the name N3 and is inserted just before it.
    N4 = TB_xs_frm::N3;
    N4->setObjectName("N4");
    N3 = new QAction("修改数量", PopupMenu1);
    N3->setObjectName("N3");
    PopupMenu1->insertAction(N4, N3);
    N5 = NamedAction(PopupMenu1, "N5", "保存布局");
    // Hidden here; PopupMenu1Popup shows it only while the goods picker is open.
    N5->setVisible(false);

    connect(ck0, &QLineEdit::textChanged, this, [this] { ck0Change(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    Picker::openOnClick(ck0, [this] { SpeedButton2Click(); });
    Picker::openOnClick(ck1, [this] { SpeedButton1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { N1Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { N2Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3QuantityClick(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

// Shared by the bill's grid and the picker's line grid, and each then narrows the column list.
// Captions are read from the ini section sp, with the Chinese text given here as the default.
// shuliang is always captioned 调拨数量 and summed in the footer.
void Tdiaoboz_frm::SetLineColumns(DataGrid* grid) {
    grid->setColumns({"spmingcheng", "shuliang", "spguige", "spxinghao", "spyanse", "zbianhao", "spdanwei",
                      "spjinjia", "splsjia", "sppfjia"});
    const QList<QPair<QString, QPair<QString, QString>>> fromIni = {
        {"spmingcheng", {"mingcheng", "商品名称"}}, {"spguige", {"guige", "商品规格"}},
        {"spxinghao", {"xinghao", "商品型号"}},     {"spyanse", {"yanse", "商品颜色"}},
        {"spdanwei", {"danwei", "商品单位"}},       {"zbianhao", {"zbianhao", "自编号"}},
        {"spjinjia", {"jinjia", "商品进价"}},       {"splsjia", {"lsjia", "商品零售价"}},
        {"sppfjia", {"pfjia", "商品批发价"}}};
    for (const auto& [field, key] : fromIni)
        grid->setCaption(field, dm->RzRegIniFile1.readString("sp", key.first, key.second));
    grid->setCaption("shuliang", "调拨数量");
    grid->clearFooters();
    grid->setFooterColor(QColor(244, 255, 202));
    grid->setFooter("shuliang", DataGrid::FooterKind::Sum);
}

// Each showing draws a new DB serial and starts with no lines. The warehouse edits are not touched
// here.
void Tdiaoboz_frm::FormShow() {
    TB_xs_frm::FormShow();
    bianhao->setText(dm->NewSerialNo("liushuihao", "diaoboz", "DB"));
    ADOQc->clear();
}

void Tdiaoboz_frm::ck0Change() {
    // Every line comes out of the source it was added from.
    ADOQc->clear();
}

// WarehouseSide tells TakeWarehouse which edit the chosen warehouse belongs to. 0 is the source.
void Tdiaoboz_frm::SpeedButton2Click() {
    WarehouseSide = 0;
    Tck_jiben_frm::choose(
        this, {[this](const QString& name, const QString& code) { return TakeWarehouse(name, code); },
               Picker::DocumentSize});
}

void Tdiaoboz_frm::SpeedButton1Click() {
    // The target is checked against the source, so a source must be chosen first.
    if (Picker::code(ck0).isEmpty()) return Prompt::message("请先选择 调出仓库");
    WarehouseSide = 1;
    Tck_jiben_frm::choose(
        this, {[this](const QString& name, const QString& code) { return TakeWarehouse(name, code); },
               Picker::DocumentSize});
}

// Returns empty once the choice is taken, or refusal text to the chooser. Only a target choice can
// be refused, through Transfer::targetRefusal against the current source code.
QString Tdiaoboz_frm::TakeWarehouse(const QString& name, const QString& code) {
    if (WarehouseSide == 0) {
        Picker::setChoice(ck0, name, code);
        return {};
    }
    if (const QString refusal = Transfer::targetRefusal(Picker::code(ck0), code); !refusal.isEmpty())
        return refusal;
    Picker::setChoice(ck1, name, code);
    return {};
}

// An edit without text gives an empty code even if a code is still attached to it, so check can
// refuse a missing warehouse. Each line carries the source code it was added with.
Transfer::Bill Tdiaoboz_frm::Bill() const {
    Transfer::Bill b;
    b.ownNumber = zbianhao->text();
    b.date = DateTimePicker1->date();
    b.staff = Picker::code(ywy);
    b.staffName = ywy->text();
    b.note = bz->text();
    b.source = ck0->text().isEmpty() ? QString() : Picker::code(ck0);
    b.target = ck1->text().isEmpty() ? QString() : Picker::code(ck1);
    b.sourceName = ck0->text();
    b.targetName = ck1->text();
    for (int r = 0; r < ADOQc->count(); ++r)
        b.lines.append({ADOQc->value(r, "spbianhao").toString(), ADOQc->value(r, "ckbianhao0").toString(),
                        ADOQc->value(r, "shuliang").toDouble(), ADOQc->value(r, "spmingcheng").toString()});
    return b;
}

// Maps the chosen sp record's fields onto the line columns, then returns what ADOQc->append
// returns.
int Tdiaoboz_frm::AppendLine(const QSqlRecord& goods, double quantity) {
    return ADOQc->append({{"liushuihao", bianhao->text()},
                          {"spbianhao", goods.value("bianhao")},
                          {"shuliang", quantity},
                          {"ckbianhao0", Picker::code(ck0)},
                          {"ckbianhao1", Picker::code(ck1)},
                          {"ywybianhao", Picker::code(ywy)},
                          {"spmingcheng", goods.value("mingcheng")},
                          {"spguige", goods.value("guige")},
                          {"spxinghao", goods.value("xinghao")},
                          {"spyanse", goods.value("yanse")},
                          {"spdanwei", goods.value("danwei")},
                          {"spjinjia", goods.value("jinjia")},
                          {"splsjia", goods.value("lsjia")},
                          {"sppfjia", goods.value("pfjia")},
                          {"sptiaoma", goods.value("tiaoxingma")},
                          {"zbianhao", goods.value("zbianhao")}});
}

// A scan of goods already on the bill adds 1 to that line and makes it current. For example, a
// line of 3 becomes 4. Unknown goods get a new line of 1. Either way the barcode edit is cleared
// for the next scan.
void Tdiaoboz_frm::AddOrRaise(const QSqlRecord& goods) {
    const int row = ADOQc->find("spbianhao", goods.value("bianhao"));
    if (row >= 0) {
        ADOQc->setValue(row, "shuliang", ADOQc->value(row, "shuliang").toDouble() + 1);
        ADOQc->setCurrentRow(row);
    } else {
        AppendLine(goods, 1);
    }
    tiaoxingma->clear();
}

// line is the row being changed, or -1 for a new line. With no source chosen nothing is checked.
// Otherwise a question comes up only when the stock is exceeded, and for a new line only when the
// source holds the goods. The edit prompt shows the stored stock, and the add prompt shows 提示框.
bool Tdiaoboz_frm::StockAllows(const QString& goods, double quantity, int line) const {
    const QString source = Picker::code(ck0);
    if (source.isEmpty()) return true;
    const GoodsLookup::StockCheck s = GoodsLookup::stockCheck(goods, source, ADOQc->goodsLines(line));
    // The picker has asked already about a goods the source does not hold.
    if ((!s.held && line < 0) || !s.exceeds(quantity)) return true;
    const QString stored = s.held ? s.stock.toString() : QString();
    return Prompt::confirm("库存数量不足是否继续添加?", line < 0 ? QString("提示框") : "库存数量：" + stored);
}

// A blank barcode does nothing, and a source is required first. The lookup is limited to the
// source warehouse. When the barcode is found but no goods comes back, the method returns without
// a message.
void Tdiaoboz_frm::tiaoxingmaKeyDown() {
    const QString barcode = tiaoxingma->text().trimmed();
    if (barcode.isEmpty()) return;
    const QString source = Picker::code(ck0);
    if (source.isEmpty()) return Prompt::message("请您先填写调出仓库信息");
    const Ttxmxz_frm::Taken taken = Ttxmxz_frm::Take(this, barcode, {source});
    if (!taken.found) return Prompt::message("仓库" + ck0->text() + "里暂无此商品");
    if (taken.goods.isEmpty()) return;
    if (StockChange::isService(taken.goods)) return Prompt::message(ServiceRefused);
    AddOrRaise(taken.goods);
}

void Tdiaoboz_frm::N1Click() {
    // The picker lists only goods of the source warehouse, so it needs one.
    if (ck0->text().isEmpty()) return Prompt::message("请您先选择调出仓库");
    Tsp_jiben_frm1::choose(this, goodsRule(this));
}

void Tdiaoboz_frm::N2Click() {
    // Nothing is removed without a current row.
    if (ADOQc->count() == 0) return;
    const int row = ADOQc->currentRow();
    if (row < 0) return;
    // Lines that were there when the picker opened are not deleted from it.
    if (sp_jiben_frm1 && row < sp_jiben_frm1->LinesAtOpen) return Prompt::message("不能在此窗口删除上次记录");
    ADOQc->remove(row);
}

void Tdiaoboz_frm::N3QuantityClick() {
    if (ADOQc->count() == 0 || ADOQc->currentRow() < 0) return;
    // Opens the dialog in edit mode; it acts on ADOQc's current row.
    Windows::showModal<Tdiaoboxg_frm>(diaoboxg_frm, this, [](Tdiaoboxg_frm* w) { w->EditLine = 1; });
}

void Tdiaoboz_frm::N5Click() {
    if (sp_jiben_frm1) GridLayout::save(sp_jiben_frm1->DBGridEh2, "diaoboz_xs_frm_sp");
}

// While the goods picker is open, this menu offers saving the picker grid's layout instead of
// adding goods or the base's third action.
void Tdiaoboz_frm::PopupMenu1Popup() {
    const bool picking = sp_jiben_frm1 != nullptr;
    N1->setVisible(!picking);
    N4->setVisible(!picking);
    N5->setVisible(picking);
}

void Tdiaoboz_frm::RzBitBtn5Click() {
    Tprintshow_frm::Open(this, "调拨单打印选项", PrintKey);
}

void Tdiaoboz_frm::RzBitBtn1Click() {
    const Transfer::Bill bill = Bill();
    const QString refusal = Transfer::check(bill);
    // A refused check leaves the bill as typed.
    if (!refusal.isEmpty()) return Prompt::message(refusal);
    // A refusal (a record chosen here gone meanwhile) keeps the bill for another choice.
    if (!RunSave([&] { SerialNo = Transfer::save(bill); }, "保存失败：")) return;
    // The saved number is shown and printed before FormShow below draws the next serial and clears
    // the lines.
    bianhao->setText(SerialNo);
    Prompt::message("添加成功");
    if (Tprintshow_frm::ShouldPrint(PrintKey)) PrintBill(SerialNo);

    // The next transfer keeps both warehouses.
    FormShow();
    bz->clear();
    Picker::clear(ywy);
}

Report Tdiaoboz_frm::PrintBill(const QString& serial) {
    // The printout is kept in LastPrintout and also returned.
    LastPrintout = Transfer::billPrintout(serial);
    LastPrintout.preview(this);
    return LastPrintout;
}
