/*
 * Counts one stock row: the constructor copies the codes, names, book quantity and cost of
 * kc_frm's current row, and 确定 saves the count through Stocktaking::save. When save reports a
 * changed book figure, the dialog takes the new figure and stays open for another 确定. On success
 * it selects the row in the stock list again and closes.
 */
#include "stock/kcpandian.h"

#include "core/data/clock.h"
#include "core/data/dberror.h"
#include "core/data/quantity.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/kc.h"
#include "stock/stockquery.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tkcpandian_frm* kcpandian_frm = nullptr;
static Windows::Register<Tkcpandian_frm> reg("kcpandian_frm", kcpandian_frm);

Tkcpandian_frm::Tkcpandian_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("kcpandian_frm");
    setWindowTitle("库存盘点");
    // The row counted is the stock list's current one.
    DataGrid* list = kc_frm ? kc_frm->DBGridEh1 : nullptr;
    const auto field = [list](const char* f) { return list ? list->currentValue(f) : QVariant(); };
    m_warehouse = field("ckbianhao").toString();
    m_goods = field("spbianhao").toString();
    m_warehouseName = field("ckmingcheng").toString();
    m_goodsName = field("spmingcheng").toString();
    // The stock as it shows, at its four decimals.
    const QVariant stored = field("kcshuliang");
    m_book = Quantity::fromDb(stored).toDouble();
    m_cost = field("spavgprice");
    // A null stock shows as empty text in both the label and the count edit rather than as a
    // number.
    const QString book = stored.isNull() ? QString() : Quantity::fromDb(stored).toString();

    auto* layout = new QVBoxLayout(this);
    RzLabel1 = new QLabel("商品名称：" + m_goodsName, this);
    RzLabel1->setObjectName("RzLabel1");
    RzLabel2 = new QLabel("仓库名称：" + m_warehouseName, this);
    RzLabel2->setObjectName("RzLabel2");
    RzLabel3 = new QLabel("库存：" + book, this);
    RzLabel3->setObjectName("RzLabel3");
    for (QLabel* l : {RzLabel1, RzLabel2, RzLabel3})
        layout->addWidget(l);
    auto* form = new QFormLayout;
    RzEdit1 = new QLineEdit(book, this);
    RzEdit1->setObjectName("RzEdit1");
    InstallNumberKeys(RzEdit1, MeasureRule);
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    form->addRow("实际库存：", RzEdit1);
    form->addRow("盘点日期：", DateTimePicker1);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        // A refused date stops the save before any figure is read.
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tkcpandian_frm::RzBitBtn1Click() {
    // counted starts at 0 and is filled only by parseCount below.
    Stocktaking::Count c{m_warehouse, m_goods, m_book, 0, Currency::fromDb(m_cost), DateTimePicker1->date()};
    c.warehouseName = m_warehouseName;
    c.goodsName = m_goodsName;
    // A refused digit or a text parseCount cannot read keeps the dialog open with focus on the
    // count.
    if (RefusedDigit(RzEdit1) || !Stocktaking::parseCount(RzEdit1->text(), &c.counted)) {
        Prompt::message("请填写正确的实际库存");
        RzEdit1->setFocus();
        return;
    }
    try {
        Stocktaking::save(c);
    } catch (const Stocktaking::BookChanged& changed) {
        // The new book figure before the stock is set: 确定 again counts against it.
        Prompt::message(changed.message());
        m_book = changed.book();
        const QString book = Quantity::fromDouble(m_book).toString();
        RzLabel3->setText("库存：" + book);
        // A count the user did not touch was only the old book figure offered:
        // it follows the new one, so confirming it books no difference. A
        // count typed stays as typed.
        if (!RzEdit1->isModified()) RzEdit1->setText(book);
        return;
    } catch (const RecordEdit::Refused& refused) {
        // A refusal or a database error leaves the dialog open with the count as typed.
        Prompt::message(refused.message());
        return;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return;
    }
    // The list shows the counted row before the dialog closes.
    if (kc_frm) kc_frm->showRow(m_warehouse, m_goods);
    accept();
}
