/*
 * Lists the distinct past selling prices of one goods from yewuc, each with its customer's name,
 * either for the current customer or for every customer. On show the goods code falls back to the
 * goods picker's current goods, and an empty customer code always means every customer.
 */
#include "sales/lssj.h"

#include "core/data/codenames.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/sp_jiben1.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

Tlssj_frm* lssj_frm = nullptr;
static Windows::Register<Tlssj_frm> reg("lssj_frm", lssj_frm);

Tlssj_frm::Tlssj_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("lssj_frm");
    setWindowTitle("历史售价");
    auto* layout = new QVBoxLayout(this);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "所有客户");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "当前客户");
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tlssj_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tlssj_frm::RzBitBtn2Click);
    resize(360, 300);
}

void Tlssj_frm::FormShow() {
    if (GoodsCode.isEmpty() && sp_jiben_frm1)
        GoodsCode = sp_jiben_frm1->currentGoods().value("bianhao").toString();
    // With no customer named, the first view already holds every customer's prices.
    ShowPrices(CustomerCode.isEmpty());
}

void Tlssj_frm::RzBitBtn1Click() {
    ShowPrices(true);
}

void Tlssj_frm::RzBitBtn2Click() {
    // Without a customer code there is no customer to filter on, so 当前客户 shows every customer as
    // well.
    ShowPrices(CustomerCode.isEmpty());
}

void Tlssj_frm::ShowPrices(bool allCustomers) {
    QString where = " where spbianhao = ?";
    QVariantList params{GoodsCode};
    // The parameters follow the placeholders' order: goods first, then customer.
    if (!allCustomers) {
        where += " and khbianhao = ?";
        params << CustomerCode;
    }
    // The member's name comes with each price; a subquery, so that a code kept twice never doubles a row.
    QString error;
    // Rows come sorted by customer code and then by price, so each customer's prices sit together
    // from lowest to highest.
    if (!DBGridEh1->setQuery("select p.danjia, p.khbianhao, p.spbianhao, " +
                                 CodeNames::name("khinfo", "mingcheng", "p.khbianhao") +
                                 " as khmc from (select distinct danjia, khbianhao, spbianhao from yewuc" +
                                 where + ") p order by p.khbianhao, p.danjia",
                             params, &error))
        Prompt::error(error);
    DBGridEh1->setColumns({"khmc", "danjia"});
    DBGridEh1->setCaption("khmc", "客户名称");
    DBGridEh1->setCaption("danjia", "历史售价");
}
