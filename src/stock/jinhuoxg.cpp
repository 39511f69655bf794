/*
 * Edits the current line of the purchase window's line model in place. The constructor captures
 * the current row and fills the price, quantity and discount edits from it. 确定 writes the three
 * back together with the recomputed amount. The price column comes from the document's kind, so
 * one dialog serves documents with different price fields. The row is taken once, so the dialog
 * must be built while the wanted line is current.
 */
#include "stock/jinhuoxg.h"

#include "core/data/dm.h"
#include "core/ui/b_xz.h"
#include "core/ui/linemodel.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/jinhuo_xs.h"

#include <QLineEdit>

Tjinhuoxg_frm* jinhuoxg_frm = nullptr;
static Windows::Register<Tjinhuoxg_frm> reg("jinhuoxg_frm", jinhuoxg_frm);

Tjinhuoxg_frm::Tjinhuoxg_frm(QWidget* parent)
    : Tjinhuoxg_frm(parent, jinhuo_xs_frm, "jinhuoxg_frm", "进货修改", true) {}

Tjinhuoxg_frm::Tjinhuoxg_frm(QWidget* parent, Tjinhuo_xs_frm* document, const QString& formName,
                             const QString& caption, bool amountKeys)
    : Tb_xg_frm("进价：", parent, amountKeys), m_document(document) {
    setObjectName(formName);
    setWindowTitle(caption);
    if (m_document) {
        const LineModel* lines = m_document->ADOQc;
        // m_row stays -1 without a document, and may be -1 with no current line; in either case 确定
        // only closes.
        m_row = lines->currentRow();
        danjia->setText(
            floatText(Currency::fromDb(lines->value(m_row, m_document->DocKind().price)).toDouble()));
        shuliang->setText(floatText(lines->value(m_row, "shuliang").toDouble()));
        zhekou->setText(floatText(lines->value(m_row, "zhekou").toDouble()));
    }
}

void Tjinhuoxg_frm::RzBitBtn1Click() {
    // The hidden edits hold the line's own values, so only the shown one can be wrong.
    const std::optional<Tb_xz_frm::Line> line = Tb_xz_frm::ReadLine(danjia, "进价", zhekou, shuliang);
    if (!line) return;
    if (m_document && m_row >= 0) {
        LineModel* lines = m_document->ADOQc;
        // The refusal is checked before any setValue, so a refused amount leaves every column of
        // the line unchanged.
        if (const QString refusal = lines->amountRefusal(m_row, line->amount); !refusal.isEmpty())
            return Prompt::message(refusal);
        lines->setValue(m_row, m_document->DocKind().price, line->price.toDouble());
        lines->setValue(m_row, "shuliang", line->quantity);
        lines->setValue(m_row, "zhekou", line->discount);
        lines->setValue(m_row, "xjjine", line->amount.toDouble());
    }
    accept();
}
