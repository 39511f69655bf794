/*
 * Builds n bundles of one goods in one warehouse out of its parts: the input is read and checked,
 * any shortfall of parts is put to the user, and the build runs inside saveAndClose.
 */
#include "stock/kbzengjia.h"
#include "core/ui/picker.h"

#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/bundle.h"

#include <QLineEdit>

Tkbzengjia_frm* kbzengjia_frm = nullptr;
static Windows::Register<Tkbzengjia_frm> reg("kbzengjia_frm", kbzengjia_frm);

Tkbzengjia_frm::Tkbzengjia_frm(QWidget* parent) : Tkbcaifen_frm(parent) {
    setObjectName("kbzengjia_frm");
    setWindowTitle("捆绑增加");
}

void Tkbzengjia_frm::RzBitBtn1Click() {
    QString bundle, warehouse;
    double n = 0;
    if (!readInput("请填写打包仓库和商品", "您选择的不是捆绑商品，不能进行增加操作", &bundle, &warehouse, &n))
        return;
    const QString missing = Bundle::shortfall(bundle, warehouse, n);
    // An empty shortfall text builds without asking; otherwise the build goes ahead only when the
    // user confirms it.
    if (!missing.isEmpty() && !Prompt::confirm(missing + "是否继续添加", "提示框")) return;
    saveAndClose([&] { Bundle::build({bundle, spbh->text()}, {warehouse, ck->text()}, n, PartsShown); });
}
