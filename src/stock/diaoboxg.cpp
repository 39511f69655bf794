/*
 * Builds the 调拨单修改 quantity dialog. On OK it writes the typed quantity into the open transfer bill
 * diaoboz_frm. With EditLine 1 it goes into the bill's current line; otherwise it becomes a new
 * line for Goods. Both paths ask the bill's StockAllows first, and a declined stock question
 * leaves the dialog open.
 */
#include "stock/diaoboxg.h"

#include "core/ui/linemodel.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "stock/diaoboz.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdiaoboxg_frm* diaoboxg_frm = nullptr;
static Windows::Register<Tdiaoboxg_frm> reg("diaoboxg_frm", diaoboxg_frm);

Tdiaoboxg_frm::Tdiaoboxg_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("diaoboxg_frm");
    setWindowTitle("调拨单修改");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, {}, "Image1"));
    auto* form = new QFormLayout;
    // The quantity starts at 1. The picker path overwrites it with the picker's quantity before
    // the dialog shows.
    shuliang = new QLineEdit("1", this);
    shuliang->setObjectName("shuliang");
    InstallNumberKeys(shuliang, MeasureRule);
    form->addRow("调拨数量：", shuliang);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

void Tdiaoboxg_frm::RzBitBtn1Click() {
    // An empty quantity counts as 0; a negative one would move the goods the other way.
    const std::optional<double> typed = TypedField::value({shuliang, "调拨数量", MeasureRule, 0});
    if (!typed) return Prompt::message("请填写正确的调拨数量");
    const double q = *typed;
    Tdiaoboz_frm* bill = diaoboz_frm;
    // With no open bill there is nothing to write into, so the dialog closes as rejected.
    if (!bill) return reject();
    LineModel* lines = bill->ADOQc;
    if (EditLine == 1) {
        const int row = lines->currentRow();
        if (row < 0) return reject();
        // Passes the row as the line being changed. The add path below passes -1, which
        // StockAllows reads as a new line.
        if (!bill->StockAllows(lines->value(row, "spbianhao").toString(), q, row)) return;
        lines->setValue(row, "shuliang", q);
        // EditLine falls back to add mode after an edit. Both callers in the bill set it
        // explicitly before each opening.
        EditLine = 0;
    } else {
        if (Goods.isEmpty()) return reject();
        if (!bill->StockAllows(Goods.value("bianhao").toString(), q, -1)) return;
        // The new line takes its warehouses and staff from the bill's head at this moment.
        bill->AppendLine(Goods, q);
    }
    accept();
}

void Tdiaoboxg_frm::RzBitBtn2Click() {
    reject();
}
