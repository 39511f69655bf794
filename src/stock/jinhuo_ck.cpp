/*
 * Lists saved supplier documents of one kind, purchases by default, in a grid with summed footers.
 * The protected Setup holds what an heir changes: the document kind (and with it the table), form
 * name, caption, columns, sums and the view to open. Every query builds its SQL from the kind's
 * head table. 查询 filters by date and optionally by supplier and warehouse, 全部 shows every
 * document, and AllMode records which one ran last for the printout. 删除 asks for confirmation and
 * then calls the virtual RemoveDocument, so an heir deletes from its own tables.
 */
#include "stock/jinhuo_ck.h"

#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/ui/datagrid.h"
#include "core/ui/fill.h"
#include "core/ui/gridreport.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "masterdata/ghs_jiben.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tjinhuo_ck_frm* jinhuo_ck_frm = nullptr;
static Windows::Register<Tjinhuo_ck_frm> reg("jinhuo_ck_frm", jinhuo_ck_frm);

namespace {
// The heads that `where` keeps, in date order, with the names of supplier,
// warehouse and handler; the list's count and sums read the heads without
// their order, and so never look the names up.
QString listSql(const QString& head, const QString& where) {
    // The filter runs inside a subquery aliased to the head table's name, so the outer select can
    // still say head.* and head.riqi. For head h and where " where h.riqi between ? and ?", the
    // from clause becomes "(select * from h where h.riqi between ? and ?) h".
    return "select " + head + ".*, " + CodeNames::name("gy", "mingcheng", head + ".khbianhao") +
           " as czkh, " + CodeNames::name("ck", "mingcheng", head + ".ckbianhao") + " as czck, " +
           CodeNames::name("yewuyuan", "mingcheng", head + ".jbywybianhao") +
           QString(" as czywy from (select * from %1%2) %1 order by %1.riqi, %1.id").arg(head, where);
}

const QList<QPair<QString, QString>> Columns = {
    {"liushuihao", "流水号"},   {"riqi", "日期"},         {"czkh", "供货商名称"},
    {"czck", "仓库名称"},       {"czywy", "经办人"},      {"zjine", "总金额"},
    {"zhekou", "折扣"},         {"yfjine", "应付金额"},   {"sfjine", "实际付款"},
    {"qkjine", "单据原始欠款"}, {"zshuliang", "数量"},    {"zddanjuhao", "自定义编号"},
    {"qita", "其它费用"},       {"zdyouhui", "优惠金额"}, {"djh", "单据号"}};
} // namespace

Tjinhuo_ck_frm::Tjinhuo_ck_frm(QWidget* parent)
    : Tjinhuo_ck_frm(parent,
                     {.kind = &SupplierDoc::PurchaseKind,
                      .form = "jinhuo_ck_frm",
                      .caption = "进货列表",
                      .columns = Columns,
                      .sums = {"zshuliang", "zjine", "yfjine", "sfjine", "qkjine", "qita", "zdyouhui"},
                      .view = Windows::PurchaseView}) {}

// m_setup is kept for every later query, footer and deletion.
Tjinhuo_ck_frm::Tjinhuo_ck_frm(QWidget* parent, const Setup& setup) : TB_ck_frm(parent), m_setup(setup) {
    setObjectName(setup.form);
    setWindowTitle(setup.caption);
    QLabel* banner = Banner(this, {}, "Image1");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, banner);

    RzComboBox1 = new QComboBox(TopPanel);
    RzComboBox1->setObjectName("RzComboBox1");
    RzBitBtn2 = NamedButton(TopPanel, "RzBitBtn2", "打印");
    // The supplier filter's list button opens the supplier picker into ghshang; the warehouse
    // label and combo follow it in the same filter row.
    AddFilters(ChoiceFilter(
                   "供货商：", "ghshang",
                   [this](QLineEdit* edit) { Tghs_jiben_frm::choose(this, {Picker::into(edit)}); }, ghshang,
                   SpeedButton3, SpeedButton1) +
               QList<QWidget*>{new QLabel("仓库：", TopPanel), RzComboBox1});
    TopLayout->insertWidget(TopLayout->indexOf(RzBitBtn1) + 1, RzBitBtn2);

    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    // QueryByDate never reads the warehouse combo, so it can run before Fill::warehouses fills it.
    QueryByDate();
    DBGridEh1->setFooter("liushuihao", DataGrid::FooterKind::Text, "合计：");
    for (const QString& f : setup.sums)
        DBGridEh1->setFooter(f, DataGrid::FooterKind::Sum);
    Fill::warehouses(RzComboBox1);
}

void Tjinhuo_ck_frm::runQuery(const QString& where, const QVariantList& params) {
    const QString head = m_setup.kind->head;
    ShowDocuments(listSql(head, where), params, m_setup.columns);
}

void Tjinhuo_ck_frm::QueryByDate() {
    runQuery(QString(" where %1.riqi between ? and ?").arg(m_setup.kind->head), {FromDate(), ToDate()});
}

void Tjinhuo_ck_frm::RzButton1Click() {
    AllMode.clear();
    const QString head = m_setup.kind->head;
    QString where = QString(" where %1.riqi between ? and ?").arg(head);
    QVariantList params{FromDate(), ToDate()};
    // The supplier code is read from the edit; an empty code adds no supplier condition.
    const QString supplier = Picker::code(ghshang);
    if (!supplier.isEmpty()) {
        where += QString(" and %1.khbianhao = ?").arg(head);
        params << supplier;
    }
    // Index 0 adds no warehouse condition; any later entry filters by its item data. With both
    // filters set there are four params, in the order of the placeholders: from, to, supplier,
    // warehouse.
    if (RzComboBox1->currentIndex() > 0) {
        where += QString(" and %1.ckbianhao = ?").arg(head);
        params << RzComboBox1->currentData();
    }
    runQuery(where, params);
}

void Tjinhuo_ck_frm::RzBitBtn1Click() {
    AllMode = "全部";
    runQuery({}, {});
}

void Tjinhuo_ck_frm::N1Click() {
    if (DBGridEh1->isEmpty()) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    // Opens the view kind from Setup, so in the return list this is the return view.
    Windows::open(m_setup.view, this, serial);
}

void Tjinhuo_ck_frm::N2Click() {
    if (DBGridEh1->isEmpty()) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    // A blank serial or a No answer deletes nothing.
    if (serial.isEmpty() || !Prompt::confirm("确实要删除所选中的数据么?", "提示框")) return;
    DeleteDocument([&] { return RemoveDocument(serial); });
}

Report Tjinhuo_ck_frm::PrintList() {
    // The rows are taken from the grid as shown. The date range is always passed, with the flag
    // saying whether 全部 made it irrelevant.
    LastPrintout = Report::listing(m_setup.kind->listTemplate, GridReport::rows(DBGridEh1),
                                   !AllMode.isEmpty(), DateTimePicker1->date(), DateTimePicker2->date());
    LastPrintout.preview(this);
    return LastPrintout;
}

void Tjinhuo_ck_frm::RzBitBtn2Click() {
    PrintList();
}

bool Tjinhuo_ck_frm::RemoveDocument(const QString& serial) {
    // Purchases are deleted through Purchase::remove; the return list overrides this.
    return Purchase::remove(serial);
}
