#include "sales/xiaoshouxg.h"

#include "core/data/dm.h"
#include "core/ui/b_xz.h"
#include "core/ui/linemodel.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "sales/xs_xs.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

Txiaoshouxg_frm* xiaoshouxg_frm = nullptr;
static Windows::Register<Txiaoshouxg_frm> reg("xiaoshouxg_frm", xiaoshouxg_frm);

Txiaoshouxg_frm::Txiaoshouxg_frm(QWidget* parent) : Tb_xg_frm("单价：", parent) {
    setObjectName("xiaoshouxg_frm");
    setWindowTitle("销售单修改");
    MainLayout->insertWidget(0, Banner(this, "-----销售单修改-----", "Image1"));
}

void Txiaoshouxg_frm::setBill(Txs_xs_frm* bill) {
    m_bill = bill;
    if (!bill) return;
    const LineModel* lines = bill->ADOQc;
    m_row = lines->currentRow();
    danjia->setText(floatText(Currency::fromDb(lines->value(m_row, "danjia")).toDouble()));
    // A return line's quantity shows without its sign; the line keeps the mode it was added in.
    shuliang->setText(floatText(std::abs(lines->value(m_row, "shuliang").toDouble())));
    zhekou->setText(floatText(lines->value(m_row, "zhekou").toDouble()));
}

void Txiaoshouxg_frm::RzBitBtn1Click() {
    if (!m_bill || m_row < 0) return reject();
    // The hidden edits hold the line's own values, so only the shown one can be wrong.
    const std::optional<Tb_xz_frm::Line> line = Tb_xz_frm::ReadLine(danjia, "单价", zhekou, shuliang);
    if (!line) return;
    LineModel* lines = m_bill->ADOQc;
    const bool returnLine = lines->value(m_row, "shuliang").toDouble() < 0 ||
                            lines->value(m_row, "sfpf").toString() == Sale::KindReturn;
    const double quantity = returnLine ? -line->quantity : line->quantity;
    if (const QString refusal = m_bill->LineRefusal(m_row, line->price, quantity, line->discount);
        !refusal.isEmpty())
        return Prompt::message(refusal);
    // The stock question runs whichever value is changed.
    if (!m_bill->ConfirmQuantity(lines->value(m_row, "spbianhao").toString(),
                                 lines->value(m_row, "sfjkc").toString(), quantity, m_row))
        return;
    m_bill->SetLine(m_row, line->price, quantity, line->discount);
    accept();
}
