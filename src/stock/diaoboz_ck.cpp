/*
 * Lists saved transfers in a grid with a summed total-quantity footer, either by the date range
 * (查询) or all of them (全部). Both paths go through runQuery, which appends the filter and a
 * date-then-id order to the transfer head query. AllMode records which of the two ran last and is
 * handed to the list printout. 查看 opens the transfer view modally on the current row's serial, and
 * 删除 passes Transfer::remove to the base's delete step.
 */
#include "stock/diaoboz_ck.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/diaoboz_xx.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tdiaoboz_ck_frm* diaoboz_ck_frm = nullptr;
// Registers this window class under "diaoboz_ck_frm" together with its global pointer.
static Windows::Register<Tdiaoboz_ck_frm> reg("diaoboz_ck_frm", diaoboz_ck_frm);

namespace {
const QList<QPair<QString, QString>> Columns = {{"liushuihao", "流水号"},     {"ckmingcheng0", "调出仓库"},
                                                {"ckmingcheng1", "调入仓库"}, {"zshuliang", "总数量"},
                                                {"ywymingcheng", "经办人"},   {"riqi", "日期"},
                                                {"beizhu", "备注"},           {"zddanjuhao", "自定义单据号"}};
} // namespace

Tdiaoboz_ck_frm::Tdiaoboz_ck_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("diaoboz_ck_frm");
    setWindowTitle("调拨单列表");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, {}, "Image1"));
    RzBitBtn2 = NamedButton(TopPanel, "RzBitBtn2", "打印");
    // The print button goes right after RzBitBtn1 (全部) in the top row.
    TopLayout->insertWidget(TopLayout->indexOf(RzBitBtn1) + 1, RzBitBtn2);
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    // The grid is filled once on construction from the date range, before the footers are set.
    QueryByDate();
    DBGridEh1->setFooter("liushuihao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("zshuliang", DataGrid::FooterKind::Sum);
}

void Tdiaoboz_ck_frm::runQuery(const QString& where, const QVariantList& params) {
    // Ordering by date and then id keeps transfers of the same day in a fixed order.
    ShowDocuments(Transfer::headSql() + where + " order by diaoboz.riqi, diaoboz.id", params, Columns);
}

void Tdiaoboz_ck_frm::QueryByDate() {
    runQuery(" where diaoboz.riqi between ? and ?", {FromDate(), ToDate()});
}

void Tdiaoboz_ck_frm::RzButton1Click() {
    AllMode.clear();
    QueryByDate();
}

void Tdiaoboz_ck_frm::RzBitBtn1Click() {
    AllMode = "全部";
    // An empty where and empty params select every transfer.
    runQuery({}, {});
}

void Tdiaoboz_ck_frm::N1Click() {
    // An empty grid has no current serial, so nothing opens.
    if (DBGridEh1->isEmpty()) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    Windows::showModal<Tdiaoboz_xx_frm>(diaoboz_xx_frm, this,
                                        [&](Tdiaoboz_xx_frm* w) { w->setDocument(serial); });
}

void Tdiaoboz_ck_frm::N2Click() {
    if (DBGridEh1->isEmpty()) return;
    const QString serial = DBGridEh1->currentValue("liushuihao").toString();
    // A row with a blank serial is left alone.
    if (serial.isEmpty()) return;
    DeleteDocument([&] { return Transfer::remove(serial); });
}

Report Tdiaoboz_ck_frm::PrintList() {
    // The flag is true only after 全部, telling the printout whether its rows are every transfer or
    // a date range.
    LastPrintout = ListPrintout("report/调拨单列表列表", !AllMode.isEmpty());
    LastPrintout.preview(this);
    return LastPrintout;
}

void Tdiaoboz_ck_frm::RzBitBtn2Click() {
    PrintList();
}
