/*
 * Collects the parts of a bundle goods and saves them with Bundle::confirm, or shows the stored
 * parts of an existing bundle read-only. It is opened two ways: the goods editor's bundle hook
 * calls TakeNewBundle, and the BundleParts service calls showParts. FormShow then reads the goods'
 * name and retail price and, with ShowParts, fills the line model from Bundle::partsSql. Parts are
 * added through the goods picker and the kbsp_xz line dialog, which calls back AppendPart. Parts()
 * turns the model rows into Bundle::Part values for the save.
 */
#include "stock/kbsp.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/form1.h"
#include "masterdata/sp_jiben1.h"
#include "masterdata/spcz_caozuo.h"
#include "stock/kbsp_xz.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tkbsp_frm* kbsp_frm = nullptr;
static Windows::Register<Tkbsp_frm> reg("kbsp_frm", kbsp_frm);
// Binds showParts, acting on the kbsp_frm instance, as the handler for the BundleParts window
// kind.
static Windows::Serve parts(Windows::BundleParts, kbsp_frm, &Tkbsp_frm::showParts);

namespace {
// Used for Windows::open and as objectName; it matches the literal the window is registered under,
// and grid layouts are saved under it.
const QString FormName = "kbsp_frm";

// The goods picker adds parts while 添加商品 is on: goods the warehouse holds, no bundle.
Tsp_jiben_frm1::CallerRule goodsRule(Tkbsp_frm* doc) {
    Tsp_jiben_frm1::CallerRule rule;
    rule.hidesLines = true;
    rule.listSql = [doc] {
        // Lists goods with a kc row in the chosen warehouse whose sfjkc is not 捆绑商品. coalesce
        // turns a null sfjkc into '' so such goods stay listed; a plain <> against null would drop
        // them.
        return QPair<QString, QVariantList>{
            "select * from sp where bianhao in (select spbianhao from kc where "
            "ckbianhao = ?) and coalesce(sfjkc, '') <> ? order by id",
            {Picker::code(doc->ck), "捆绑商品"}};
    };
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        // The list query does not filter on sfkb, so goods flagged as bundles by sfkb are refused
        // here instead.
        if (goods.value("sfkb").toString() == "是") return Prompt::message("不能选择是捆绑商品的类型");
        // The line dialog opens modally over the picker with the goods set before it shows. Its
        // buttons append the part and may also close the picker.
        Windows::showModal<Tkbsp_xz_frm>(kbsp_xz_frm, picker, [&](Tkbsp_xz_frm* w) { w->Goods = goods; });
    };
    return rule;
}

// The goods editor opens this window on a new bundle.
const bool bundleWindow = [] {
    // Runs at static initialisation, so the goods editor can open this window before any instance
    // exists. The constructor's (void) use only references the variable.
    Tspcz_caozuo_frm::setBundleWindow([](QWidget* parent, const Tspcz_caozuo_frm::NewBundle& bundle) {
        Windows::open(FormName, parent, [&bundle](QDialog* d) {
            // If the opened dialog is not a Tkbsp_frm, qobject_cast gives null and the bundle is
            // dropped.
            if (auto* w = qobject_cast<Tkbsp_frm*>(d)) w->TakeNewBundle(bundle);
        });
    });
    return true;
}();

// The model's columns. FormShow copies exactly these fields from each parts query row; a field
// absent from that result is stored as an invalid QVariant.
const QStringList PartFields = {"bianhao",  "sp",        "spbianhao", "spshuliang",  "danjia",    "zhekou",
                                "avgprice", "kbchangku", "chushi",    "spmingcheng", "spxinghao", "spguige",
                                "spyanse",  "spmiaoshu", "spdanwei",  "splsjia"};

} // namespace

