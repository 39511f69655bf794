/*
 * The staff picker: the staff list with 添加, 删除 and 修改 hidden and a caption label placed first in
 * the toolbar. It serves Picker::Staff and takes the staff list's rights.
 */
#include "masterdata/ywy_jiben1.h"

#include "core/ui/datagrid.h"
#include "core/ui/windowkinds.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>

Tywy_jiben_frm1* ywy_jiben_frm1 = nullptr;
static Windows::Register<Tywy_jiben_frm1> reg("ywy_jiben_frm1", ywy_jiben_frm1);

Tywy_jiben_frm1::Tywy_jiben_frm1(QWidget* parent) : Tywy_jiben_frm(parent) {
    setObjectName("ywy_jiben_frm1");
    for (QWidget* w : {RzToolButton1, RzToolButton2, RzToolButton3})
        SetToolVisible(w, false);
    auto* label = new QLabel("-----员工信息-----", RzToolbar1);
    label->setObjectName("RzLabel1");
    // value(0) gives a null action on an empty toolbar, and the label is then appended.
    RzToolbar1->insertWidget(RzToolbar1->actions().value(0), label);
}

int Tywy_jiben_frm1::choose(QWidget* parent, const Picker::Request<Picker::Take>& request) {
    return OpenToChoose(ywy_jiben_frm1, parent, {Picker::taking(request.take), request.size});
}

// The windows of core open it by its kind.
static Windows::Serves served(Picker::Staff, &Tywy_jiben_frm1::choose);
