/*
 * Binds the add-one-value dialog to table spys, column yanse, the default caption 颜色 and its
 * empty-name message.
 */
#include "masterdata/spyanse_caozuo.h"

#include "core/ui/windows.h"

Tspyanse_caozuo_frm* spyanse_caozuo_frm = nullptr;
static Windows::Register<Tspyanse_caozuo_frm> reg("spyanse_caozuo_frm", spyanse_caozuo_frm);

Tspyanse_caozuo_frm::Tspyanse_caozuo_frm(QWidget* parent)
    : TspValue_caozuo_frm("spys", "yanse", "颜色", "颜色不能为空", parent) {
    setObjectName("spyanse_caozuo_frm");
}
