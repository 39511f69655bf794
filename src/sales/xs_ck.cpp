/*
 * Lists saved sales in a grid and lets the user filter, open, delete and print them. Each query
 * goes through runQuery, which keeps the bare condition and its parameters in m_where and
 * m_params, adds the kind filter when one is chosen, and passes the SQL from SavedSales::listSql
 * to ShowDocuments. That lets ChooseKind run the last query again under a new kind. Opening and
 * deleting act on the liushuihao of the grid's current row. Deleting checks the right, reads the
 * head again, asks SavedSales whether it may be deleted, and only then removes it.
 */
#include "sales/xs_ck.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/fill.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "members/kh_jiben.h"
#include "sales/savedsales.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Txs_ck_frm* xs_ck_frm = nullptr;
static Windows::Register<Txs_ck_frm> reg("xs_ck_frm", xs_ck_frm);

namespace {
// Field name and caption of each list column, in display order; runQuery passes the whole list to
// ShowDocuments.
const QList<QPair<QString, QString>> Columns = {
    {"liushuihao", "流水号"}, {"riqi", "日期"},       {"czkh", "会员姓名"},
    {"czck", "仓库名称"},     {"czywy", "经办人"},    {"zshuliang", "数量"},
    {"zjine", "总金额"},      {"qkjine", "优惠金额"}, {"yfjine", "应收金额"},
    {"sfjine", "实收金额"},   {"qita", "找零金额"},   {"djzhuangtai", "现金结账"},
    {"zdyouhui", "储值结账"}, {"beizhu", "备注"},     {"zddanjuhao", "自定义编号"},
    {"sfpf", "类型"},         {"djh", "单据号"}};
// The menu text meaning no kind filter; ChooseKind turns it into an empty Kind.
const QString Both = QStringLiteral("销售和退货");
} // namespace

