/*
 * Card settings window that puts up to six settings pages under one tab bar, each created in a
 * stacked layout inside the panel the first time its tab is shown. Tab changes and clicks on the
 * current tab both go to showPage, which maps the tab index to a page variable through page. page
 * builds the widget once, registers it with Windows under its object name, and queues a closure in
 * m_free. The destructor runs each closure to unregister, delete and null its page. The logistics
 * tab is hidden and has no page, so showPage returns for it without changing what is shown.
 */
#include "members/hycard.h"

#include "core/ui/windows.h"
#include "members/djjf.h"
#include "members/jf.h"
#include "members/numcount.h"
#include "members/sp_zk.h"
#include "members/spzk.h"
#include "members/ywy_tc.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

Thycard_frm* hycard_frm = nullptr;
static Windows::Register<Thycard_frm> reg("hycard_frm", hycard_frm);

namespace {
// The values must follow the order of the labels added in the constructor, since tab indexes are
// compared with them; TabLogistics is index 3.
enum Tab {
    TabLevels,
    TabLevelDiscounts,
    TabDiscountOptions,
    TabLogistics,
    TabPoints,
    TabCountCards,
    TabCommission
};
}

Thycard_frm::Thycard_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("hycard_frm");
    setWindowTitle("会员卡设置");
    resize(960, 640);
    auto* banner = Banner(this, "系统设置");
    auto* note = new QLabel("此处的设置是软件全局正常使用的基础.\n每填写一项新的设置后，请点击确定。", this);
    RzTabControl1 = new QTabBar(this);
    RzTabControl1->setObjectName("RzTabControl1");
    for (const char* text :
         {"会员等级", "会员折扣", "折扣设置", "物流积分", "积分设置", "计次卡设置", "员工提成"})
        RzTabControl1->addTab(text);
    // The logistics tab stays in the bar so the indexes after it still match the enum, but it is
    // hidden, and showPage has no case for it.
    RzTabControl1->setTabVisible(TabLogistics, false);
    RzPanel_main = new QWidget(this);
    RzPanel_main->setObjectName("RzPanel_main");
    m_pages = new QStackedLayout(RzPanel_main);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(note);
    layout->addWidget(RzTabControl1);
    layout->addWidget(RzPanel_main, 1);

    // The levels page is built before the signals are connected, so the panel is not empty when
    // the window opens.
    showPage(TabLevels);
    connect(RzTabControl1, &QTabBar::currentChanged, this, &Thycard_frm::RzTabControl1Change);
    // A click on the chosen tab brings back a page that hid itself.
    connect(RzTabControl1, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab == RzTabControl1->currentIndex()) showPage(tab);
    });
}

Thycard_frm::~Thycard_frm() {
    // Each closure deletes one page and sets its variable back to null, so a later window builds
    // fresh pages instead of reusing deleted ones.
    for (const auto& free : m_free)
        free();
}

void Thycard_frm::RzTabControl1Change() {
    showPage(RzTabControl1->currentIndex());
}

// Creates the page into its window variable, as a borderless child of the panel.
template <class W> W* Thycard_frm::page(W*& var) {
    // An existing page is returned without being added again, so repeated tab switches reuse one
    // widget per variable.
    if (var) return var;
    var = new W(RzPanel_main);
    var->setWindowFlags(Qt::Widget);
    m_pages->addWidget(var);
    const QString name = var->objectName();
    Windows::enter(name, var);
    // var is captured by reference, so the variable passed in must outlive this window, because
    // the closure writes to it when the window is destroyed.
    m_free << [&var, name] {
        Windows::leave(name, var);
        delete var;
        var = nullptr;
    };
    return var;
}

void Thycard_frm::showPage(int tab) {
    QWidget* w = nullptr;
    switch (tab) {
    case TabLevels:
        w = page(djjf_frm);
        break;
    case TabLevelDiscounts:
        w = page(spzk_frm);
        break;
    case TabDiscountOptions:
        w = page(sp_zk_frm);
        break;
    case TabPoints:
        w = page(jf_frm);
        break;
    case TabCountCards:
        w = page(numcount_frm);
        break;
    case TabCommission:
        w = page(ywy_tc_frm);
        break;
    default:
        return;
    }
    // Pages already created stay in the stack; only the current one is visible.
    m_pages->setCurrentWidget(w);
    w->show();
    // The level discounts read the levels and types again on every selection.
    if (tab == TabLevelDiscounts) spzk_frm->FormShow();
}
