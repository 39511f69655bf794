/*
 * Runs the purchase list over the return-to-supplier kind. The Setup names the return tables
 * through ReturnKind and gives the return's columns, with receivable and received amounts in place
 * of payable and paid and no discount column or sum. It also sets the footer sums and the view
 * that 查看 opens. In code, only deletion differs: it goes to SupplierReturn::remove.
 */
#include "stock/gsth_ck.h"

#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "stock/supplierreturn.h"

Tgsth_ck_frm* gsth_ck_frm = nullptr;
static Windows::Register<Tgsth_ck_frm> reg("gsth_ck_frm", gsth_ck_frm);

Tgsth_ck_frm::Tgsth_ck_frm(QWidget* parent)
    : Tjinhuo_ck_frm(parent, {.kind = &SupplierDoc::ReturnKind,
                              .form = "gsth_ck_frm",
                              .caption = "公司退货列表",
                              .columns = {{"liushuihao", "流水号"},
                                          {"riqi", "日期"},
                                          {"czkh", "供货商名称"},
                                          {"czck", "仓库名称"},
                                          {"czywy", "经办人"},
                                          {"zjine", "总金额"},
                                          {"zhekou", "折扣"},
                                          {"yfjine", "应收金额"},
                                          {"sfjine", "实收金额"},
                                          {"qkjine", "单据原始欠款"},
                                          {"zshuliang", "数量"},
                                          {"zddanjuhao", "自定义编号"},
                                          {"qita", "其它费用"},
                                          {"djh", "单据号"}},
                              .sums = {"zshuliang", "zjine", "yfjine", "sfjine", "qkjine", "qita"},
                              .view = Windows::SupplierReturnView}) {}

bool Tgsth_ck_frm::RemoveDocument(const QString& serial) {
    // Called by the base's 删除 after the user confirms; its result and any DbError pass through
    // DeleteDocument.
    return SupplierReturn::remove(serial);
}
