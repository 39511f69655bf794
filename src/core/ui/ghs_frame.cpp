/*
 * Builds the lookup frame: a grid filling the frame above a right-aligned pair of 确定 and 取消, plus
 * a grid pop-up whose one action saves the column layout. RestoreLayout and N1Click both use the
 * frame's objectName as the layout section.
 */
#include "core/ui/ghs_frame.h"

#include "core/ui/datagrid.h"
#include "core/ui/workwindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

LookupFrame::LookupFrame(const QString& formName, bool okFirst, QWidget* parent) : QFrame(parent) {
    // Two frames given the same formName share one saved layout.
    setObjectName(formName);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch comes first, so both buttons sit at the right; okFirst only swaps their order.
    buttons->addStretch(1);
    RzButton1 = NamedButton(this, "RzButton1", "确定");
    RzButton2 = NamedButton(this, "RzButton2", "取消");
    buttons->addWidget(okFirst ? RzButton1 : RzButton2);
    buttons->addWidget(okFirst ? RzButton2 : RzButton1);
    layout->addLayout(buttons);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
}

void LookupFrame::RestoreLayout() {
    GridLayout::restore(DBGridEh1, objectName());
}

void LookupFrame::N1Click() {
    GridLayout::save(DBGridEh1, objectName());
}

// Named "Frame1", with 确定 left of 取消.
TFrame1::TFrame1(QWidget* parent) : LookupFrame("Frame1", true, parent) {}
