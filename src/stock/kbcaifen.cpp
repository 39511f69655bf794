/*
 * Splits n bundles of one goods in a warehouse into their parts. Choosing a bundle reruns
 * spbhExit, which loads the bundle's parts into the grid and keeps the list of shown parts for the
 * save. 确定 validates through readInput, warns when the warehouse stock is below n, then runs
 * Bundle::split inside RunSave. readInput and saveAndClose are protected, so a derived window can
 * reuse the same checks and save path with its own messages.
 */
#include "stock/kbcaifen.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/sp_jiben1.h"
#include "stock/bundle.h"
#include "stock/kbsp.h"
#include "stock/transfer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

Tkbcaifen_frm* kbcaifen_frm = nullptr;
static Windows::Register<Tkbcaifen_frm> reg("kbcaifen_frm", kbcaifen_frm);

namespace {
// The goods picker of bundle split and build (this window's heir) lists
// bundles only and hands the chosen one back into `spbh`.
Tsp_jiben_frm1::CallerRule goodsRule(Tkbcaifen_frm* doc) {
    // The flag is bound as a query parameter. choose writes both the name and the code into spbh,
    // then accepts the picker so control returns to SpeedButton1Click.
    Tsp_jiben_frm1::CallerRule rule;
    rule.hidesLines = true;
    rule.listSql = [] {
        return QPair<QString, QVariantList>{"select * from sp where sfkb = ? order by id", {"是"}};
    };
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        Picker::setChoice(doc->spbh, goods.value("mingcheng").toString(), goods.value("bianhao").toString());
        picker->accept();
    };
    return rule;
}

} // namespace

Tkbcaifen_frm::Tkbcaifen_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kbcaifen_frm");
    setWindowTitle("拆分捆绑");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, {}, "Image1"));
    auto* form = new QFormLayout;
    form->addRow("打包商品：", ChoiceRow(this, "spbh", spbh, "SpeedButton1", SpeedButton1));
    spshuliang = new QLineEdit("1", this);
    spshuliang->setObjectName("spshuliang");
    InstallNumberKeys(spshuliang, MeasureRule);
    form->addRow("商品数量：", spshuliang);
    form->addRow("仓库：", ChoiceRow(this, "ck", ck, "SpeedButton2", SpeedButton2));
    layout->addLayout(form);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    layout->addWidget(new QLabel("商品明细", this));
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    // Called once at construction so the grid has its query and part columns before any bundle is
    // chosen.
    spbhExit();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    resize(760, 460);
}

void Tkbcaifen_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Tkbcaifen_frm::SpeedButton1Click() {
    Tsp_jiben_frm1::choose(this, goodsRule(this));
    // Reruns after the picker whether or not a goods was chosen, so the grid is reloaded from
    // spbh's current code.
    spbhExit();
}

void Tkbcaifen_frm::SpeedButton2Click() {
    Tck_jiben_frm::choose(this, {Picker::taking(Picker::into(ck)), Picker::DocumentSize});
}

void Tkbcaifen_frm::spbhExit() {
    DBGridEh1->setQuery(Bundle::partsSql(), {Picker::code(spbh)});
    // Taken together with the grid query, so a later split acts on the list that was on screen
    // rather than a fresh read.
    PartsShown = Bundle::shownParts(Picker::code(spbh));
    Tkbsp_frm::SetPartColumns(DBGridEh1, true);
}

void Tkbcaifen_frm::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

bool Tkbcaifen_frm::readInput(const QString& missing, const QString& notBundle, QString* bundle,
                              QString* warehouse, double* n) {
    *bundle = spbh->text().isEmpty() ? QString() : Picker::code(spbh);
    *warehouse = ck->text().isEmpty() ? QString() : Picker::code(ck);
    // An empty quantity counts as 0; a negative one would move the goods the other way.
    const std::optional<double> typed = TypedField::value({spshuliang, "商品数量", MeasureRule, 0});
    *n = typed.value_or(0);
    // Missing choices are checked before the quantity, so when both are wrong only the missing
    // message shows.
    if (bundle->isEmpty() || warehouse->isEmpty()) {
        Prompt::message(missing);
        return false;
    }
    if (!typed) {
        Prompt::message("请填写正确的商品数量");
        return false;
    }
    // Only an explicit 否 refuses. Any other value passes, including one that is not 是.
    if (dm->Scalar("select sfkb from sp where bianhao = ?", {*bundle}).toString() == "否") {
        Prompt::message(notBundle);
        return false;
    }
    return true;
}

void Tkbcaifen_frm::saveAndClose(const std::function<void()>& save) {
    // The window closes only when RunSave returns true.
    if (RunSave(save, "保存失败：")) accept();
}

void Tkbcaifen_frm::RzBitBtn1Click() {
    QString bundle, warehouse;
    double n = 0;
    if (!readInput("请填写拆分仓库和商品", "您选择的不是捆绑商品，不能进行拆分操作", &bundle, &warehouse, &n))
        return;
    Quantity stock;
    Transfer::stockRow(bundle, warehouse, &stock);
    // Example: with stock 3 and n = 5, 3 < 5 so the user is asked. Declining returns with nothing
    // saved; accepting still splits all 5.
    if (stock < Quantity::fromDouble(n) &&
        !Prompt::confirm("仓库中只有" + stock.toString() + "件商品供拆分. 是否继续操作", "提示框"))
        return;
    // Bundle and warehouse go as code plus shown name. The parts are PartsShown from the last
    // spbhExit.
    saveAndClose([&] { Bundle::split({bundle, spbh->text()}, {warehouse, ck->text()}, n, PartsShown); });
}

void Tkbcaifen_frm::RzBitBtn2Click() {
    reject();
}
