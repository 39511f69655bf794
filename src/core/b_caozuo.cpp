/*
 * A base for add/edit dialogs with one tab page for the heir's fields and 确定/取消 buttons. The
 * constructor filters the key events of the whole application so that Enter in any single-line
 * control of this window moves the focus on instead of pressing a default button; heirs override
 * RzBitBtn1Click and may override FormKeyDown.
 */
#include "core/b_caozuo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

Tb_caozuo_frm::Tb_caozuo_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("b_caozuo_frm");
    auto* layout = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    RzPageControl1->addTab(TabSheet1, "主要信息");
    layout->addWidget(RzPageControl1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "确定");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "取消");
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);

    // 确定 reaches the heir's override through the virtual call; the base version does nothing.
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    // The dialog sees every key before its controls do.
    qApp->installEventFilter(this);
}

void Tb_caozuo_frm::RzBitBtn2Click() {
    reject();
}

// Only Return and Enter are used; every other key returns false and goes on to its control.
bool Tb_caozuo_frm::FormKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    focusNextChild();
    return true;
}

bool Tb_caozuo_frm::eventFilter(QObject* watched, QEvent* e) {
    // The filter is installed on qApp, so it sees presses for every widget; the window check below
    // limits it to this dialog's own controls.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Multi-line text keeps its Enter.
        if (w->window() == this && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
            FormKeyDown(static_cast<QKeyEvent*>(e)->key()))
            return true;
    }
    // Keys not used here go through the base filter unchanged.
    return WorkWindow::eventFilter(watched, e);
}
