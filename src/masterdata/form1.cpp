/*
 * Asks for a bundle's retail price. ask puts a new dialog into the Form1 slot, fills in the goods
 * code and the proposed parts total, and runs it modally. 确定 parses the edit, writes the price
 * through BundlePrice, and accepts only when SaveRecord reports success. The dialog can also be
 * opened by name, with GoodsCode and PartsTotal set as properties.
 */
#include "masterdata/form1.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/bundleprice.h"
#include "masterdata/sp_jiben.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

TForm1* Form1 = nullptr;
static Windows::Register<TForm1> reg("Form1", Form1);

TForm1::TForm1(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("Form1");
    setWindowTitle("修改零售价格");
    RzPageControl1->tabBar()->hide();
    auto* form = new QFormLayout(TabSheet1);
    RzEdit1 = new QLineEdit(TabSheet1);
    RzEdit1->setObjectName("RzEdit1");
    InstallNumberKeys(RzEdit1, MeasureRule);
    form->addRow("修改零售价：", RzEdit1);
}

double TForm1::partsTotal() const {
    return Currency::parse(RzEdit1->text()).toDouble();
}

void TForm1::setPartsTotal(double total) {
    // The proposal is shown with two decimals.
    RzEdit1->setText(Currency::fromDouble(total).toString(2));
}

void TForm1::RzBitBtn1Click() {
    QString goods = GoodsCode;
    // Without a goods code from the opener or the goods list, the button does nothing and the
    // dialog stays open.
    if (goods.isEmpty() && sp_jiben_frm) goods = sp_jiben_frm->currentCode();
    if (goods.isEmpty()) return;
    // Price is set before the write, so it already holds the parsed value even if the write fails.
    Price = Currency::parse(RzEdit1->text());
    // When SaveRecord reports false the dialog stays open for another try.
    if (SaveRecord([&] { BundlePrice::write(goods, Price); })) accept();
}

bool TForm1::ask(QWidget* parent, const QString& goods, Currency partsTotal, Currency* price) {
    Windows::Slot<TForm1> slot(Form1, new TForm1(parent));
    Form1->GoodsCode = goods;
    Form1->setPartsTotal(partsTotal.toDouble());
    // On cancel, *price is left as it was.
    if (Prompt::exec(Form1) != QDialog::Accepted) return false;
    if (price) *price = Form1->Price;
    return true;
}