Txs_ck_frm::Txs_ck_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("xs_ck_frm");
    setWindowTitle("会员消费列表");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, "------会员消费列表------", "Image1"));

    RzComboBox1 = new QComboBox(TopPanel);
    RzComboBox1->setObjectName("RzComboBox1");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    // Each action's text is also the value that ChooseKind binds to yewuzhu.sfpf, except Both,
    // which clears the filter.
    N4 = NamedAction(PopupMenu2, "N4", Both);
    N5 = NamedAction(PopupMenu2, "N5", "销售");
    N6 = NamedAction(PopupMenu2, "N6", "退货");
    RzMenuButton1 = new QToolButton(TopPanel);
    RzMenuButton1->setObjectName("RzMenuButton1");
    RzMenuButton1->setText(Both);
    RzMenuButton1->setMenu(PopupMenu2);
    RzMenuButton1->setPopupMode(QToolButton::InstantPopup);
    // The arrow of the menu is drawn inside the button: room for it beside the longest text.
    RzMenuButton1->setMinimumWidth(RzMenuButton1->sizeHint().width() +
                                   RzMenuButton1->style()->pixelMetric(QStyle::PM_MenuButtonIndicator) + 4);
    RzBitBtn2 = NamedButton(TopPanel, "RzBitBtn2", "打印");
    // The filter row is the warehouse combo, the member choice (the picker writes the chosen
    // record into ghshang) and the kind menu button.
    AddFilters(QList<QWidget*>{new QLabel("仓库：", TopPanel), RzComboBox1} +
               ChoiceFilter(
                   "客户：", "ghshang",
                   [this](QLineEdit* edit) { Tkh_jiben_frm::choose(this, {Picker::recordInto(edit)}); },
                   ghshang, SpeedButton3, SpeedButton1) +
               QList<QWidget*>{RzMenuButton1});
    TopLayout->insertWidget(TopLayout->indexOf(RzBitBtn1) + 1, RzBitBtn2);

    for (QAction* a : {N4, N5, N6})
        connect(a, &QAction::triggered, this, [this, a] { ChooseKind(a->text()); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    // It opens on today's sales.
    runQuery(" where yewuzhu.riqi between ? and ?", {FromDate(), ToDate()});
    DBGridEh1->setFooter("liushuihao", DataGrid::FooterKind::Text, "合计：");
    // These columns get summed footers, and the first column gets the caption text.
    for (const char* f : {"zshuliang", "zjine", "yfjine", "zdyouhui", "djzhuangtai", "qkjine"})
        DBGridEh1->setFooter(f, DataGrid::FooterKind::Sum);
    // The warehouses are filled after the first query; RzButton1Click treats index 0 as no
    // warehouse condition.
    Fill::warehouses(RzComboBox1);
}

void Txs_ck_frm::runQuery(const QString& where, const QVariantList& params) {
    m_where = where;
    m_params = params;
    QString condition = where;
    QVariantList bound = params;
    // The kind is appended to a copy, so m_where never carries it and a later kind change does not
    // stack conditions. For example, after 全部 the condition is empty, so 退货 gives " where
    // yewuzhu.sfpf = ?" bound to "退货".
    if (!Kind.isEmpty()) {
        condition += (condition.isEmpty() ? " where" : " and") + QString(" yewuzhu.sfpf = ?");
        bound << Kind;
    }
    ShowDocuments(SavedSales::listSql(condition), bound, Columns);
}

void Txs_ck_frm::RzButton1Click() {
    // Clearing AllDates makes the printout treat the date range as part of the list.
    AllDates.clear();
    QString where = " where yewuzhu.riqi between ? and ?";
    QVariantList params{FromDate(), ToDate()};
    if (!ghshang->text().isEmpty()) {
        where += " and yewuzhu.khbianhao = ?";
        // The member's code stored with the edit is bound, not the name shown in it.
        params << Picker::code(ghshang);
    }
    if (RzComboBox1->currentIndex() > 0) {
        where += " and yewuzhu.ckbianhao = ?";
        params << RzComboBox1->currentData();
    }
    runQuery(where, params);
}

void Txs_ck_frm::RzBitBtn1Click() {
    // 全部 drops every condition except the kind filter, which runQuery still adds.
    AllDates = "全部";
    runQuery({}, {});
}

// The kind filter stays on through later queries.
void Txs_ck_frm::ChooseKind(const QString& kind) {
    RzMenuButton1->setText(kind);
    Kind = kind == Both ? QString() : kind;
    // The last condition and parameters are reused, so only the kind changes.
    runQuery(m_where, m_params);
}

void Txs_ck_frm::N1Click() {
    if (DBGridEh1->isEmpty()) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    Windows::open(Windows::SaleView, this, serial);
}

void Txs_ck_frm::N2Click() {
    if (DBGridEh1->isEmpty()) return;
    if (!dm->CheckRight("xs_xsckdelete_frm", "您没有删除销售单的权限")) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    // A row without a serial cannot be deleted; the grid is read again instead.
    if (serial.isEmpty()) {
        DBGridEh1->refresh();
        return;
    }
    // The head is read again at delete time, so a sale removed elsewhere is reported by
    // DocumentGone instead of being deleted twice.
    const std::optional<SavedSales::Head> head = SavedSales::head(serial);
    if (!head) return DocumentGone(); // deleted meanwhile on another PC
    // A non-empty refusal from SavedSales blocks the delete and is shown as it is.
    const QString refusal = SavedSales::deleteRefusal(*head);
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    // A loan-turned-sale needs its own confirmation, before the general one.
    if (head->kind == SavedSales::LoanSale &&
        !Prompt::confirm("此单据是借货转销售单，删除之后，相当于还货而没有销售，库存增加。是否继续操作?",
                         "提示框"))
        return;
    if (!Prompt::confirm("确实要删除所选中的数据么?", "提示框")) return;
    // The removal is handed to DeleteDocument as a callable, so DeleteDocument runs it itself.
    DeleteDocument([&] { return SavedSales::remove(serial); });
}

Report Txs_ck_frm::PrintList() {
    // The second argument is true after 全部; the report is kept in LastPrintout and also returned.
    LastPrintout = ListPrintout("report/销售列表", !AllDates.isEmpty());
    LastPrintout.preview(this);
    return LastPrintout;
}

void Txs_ck_frm::RzBitBtn2Click() {
    PrintList();
}
