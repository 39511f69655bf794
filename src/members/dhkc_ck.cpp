/*
 * Lists the dhkc conversions between goods and gift stock for a date range, with each item's name,
 * unit, model, size and colour from sp. The window is built on TB_ck_frm with 全部 and two menu
 * entries hidden. A note explains the sign of the quantities.
 */
#include "members/dhkc_ck.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Tdhkc_ck_frm* dhkc_ck_frm = nullptr;
static Windows::Register<Tdhkc_ck_frm> reg("dhkc_ck_frm", dhkc_ck_frm);

Tdhkc_ck_frm::Tdhkc_ck_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("dhkc_ck_frm");
    setWindowTitle("查看转货明细详细");
    RzBitBtn1->hide(); // no 全部
    N1->setVisible(false);
    N2->setVisible(false);
    RzStatusPane1 = new QLabel("商品转到赠品库为正数，赠品转商品为负数", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    layout()->addWidget(RzStatusPane1);
    // The range starts a month before whatever date the second picker holds.
    DateTimePicker1->setDate(DateTimePicker2->date().addMonths(-1));

    // The first query runs before the footers are set, as in the other query windows.
    RzButton1Click();
    DBGridEh1->setFooter("riqi", DataGrid::FooterKind::Text, "合计：");
    // A count footer on mingcheng gives the number of rows listed.
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    DBGridEh1->setFooter("sl", DataGrid::FooterKind::Sum);
}

void Tdhkc_ck_frm::RzButton1Click() {
    ShowDocuments(
        "select dhkc.spbianhao, dhkc.sl, dhkc.riqi, 0 - dhkc.ywy as ml, sp.mingcheng, sp.danwei, "
        "sp.xinghao, sp.guige, sp.yanse, dhkc.id from dhkc left join sp on dhkc.spbianhao = sp.bianhao "
        "where dhkc.riqi between ? and ? order by dhkc.riqi, dhkc.id",
        {FromDate(), ToDate()},
        {{"mingcheng", "商品名称"},
         {"danwei", "单位"},
         {"guige", "规格"},
         {"xinghao", "型号"},
         {"yanse", "颜色"},
         {"sl", "数量"},
         {"riqi", "日期"}});
}
