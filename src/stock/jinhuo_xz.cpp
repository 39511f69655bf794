/*
 * Registers the purchase line dialog and binds it to a purchase window. setGoods has to run before
 * 确定: it stores the chosen goods record, shows the stock labels for the document's warehouse and
 * prefills the price edit with the goods' purchase price. 确定 reads the line, asks the document's
 * line model whether the amount is refused, and only then appends the new line and closes.
 */
#include "stock/jinhuo_xz.h"

#include "core/ui/linemodel.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/jinhuo_xs.h"

#include <QLineEdit>

Tjinhuo_xz_frm* jinhuo_xz_frm = nullptr;
static Windows::Register<Tjinhuo_xz_frm> reg("jinhuo_xz_frm", jinhuo_xz_frm);

// The default twin serves whatever window jinhuo_xs_frm points to at construction; the pointer is
// stored then, so a later purchase window is not followed.
Tjinhuo_xz_frm::Tjinhuo_xz_frm(QWidget* parent)
    : Tjinhuo_xz_frm(parent, jinhuo_xs_frm, "jinhuo_xz_frm", "进货选择：", "数量：", "仓库总数量：") {}

Tjinhuo_xz_frm::Tjinhuo_xz_frm(QWidget* parent, Tjinhuo_xs_frm* document, const QString& formName,
                               const QString& caption, const QString& hereText, const QString& allText)
    : Tb_xz_frm(parent), m_document(document), m_hereText(hereText), m_allText(allText) {
    setObjectName(formName);
    setWindowTitle(caption);
    AddStockLabels();
}

void Tjinhuo_xz_frm::setGoods(const QSqlRecord& goods) {
    m_goods = goods;
    ShowGoods(goods);
    // Without a document only the goods are shown, since the stock labels and the price need the
    // document's warehouse.
    if (!m_document) return;
    const QString code = goods.value("bianhao").toString();
    ShowStock(code, Picker::code(m_document->ck), m_document->ck->text(), m_hereText, m_allText);
    RzEdit1->setText(floatText(Currency::fromDb(goods.value("jinjia")).toDouble()));
}

void Tjinhuo_xz_frm::RzBitBtn1Click() {
    // The line gets exactly what the dialog shows; a field that cannot be right keeps it open.
    const std::optional<Line> line = ReadLine();
    if (!line) return;
    if (m_document && !m_goods.isEmpty()) {
        // Row -1 stands for a line not yet in the model. The edit dialog passes its own row
        // instead.
        if (const QString refusal = m_document->ADOQc->amountRefusal(-1, line->amount); !refusal.isEmpty())
            return Prompt::message(refusal);
        m_document->AppendLine(m_goods, line->price, line->discount, line->quantity, line->amount);
    }
    accept();
}
