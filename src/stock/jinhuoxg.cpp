#include "stock/jinhuoxg.h"

#include "core/data/dm.h"
#include "core/ui/b_xz.h"
#include "core/ui/linemodel.h"
#include "stock/jinhuo_xs.h"

#include <QLineEdit>

Tjinhuoxg_frm* jinhuoxg_frm = nullptr;

Tjinhuoxg_frm::Tjinhuoxg_frm(QWidget* parent) : Tb_xg_frm("进价：", parent) {
    setObjectName("jinhuoxg_frm");
    setWindowTitle("进货修改");
    if (jinhuo_xs_frm) {
        const LineModel* lines = jinhuo_xs_frm->ADOQc;
        m_row = lines->currentRow();
        danjia->setText(floatText(Currency::fromDb(lines->value(m_row, "jinjia")).toDouble()));
        shuliang->setText(floatText(lines->value(m_row, "shuliang").toDouble()));
        zhekou->setText(floatText(lines->value(m_row, "zhekou").toDouble()));
    }
}

void Tjinhuoxg_frm::RzBitBtn1Click() {
    // The hidden edits hold the line's own values, so only the shown one can be wrong.
    const std::optional<Tb_xz_frm::Line> line = Tb_xz_frm::ReadLine(danjia, "进价", zhekou, shuliang);
    if (!line) return;
    if (jinhuo_xs_frm && m_row >= 0) {
        LineModel* lines = jinhuo_xs_frm->ADOQc;
        lines->setValue(m_row, "jinjia", line->price.toDouble());
        lines->setValue(m_row, "shuliang", line->quantity);
        lines->setValue(m_row, "zhekou", line->discount);
        lines->setValue(m_row, "xjjine", line->amount.toDouble());
    }
    accept();
}
