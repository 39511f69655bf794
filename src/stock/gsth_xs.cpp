/*
 * Builds the return-to-supplier window by configuring the purchase window with the return kind and
 * captions, then overrides the hooks the purchase window calls. Saving goes to
 * SupplierReturn::save, and both barcodes and the goods picker only offer goods with a stock row
 * in the chosen warehouse. Choosing goods in the picker opens the return line dialog, after
 * service goods are refused. Line edits and the check prompt open the return's own dialogs. The
 * two option buttons are rewired so that 打印选项 comes first.
 */
#include "stock/gsth_xs.h"

#include "core/rules/stockchange.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/sp_jiben1.h"
#include "stock/gsth_ts.h"
#include "stock/gsth_xz.h"
#include "stock/gsthxg.h"
#include "stock/supplierreturn.h"

#include <QLineEdit>
#include <QPushButton>

Tgsth_xs_frm* gsth_xs_frm = nullptr;
static Windows::Register<Tgsth_xs_frm> reg("gsth_xs_frm", gsth_xs_frm);

namespace {
const QString FormName = "gsth_xs_frm";

// What the goods picker does for an open return.
Tsp_jiben_frm1::CallerRule returnGoodsRule(Tgsth_xs_frm* doc) {
    Tsp_jiben_frm1::CallerRule rule;
    // The picker writes its lines into this window's line model and uses this window's popup menu.
    rule.lines = [doc] { return qMakePair(doc->ADOQc, doc->PopupMenu1); };
    rule.linesSection = "gsth_xs_frm_sp";
    rule.linesColumns = [](DataGrid* grid) {
        Tjinhuo_xs_frm::SetLineColumns(grid, "单位", "danjia", false);
        grid->setColumns(
            {"spmingcheng", "spguige", "spxinghao", "spyanse", "danjia", "zhekou", "shuliang", "xjjine"});
    };
    // Goods with a stock row in the warehouse, whatever its quantity.
    rule.listSql = [doc] {
        return QPair<QString, QVariantList>{
            "select * from sp where bianhao in (select spbianhao from kc where ckbianhao = ?) order by id",
            {Picker::code(doc->ck)}};
    };
    rule.choose = [doc](Tsp_jiben_frm1* picker, const QSqlRecord& goods) {
        // Service goods are refused with a message before the line dialog opens.
        if (StockChange::isService(goods)) return Prompt::message("服务类型的商品不能退货");
        Windows::showModal<Tgsth_xz_frm>(gsth_xz_frm, picker, [&](Tgsth_xz_frm* w) {
            w->setGoods(goods);
            // The line dialog starts with the quantity typed in the picker.
            w->RzEdit2->setText(picker->Quantity());
        });
    };
    return rule;
}
} // namespace

Tgsth_xs_frm::Tgsth_xs_frm(QWidget* parent)
    : Tjinhuo_xs_frm(parent, {.kind = &SupplierDoc::ReturnKind,
                              .form = FormName,
                              .caption = "公司退货单",
                              .dueLabel = "应收金额：",
                              .paidLabel = "实收金额：",
                              .printKey = "gsth_xs_pas",
                              .printTitle = "公司退货打印选项",
                              .promptSection = "gsth_ts_pas",
                              .pickerSection = "gsth_xs_frm_sp",
                              .supplierLookup = false,
                              .saysAdded = false}) {
    bz->setMaxLength(50);
    // The other way round from the purchase: printing first, then the prompt's options.
    for (QPushButton* b : {RzBitBtn5, RzBitBtn6})
        disconnect(b, nullptr, this, nullptr);
    RzBitBtn5->setText("打印选项");
    RzBitBtn6->setText("单据提交选项");
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzLabel18Click(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzLabel20Click(); });
}

void Tgsth_xs_frm::RzLabel18Click() {
    RzLabel16Click();
}

QString Tgsth_xs_frm::SaveBill(const SupplierDoc::Bill& bill, QString* number) {
    return SupplierReturn::save(bill, number);
}

// Whatever has a stock row may go back, bundles and services included.
QString Tgsth_xs_frm::GoodsRefusal(const QSqlRecord&) const {
    return {};
}

// Only goods with a stock row in the warehouse go back.
GoodsLookup::Scope Tgsth_xs_frm::BarcodeScope() const {
    return {Picker::code(ck)};
}

Tsp_jiben_frm1::CallerRule Tgsth_xs_frm::GoodsRule() {
    return returnGoodsRule(this);
}

QString Tgsth_xs_frm::NoSuchGoods() const {
    // For a warehouse named A, this reads "仓库A里暂无此商品".
    return "仓库" + ck->text() + "里暂无此商品";
}

void Tgsth_xs_frm::OpenLineEdit(int field) {
    // The field number is cast to the purchase line edit's Field enum, and the dialog shows only
    // that field.
    Windows::showModal<Tgsthxg_frm>(gsthxg_frm, this,
                                    [field](Tgsthxg_frm* w) { w->ShowOnly(Tjinhuoxg_frm::Field(field)); });
}

int Tgsth_xs_frm::OpenPrompt(const std::function<void(Tjinhuo_ts_frm*)>& preset) {
    // The caller's preset runs on the return prompt before it shows, and the modal result goes
    // back to the caller.
    return Windows::showModal<Tgsth_ts_frm>(gsth_ts_frm, this, [&](Tgsth_ts_frm* w) { preset(w); });
}
