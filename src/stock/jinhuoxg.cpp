#include "stock/jinhuoxg.h"

#include "core/data/dm.h"
#include "core/ui/b_xz.h"
#include "core/ui/linemodel.h"
#include "stock/jinhuo_xs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tjinhuoxg_frm* jinhuoxg_frm = nullptr;

Tjinhuoxg_frm::Tjinhuoxg_frm(QWidget* parent)
    : Tjinhuoxg_frm(parent, jinhuo_xs_frm, "jinhuoxg_frm", "进货修改", true) {}

Tjinhuoxg_frm::Tjinhuoxg_frm(QWidget* parent, Tjinhuo_xs_frm* document, const QString& formName,
                             const QString& caption, bool amountKeys)
    : WorkWindow(parent), m_document(document) {
    setObjectName(formName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto field = [&](const char* label, const char* name, const QString& caption, QLabel*& l, int row) {
        l = new QLabel(caption, this);
        l->setObjectName(label);
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (amountKeys) {
            Tdm::InstallDecimalKeys(e);
            EnterMovesFocus(e);
        }
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(e, row, 1);
        return e;
    };
    danjia = field("RzLabel1", "danjia", "进价：", RzLabel1, 0);
    shuliang = field("RzLabel2", "shuliang", "数量：", RzLabel2, 1);
    zhekou = field("RzLabel3", "zhekou", "折扣：", RzLabel3, 2);
    layout->addLayout(grid);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    if (m_document) {
        const LineModel* lines = m_document->ADOQc;
        m_row = lines->currentRow();
        danjia->setText(
            floatText(Currency::fromDb(lines->value(m_row, m_document->DocKind().price)).toDouble()));
        shuliang->setText(floatText(lines->value(m_row, "shuliang").toDouble()));
        zhekou->setText(floatText(lines->value(m_row, "zhekou").toDouble()));
    }
}

void Tjinhuoxg_frm::ShowOnly(Field f) {
    const bool price = f == Field::Price, quantity = f == Field::Quantity, discount = f == Field::Discount;
    RzLabel1->setVisible(price);
    danjia->setVisible(price);
    RzLabel2->setVisible(quantity);
    shuliang->setVisible(quantity);
    RzLabel3->setVisible(discount);
    zhekou->setVisible(discount);
}

void Tjinhuoxg_frm::RzBitBtn1Click() {
    // The hidden edits hold the line's own values, so only the shown one can be wrong.
    const std::optional<Tb_xz_frm::Line> line = Tb_xz_frm::ReadLine(danjia, "进价", zhekou, shuliang);
    if (!line) return;
    if (m_document && m_row >= 0) {
        LineModel* lines = m_document->ADOQc;
        lines->setValue(m_row, m_document->DocKind().price, line->price.toDouble());
        lines->setValue(m_row, "shuliang", line->quantity);
        lines->setValue(m_row, "zhekou", line->discount);
        lines->setValue(m_row, "xjjine", line->amount.toDouble());
    }
    accept();
}

void Tjinhuoxg_frm::RzBitBtn2Click() {
    reject();
}
