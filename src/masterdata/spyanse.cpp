/*
 * The colour window: the shared value window over table spys and column yanse. Its `true` makes
 * the add button refuse a second colour while a goods is edited.
 */
#include "masterdata/spyanse.h"

#include "core/ui/datagrid.h"
#include "core/ui/windows.h"
#include "masterdata/spyanse_caozuo.h"

Tspyanse_frm* spyanse_frm = nullptr;
static Windows::Register<Tspyanse_frm> reg("spyanse_frm", spyanse_frm);

Tspyanse_frm::Tspyanse_frm(QWidget* parent)
    : TspValues_frm({"spys", "yanse", "颜色", "不能添加重复的颜色选项", "这种颜色已经使用过了",
                     "修改只能选填一种颜色", true},
                    parent) {
    setObjectName("spyanse_frm");
    setWindowTitle("商品颜色管理");
}

void Tspyanse_frm::RzToolButton1Click() {
    // Reloads so a colour added in the dialog shows in the grid.
    Windows::showModal(spyanse_caozuo_frm, this);
    DBGridEh1->refresh();
}
