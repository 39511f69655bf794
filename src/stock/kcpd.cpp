/*
 * Lists the stocktaking counts between two dates, with totals of book stock, counted stock, gain
 * or loss and amount. The query runs first in the constructor with the pickers' starting dates,
 * then again on each 查找 whose dates pass the date check.
 */
#include "stock/kcpd.h"

#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/stockquery.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Tkcpd_frm* kcpd_frm = nullptr;
static Windows::Register<Tkcpd_frm> reg("kcpd_frm", kcpd_frm);

Tkcpd_frm::Tkcpd_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kcpd_frm");
    setWindowTitle("盘点明细");
    resize(900, 500);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "查找");
    top->addWidget(RzBitBtn1);
    top->addStretch(1);
    layout->addLayout(top);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    // This first query runs before the columns are titled and given footers below.
    RzBitBtn1Click();
    DBGridEh1->setTitledColumns({{"rq", "日期"},
                                 {"ckmingcheng", "仓库名称"},
                                 {"spmingcheng", "商品名称"},
                                 {"guige", "规格"},
                                 {"xinghao", "型号"},
                                 {"yanse", "颜色"},
                                 {"sl1", "帐面库存"},
                                 {"sl2", "实盘数"},
                                 {"slcha", "盈亏"},
                                 {"pdjine", "金额"}});
    // These two captions then come from the ck and sp sections of the ini, set after the fixed
    // titles above.
    DBGridEh1->setCaptionFromIni("ckmingcheng", "ck", "仓库名称");
    DBGridEh1->setCaptionFromIni("spmingcheng", "sp", "商品名称");
    // The text label sits under the date column, and the count under the warehouse name counts the
    // rows.
    DBGridEh1->setFooter("rq", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("ckmingcheng", DataGrid::FooterKind::Count);
    for (const char* f : {"sl1", "sl2", "slcha", "pdjine"})
        DBGridEh1->setFooter(f, DataGrid::FooterKind::Sum);

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click(); // never a query of a date other than the one typed
    });
    connect(N1, &QAction::triggered, this, [this] { GridLayout::save(DBGridEh1, objectName()); });
}

void Tkcpd_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Tkcpd_frm::RzBitBtn1Click() {
    // A query the grid refuses shows its error text.
    const StockQuery q = Stocktaking::history(DateTimePicker1->date(), DateTimePicker2->date());
    QString error;
    if (!DBGridEh1->setQuery(q.sql, q.params, &error)) Prompt::error(error);
}