Tkbsp_frm::Tkbsp_frm(QWidget* parent) : WorkWindow(parent) {
    (void)bundleWindow;
    setObjectName(FormName);
    setWindowTitle("捆绑商品");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "捆绑商品", "Image1"));
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName("RzPanel1");
    auto* form = new QFormLayout(RzPanel1);
    spbh = new QLineEdit(RzPanel1);
    spbh->setObjectName("spbh");
    spbh->setReadOnly(true);
    form->addRow("捆绑商品：", spbh);
    form->addRow("明细仓库：", ChoiceRow(RzPanel1, "ck", ck, "SpeedButton1", SpeedButton1));
    spshuliang = new QLineEdit("0", RzPanel1);
    spshuliang->setObjectName("spshuliang");
    spshuliang->setReadOnly(true);
    // Hidden and read-only. It carries the new bundle's quantity into each part's chushi and into
    // the save.
    spshuliang->hide(); // 商品总数量:
    layout->addWidget(RzPanel1);

    ADOQuery1 = new LineModel(PartFields, this);
    ADOQuery1->setObjectName("ADOQuery1");
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    ADOQuery1->bindGrid(DBGridEh1);
    SetPartColumns(DBGridEh1, false);
    layout->addWidget(new QLabel("商品明细", this));
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "添加商品");
    N2 = NamedAction(PopupMenu1, "N2", "删除商品");
    N3 = NamedAction(PopupMenu1, "N3", "保存布局");
    RzStatusPane1 = new QLabel(this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    // A QLabel has no double-click signal, so eventFilter catches the double-click instead.
    RzStatusPane1->installEventFilter(this);
    layout->addWidget(RzStatusPane1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Clicking the warehouse field opens the same picker as its button.
    Picker::openOnClick(ck, [this] { SpeedButton1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    resize(800, 500);
}

void Tkbsp_frm::SetPartColumns(DataGrid* grid, bool bundleCodeShown) {
    grid->setColumns({"spmingcheng", "spbianhao", "spxinghao", "spguige", "spyanse", "spshuliang",
                      "spmiaoshu", "sp", "spdanwei"});
    // These captions are read from the ini file's sp section, with the second text as the
    // fallback.
    const QList<QPair<QString, QPair<QString, QString>>> fromIni = {
        {"spmingcheng", {"mingcheng", "商品名称"}}, {"spxinghao", {"xinghao", "商品型号"}},
        {"spguige", {"guige", "商品规格"}},         {"spyanse", {"yanse", "商品颜色"}},
        {"spmiaoshu", {"miaoshu", "商品描述"}},     {"spdanwei", {"danwei", "商品单位"}}};
    for (const auto& [field, key] : fromIni)
        grid->setCaption(field, dm->RzRegIniFile1.readString("sp", key.first, key.second));
    grid->setCaption("spbianhao", "商品编号");
    grid->setCaption("spshuliang", "数量");
    grid->setCaption("sp", "打包商品");
    grid->setHiddenByDefault("spbianhao");
    // The bundle code column is hidden unless asked for: kbcaifen passes true, this window false.
    grid->setHiddenByDefault("sp", !bundleCodeShown);
    grid->clearFooters();
    grid->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    grid->setFooter("spshuliang", DataGrid::FooterKind::Sum);
    // The footers show the 合计 label, the summed quantity and a count of part codes.
    grid->setFooter("spbianhao", DataGrid::FooterKind::Count);
}

void Tkbsp_frm::TakeNewBundle(const Tspcz_caozuo_frm::NewBundle& bundle) {
    GoodsCode = bundle.goods;
    Picker::setChoice(ck, bundle.warehouseName, bundle.warehouse);
    spshuliang->setText(QString::number(bundle.quantity));
    spbh->setText(bundle.name);
}

void Tkbsp_frm::FormShow() {
    // Runs on each show. The name fills spbh only if TakeNewBundle left it empty, and the retail
    // price goes to the status pane with two decimals.
    QSqlQuery g = dm->OpenSQL("select mingcheng, lsjia from sp where bianhao = ?", {GoodsCode});
    if (g.next()) {
        if (spbh->text().isEmpty()) spbh->setText(g.value(0).toString());
        RzStatusPane1->setText(Currency::fromDb(g.value(1)).toString(2));
    }
    RzStatusPane1->setToolTip(GoodsCode);
    // In show mode the warehouse panel and popup menu go away. The model is cleared before
    // reloading, so repeated shows do not duplicate rows.
    if (ShowParts) {
        RzPanel1->hide();
        DBGridEh1->setPopupMenu(nullptr);
        ADOQuery1->clear();
        QSqlQuery q = dm->OpenSQL(Bundle::partsSql(), {GoodsCode});
        while (q.next()) {
            QVariantMap row;
            for (const QString& f : PartFields)
                row.insert(f, q.value(f));
            ADOQuery1->append(row);
        }
    }
    // Called after the model is filled, so the saved grid layout applies to the loaded rows.
    FormActivate();
}

void Tkbsp_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Tkbsp_frm::SpeedButton1Click() {
    Tck_jiben_frm::choose(this, {Picker::taking(Picker::into(ck)), Picker::DocumentSize});
}

void Tkbsp_frm::N1Click() {
    // A warehouse is needed first because goodsRule lists only goods stocked in it.
    if (ck->text().trimmed().isEmpty()) return Prompt::message("请您先选择要选择的仓库");
    // Set to 1 around the picker call and reset to 0 when choose returns.
    AddingParts = 1;
    Tsp_jiben_frm1::choose(this, goodsRule(this));
    AddingParts = 0;
}

void Tkbsp_frm::N2Click() {
    // Stored parts in show mode cannot be removed. Without a current row nothing happens.
    if (ShowParts || ADOQuery1->currentRow() < 0) return;
    ADOQuery1->remove(ADOQuery1->currentRow());
}

void Tkbsp_frm::N3Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void Tkbsp_frm::AppendPart(const QSqlRecord& goods, double quantity, Currency price, double discount) {
    // sp is the bundle's own code, so each part row points at it. chushi takes the hidden bundle
    // quantity, or 0 when that text is not a number.
    ADOQuery1->append({{"sp", GoodsCode},
                       {"spbianhao", goods.value("bianhao")},
                       {"spshuliang", quantity},
                       {"danjia", price.toDouble()},
                       {"zhekou", discount},
                       {"avgprice", goods.value("avgPrice")},
                       {"kbchangku", Picker::code(ck)},
                       {"chushi", numberOr(spshuliang->text(), 0)},
                       {"spmingcheng", goods.value("mingcheng")},
                       {"spxinghao", goods.value("xinghao")},
                       {"spguige", goods.value("guige")},
                       {"spyanse", goods.value("yanse")},
                       {"spmiaoshu", goods.value("miaoshu")},
                       {"spdanwei", goods.value("danwei")},
                       {"splsjia", goods.value("lsjia")}});
}

QList<Bundle::Part> Tkbsp_frm::Parts() const {
    QList<Bundle::Part> out;
    // Rows become Bundle::Part in model order, with money columns read through Currency::fromDb.
    for (int r = 0; r < ADOQuery1->count(); ++r)
        out.append({ADOQuery1->value(r, "spbianhao").toString(), ADOQuery1->value(r, "spshuliang").toDouble(),
                    Currency::fromDb(ADOQuery1->value(r, "danjia")), ADOQuery1->value(r, "zhekou").toDouble(),
                    Currency::fromDb(ADOQuery1->value(r, "avgprice")),
                    ADOQuery1->value(r, "kbchangku").toString(), ADOQuery1->value(r, "chushi").toDouble(),
                    ADOQuery1->value(r, "spmingcheng").toString()});
    return out;
}

// The retail price proposal: what the parts sell for on their own.
void Tkbsp_frm::RzStatusPane1DblClick() {
    // Reset first so repeated double-clicks do not add up. Example: parts at retail 10.00 × 2 and
    // 5.50 × 1 give 25.50.
    PartsTotal = Currency();
    for (int r = 0; r < ADOQuery1->count(); ++r)
        PartsTotal +=
            Currency::fromDb(ADOQuery1->value(r, "splsjia")) * ADOQuery1->value(r, "spshuliang").toDouble();
    Currency price;
    // The total goes to TForm1::ask as the proposal; the pane changes only when it returns true.
    if (TForm1::ask(this, GoodsCode, PartsTotal, &price)) RzStatusPane1->setText(price.toString(2));
}

void Tkbsp_frm::RzBitBtn1Click() {
    const QList<Bundle::Part> parts = Parts();
    // Show mode passes an empty warehouse; otherwise ck's code and shown name are passed.
    const References::Chosen warehouse =
        ShowParts ? References::Chosen() : References::Chosen(Picker::code(ck), ck->text());
    if (RunSave(
            [&] {
                // Show mode passes an empty list first and the model's parts second; a new bundle
                // passes its parts in both places.
                Bundle::confirm({GoodsCode, spbh->text()}, ShowParts ? QList<Bundle::Part>() : parts, parts,
                                warehouse, numberOr(spshuliang->text(), 0));
            },
            "保存失败："))
        accept();
}

void Tkbsp_frm::RzBitBtn2Click() {
    reject();
}

bool Tkbsp_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == RzStatusPane1 && e->type() == QEvent::MouseButtonDblClick) {
        RzStatusPane1DblClick();
        // Returning true keeps the double-click from reaching the label.
        return true;
    }
    return WorkWindow::eventFilter(watched, e);
}
