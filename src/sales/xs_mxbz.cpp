/*
 * Edits the free-text note (zdyms) of one sale line. setBill remembers the sale and its current
 * row and loads that row's note; 确定 writes the text back to the same row, and 取消 closes without
 * writing.
 */
#include "sales/xs_mxbz.h"

#include "core/ui/linemodel.h"
#include "sales/xs_xs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txs_mxbz_frm* xs_mxbz_frm = nullptr;

Txs_mxbz_frm::Txs_mxbz_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("xs_mxbz_frm");
    setWindowTitle("添加销售备注");
    auto* layout = new QVBoxLayout(this);
    RzMemo1 = new QPlainTextEdit(this);
    RzMemo1->setObjectName("RzMemo1");
    layout->addWidget(RzMemo1, 1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 220);
}

void Txs_mxbz_frm::setBill(Txs_xs_frm* bill) {
    m_bill = bill;
    // The row is fixed when setBill runs, so moving the sale's current row later cannot redirect
    // the write. With no bill or no current row, 确定 only closes.
    m_row = bill ? bill->ADOQc->currentRow() : -1;
    if (m_row >= 0) RzMemo1->setPlainText(bill->ADOQc->value(m_row, "zdyms").toString());
}

void Txs_mxbz_frm::RzBitBtn1Click() {
    if (m_bill && m_row >= 0) m_bill->ADOQc->setValue(m_row, "zdyms", RzMemo1->toPlainText());
    accept();
}
