/*
 * Binds the purchase line edit to the return window; only Enter behaves differently, moving the
 * focus on.
 */
#include "stock/gsthxg.h"

#include "core/ui/windows.h"
#include "stock/gsth_xs.h"

#include <QKeyEvent>

Tgsthxg_frm* gsthxg_frm = nullptr;
static Windows::Register<Tgsthxg_frm> reg("gsthxg_frm", gsthxg_frm);

Tgsthxg_frm::Tgsthxg_frm(QWidget* parent)
    : Tjinhuoxg_frm(parent, gsth_xs_frm, "gsthxg_frm", "公司退货单修改", false) {}

// Keys no control took reach the dialog: Enter there is Tab.
void Tgsthxg_frm::keyPressEvent(QKeyEvent* e) {
    FormKeyDown(e);
}

void Tgsthxg_frm::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter is consumed here and never reaches the base handler.
        focusNextChild();
        e->accept();
        return;
    }
    // Every other key goes to the purchase line edit's own handling.
    Tjinhuoxg_frm::keyPressEvent(e);
}
