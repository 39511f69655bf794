/*
 * Runs the split of an ordinary goods in one warehouse. The warehouse is chosen first; the goods
 * picker then lists only unbundled goods not marked as split that have positive stock there. A
 * goods with a stored split relation shows its detail goods and fixes the detail quantity. Any
 * other goods opens 商品提交, which hands a new detail goods back through PrepareDetail into
 * m_prepared. 确定 gathers everything into a SplitGoods::Split, lets SplitGoods::check refuse it,
 * then saves; a negative quantity recombines instead of splitting.
 */
#include "stock/cfsp_pt.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/sp_jiben1.h"
#include "stock/cfsp_tj.h"
#include "stock/splitgoods.h"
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
#include <cmath>

Tcfsp_pt_frm* cfsp_pt_frm = nullptr;
static Windows::Register<Tcfsp_pt_frm> reg("cfsp_pt_frm", cfsp_pt_frm);

namespace {
// Also the key under which the grid layout is restored and saved, since objectName() is set from
// it.
const QString FormName = "cfsp_pt_frm";

// Field and title pairs that give both the grid's columns and the model's fields; the model also
// carries spfl.
const QList<QPair<QString, QString>> Columns = {
    {"bianhao", "商品编号"},   {"zbianhao", "自编号"},   {"mingcheng", "商品名称"},  {"pinyin", "拼音码"},
    {"danwei", "单位"},        {"xinghao", "型号"},      {"guige", "规格"},          {"miaoshu", "描述"},
    {"jinjia", "进价"},        {"lsjia", "零售价"},      {"pfjia", "批发价"},        {"leixing", "类型"},
    {"jifen", "积分"},         {"tiaoxingma", "条形码"}, {"avgPrice", "移动平均价"}, {"xianxian", "库存下限"},
    {"shangxian", "库存上限"}, {"ygtc", "员工提成"},     {"scchangjia", "厂家"},     {"candi", "产地"},
    {"sfjkc", "是否计库存"},   {"yanse", "颜色"},        {"sfkb", "是否捆绑"},       {"mc", "打折类型"}};

// The detail quantity typed before the first split: 0 when empty.
double typedDetailQuantity(const QString& text) {
    // Blank text gives 0, so the picker's check below refuses a first split with no detail
    // quantity.
    return text.trimmed().isEmpty() ? 0 : numberOr(text, 1);
}

// What the goods picker does for the split window.
Tsp_jiben_frm1::CallerRule goodsRule(Tcfsp_pt_frm* doc) {
    Tsp_jiben_frm1::CallerRule rule;
    rule.hidesLines = true;
    // The warehouse is read when the list is built, so the picker follows the warehouse currently
    // chosen.
    rule.listSql = [doc] {
        const QString warehouse = Picker::code(doc->ck);
        return QPair<QString, QVariantList>{
            "select * from sp where sfkb = ? and coalesce(cfptsp, '') <> ? and bianhao in (select spbianhao "
            "from kc where ckbianhao = ? and kcshuliang > 0) order by id",
            {"否", "是", warehouse}};
    };
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        // Checked again on choosing, with the picker left open.
        if (goods.value("cfptsp").toString() == "是") return Prompt::message("不能选择已经拆分过的商品");
        const QString code = goods.value("bianhao").toString();
        // The prices of a new detail goods are divided by the detail quantity: never by 0.
        if (!SplitGoods::relation(code, nullptr) && typedDetailQuantity(doc->mxsl->text()) <= 0) {
            // Clearing the choice keeps an earlier goods from staying behind the message.
            Picker::clear(doc->spbh);
            return Prompt::message("请填写拆分的明细数量");
        }
        Picker::setChoice(doc->spbh, goods.value("mingcheng").toString(), code);
        picker->accept();
    };
    return rule;
}

} // namespace

