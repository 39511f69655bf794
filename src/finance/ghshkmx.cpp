/*
 * Lists one supplier's gyhk rows, newest first, and lets a double click open the document behind a
 * row. The supplier code PartyCode has to be set through setParty before the window is shown,
 * because FormShow runs the first query with it and no date filter, then sets captions, footers
 * and the size. 查找 builds the same query with a date range from the two pickers, once
 * DateEdit::Refused lets it through. runQuery is the only place SQL is built. The supplier code is
 * always its first parameter, and any date parameters come after it.
 */
#include "finance/ghshkmx.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/rules/supplierbalance.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tghshkmx_frm* ghshkmx_frm = nullptr;
static Windows::Register<Tghshkmx_frm> reg("ghshkmx_frm", ghshkmx_frm);

Tghshkmx_frm::Tghshkmx_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("ghshkmx_frm");
    setWindowTitle("供货商还款明细");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this));
    auto* top = new QHBoxLayout;
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "查找");
    top->addWidget(RzBitBtn2);
    top->addStretch(1);
    layout->addLayout(top);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);

    connect(RzBitBtn2, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn2Click(); // never a query of a date other than the one typed
    });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &Tghshkmx_frm::DBGridEh1DblClick);
}

void Tghshkmx_frm::runQuery(const QString& dates, const QVariantList& params) {
    // Parameters follow the placeholders in order. With a date range the list becomes [PartyCode,
    // from, to]; without one it is only [PartyCode].
    const QString sql = "select " + CodeNames::name("gy", "mingcheng", "h.khbianhao") +
                        " as khmc, h.riqi, h.jine, h.leixing, " +
                        CodeNames::name("yewuyuan", "mingcheng", "h.ywy") +
                        " as ywymc, h.beizhu, "
                        "h.caozuo, h.id from gyhk h where h.khbianhao = ?" +
                        dates + " order by h.id desc";
    QString error;
    // If the query fails, the error is shown and setColumns still runs.
    if (!DBGridEh1->setQuery(sql, QVariantList{PartyCode} + params, &error)) Prompt::error(error);
    DBGridEh1->setColumns({"khmc", "riqi", "jine", "leixing", "ywymc", "beizhu"});
}

void Tghshkmx_frm::FormShow() {
    // Empty dates and parameters list every row of the supplier.
    runQuery({}, {});
    DBGridEh1->setCaption("khmc", "客户名字");
    DBGridEh1->setCaption("riqi", "日期");
    DBGridEh1->setCaption("jine", "金额");
    DBGridEh1->setCaption("leixing", "类型");
    DBGridEh1->setCaption("ywymc", "业务员");
    DBGridEh1->setCaption("beizhu", "备注");
    // The footer shows the text label, a row count under the date column and the sum of jine.
    DBGridEh1->setFooter("khmc", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("riqi", DataGrid::FooterKind::Count);
    DBGridEh1->setFooter("jine", DataGrid::FooterKind::Sum);
    // Sizing comes after the grid is filled and captioned.
    SizeAndCentre(this);
}

void Tghshkmx_frm::RzBitBtn2Click() {
    runQuery(" and h.riqi between ? and ?",
             {Clock::dateText(DateTimePicker1->date()), Clock::dateText(DateTimePicker2->date())});
}

// Document rows open their purchase or return; settlement rows open nothing.
void Tghshkmx_frm::DBGridEh1DblClick() {
    // A negative value means no row is current, and nothing opens.
    if (DBGridEh1->currentSourceRow() < 0) return;
    const QString serial = DBGridEh1->currentValue("caozuo").toString();
    const QString note = DBGridEh1->currentValue("beizhu").toString();
    // Rows with no caozuo serial open nothing. Otherwise the beizhu note picks the view, and notes
    // other than the purchase and return notes open nothing.
    if (serial.isEmpty()) return;
    if (note == SupplierLedger::PurchaseNote)
        Windows::open(Windows::PurchaseView, this, serial);
    else if (note == SupplierLedger::ReturnNote)
        Windows::open(Windows::SupplierReturnView, this, serial);
}