Tcfsp_pt_frm::Tcfsp_pt_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName(FormName);
    setWindowTitle("拆分普通商品");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "拆分普通商品", "Image1"));
    auto* form = new QFormLayout;
    form->addRow("仓库：", ChoiceRow(this, "ck", ck, "SpeedButton2", SpeedButton2));
    form->addRow("商品：", ChoiceRow(this, "spbh", spbh, "SpeedButton1", SpeedButton1));
    // The split quantity starts at 1.
    spshuliang = new QLineEdit("1", this);
    spshuliang->setObjectName("spshuliang");
    form->addRow("拆分数量：", spshuliang);
    mxsl = new QLineEdit(this);
    mxsl->setObjectName("mxsl");
    form->addRow("明细数量：1X", mxsl);
    layout->addLayout(form);
    // A negative split quantity puts split-off goods back together.
    InstallNumberKeys(spshuliang, MeasureRule.signedToo());
    // The detail quantity takes no sign.
    InstallNumberKeys(mxsl, MeasureRule);

    QStringList fields;
    for (const auto& c : Columns)
        fields << c.first;
    qry1 = new LineModel(fields + QStringList{"spfl"}, this);
    qry1->setObjectName("qry1");
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    qry1->bindGrid(DBGridEh1);
    DBGridEh1->setColumns(fields);
    for (const auto& [field, title] : Columns)
        DBGridEh1->setCaptionFromIni(field, "sp", title);
    layout->addWidget(new QLabel("商品明细", this));
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N2 = NamedAction(PopupMenu1, "N2", "删除");
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    RzStatusPane1 = new QLabel(this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    layout->addWidget(RzStatusPane1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    resize(800, 500);
}

void Tcfsp_pt_frm::FormShow() {
    FormActivate();
}

void Tcfsp_pt_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Tcfsp_pt_frm::SpeedButton2Click() {
    // The stock line is refreshed for the newly chosen warehouse.
    Tck_jiben_frm::choose(this, {Picker::taking(Picker::into(ck)), Picker::DocumentSize});
    ckExit();
}

void Tcfsp_pt_frm::SpeedButton1Click() {
    // Required because the picker lists the stock of the chosen warehouse.
    if (ck->text().trimmed().isEmpty()) return Prompt::message("仓库不能为空");
    const QString before = Picker::code(spbh);
    Tsp_jiben_frm1::choose(this, goodsRule(this));
    const QString code = Picker::code(spbh);
    // When no goods or the same goods is chosen, only the stock line is refreshed and the prepared
    // detail is kept.
    if (code.isEmpty() || code == before) return spbhExit();
    SplitGoods::Relation relation;
    m_hasRelation = SplitGoods::relation(code, &relation);
    // A new goods discards the previous goods' detail.
    qry1->clear();
    m_prepared.clear();
    if (m_hasRelation) {
        // A goods splits into the same detail goods with the stored quantity, always.
        QSqlQuery q = dm->OpenSQL("select * from sp where bianhao = ?", {relation.detail});
        // The detail goods row is copied field by field into the model's fields.
        if (q.next()) {
            QVariantMap row;
            for (const QString& f : qry1->fieldNames())
                row.insert(f, q.value(f));
            qry1->append(row);
        }
        mxsl->setText(floatText(relation.quantity));
    } else {
        // Without a relation, 商品提交 opens with the typed detail quantity; goodsRule has already
        // ensured it is above 0.
        openPreparation(typedDetailQuantity(mxsl->text()));
    }
    mxsl->setReadOnly(m_hasRelation);
    spbhExit();
}

void Tcfsp_pt_frm::openPreparation(double detailQuantity) {
    const QString source = Picker::code(spbh);
    // Nothing opens unless the source goods still exists in sp.
    if (!dm->Exists("select 1 from sp where bianhao = ?", {source})) return;
    // SourceCode and DetailQuantity are set before the window shows, because its FormShow reads
    // both to fill and divide the prices.
    Windows::showModal<Tcfsp_tj_frm>(cfsp_tj_frm, this, [&](Tcfsp_tj_frm* w) {
        w->DetailQuantity = detailQuantity;
        w->SourceCode = source;
    });
}

// Replaces the grid row with the prepared values plus the new code; the values are kept for the
// save on 确定.
void Tcfsp_pt_frm::PrepareDetail(const QString& code, const GoodsStore::Values& values) {
    qry1->clear();
    m_prepared = values;
    QVariantMap row;
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    row.insert("bianhao", code);
    qry1->append(row);
}

// With a warehouse "A", 5 in stock and goods "B", the line reads "A仓库中有5件B" after choosing goods
// and "A有5B" after choosing the warehouse. With no stock row, or when either choice is empty, the
// line is cleared.
void Tcfsp_pt_frm::showStock(bool afterGoods) {
    Quantity quantity;
    const QString goods = Picker::code(spbh), warehouse = Picker::code(ck);
    if (goods.isEmpty() || warehouse.isEmpty() || !Transfer::stockRow(goods, warehouse, &quantity)) {
        RzStatusPane1->clear();
        return;
    }
    RzStatusPane1->setText(afterGoods ? ck->text() + "仓库中有" + quantity.toString() + "件" + spbh->text()
                                      : ck->text() + "有" + quantity.toString() + spbh->text());
}

void Tcfsp_pt_frm::ckExit() {
    showStock(false);
}

void Tcfsp_pt_frm::spbhExit() {
    showStock(true);
}

void Tcfsp_pt_frm::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

void Tcfsp_pt_frm::N2Click() {
    // Nothing happens without a detail row or a chosen goods.
    if (qry1->count() == 0 || Picker::code(spbh).isEmpty()) return;
    // A detail goods already in sp cannot be removed; only a prepared, unsaved one is discarded.
    if (dm->Exists("select 1 from sp where bianhao = ?", {qry1->value(0, "bianhao")}))
        return Prompt::message("商品已经存储，不能删除");
    qry1->clear();
    m_prepared.clear();
    // Preparation reopens with 1 as the detail quantity.
    openPreparation(1);
}

void Tcfsp_pt_frm::RzBitBtn1Click() {
    SplitGoods::Split s;
    // Blank texts give empty codes, for the check to refuse.
    s.warehouse = ck->text().trimmed().isEmpty() ? QString() : Picker::code(ck);
    s.source = spbh->text().trimmed().isEmpty() ? QString() : Picker::code(spbh);
    // A quantity that is no number is refused by the check, as 0 is.
    s.n = TypedField::value({spshuliang, "拆分数量", MeasureRule.signedToo(), 0}).value_or(std::nan(""));
    // numberOr's fallback here is -1.
    s.d = numberOr(mxsl->text(), -1);
    s.hasRelation = m_hasRelation;
    s.detail = qry1->count() ? qry1->value(0, "bianhao").toString() : QString();
    // A relation whose detail row was not found in sp still supplies the detail code from the
    // relation.
    if (m_hasRelation && s.detail.isEmpty()) {
        SplitGoods::Relation r;
        SplitGoods::relation(s.source, &r);
        s.detail = r.detail;
    }
    // Prepared values go along only for a first split, which writes the detail goods with the
    // split.
    if (!m_hasRelation) s.values = m_prepared;
    s.warehouseName = ck->text();
    s.sourceName = spbh->text();
    s.detailName = qry1->count() ? qry1->value(0, "mingcheng").toString() : QString();
    const QString refusal = SplitGoods::check(s);
    if (!refusal.isEmpty()) return Prompt::message(refusal);
    // A negative quantity puts split goods back together.
    const bool recombining = s.n < 0;
    try {
        SplitGoods::save(s);
    } catch (const RecordEdit::Refused& refused) {
        // A refusal from the save shows its own message; a database error shows only the generic
        // failure.
        return Prompt::message(refused.message());
    } catch (const DbError&) {
        return Prompt::message(recombining ? "重新组合失败" : "拆分失败");
    }
    Prompt::message(recombining ? "重新组合成功" : "拆分成功");
    accept();
}

void Tcfsp_pt_frm::RzBitBtn2Click() {
    reject();
}
