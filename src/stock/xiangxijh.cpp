/*
 * Builds the read-only view of a saved supplier document and fills it when the view is shown. The
 * Setup given to the protected constructor supplies the document kind, form name, caption, money
 * labels and unit column title. The public constructor fixes these for purchases, and an heir
 * passes its own. FormShow reads the head named by DocSerial with its warehouse, supplier and
 * staff names, fills the fields, loads the lines grid and applies its columns again.
 */
#include "stock/xiangxijh.h"

#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "stock/jinhuo_xs.h"
#include "stock/printouts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Txiangxijh_frm* xiangxijh_frm = nullptr;
static Windows::Register<Txiangxijh_frm> reg("xiangxijh_frm", xiangxijh_frm);
// Ties Windows::PurchaseView to this window, with TB_xx_frm::setDocument as the way a document is
// handed in.
static Windows::Serve view(Windows::PurchaseView, xiangxijh_frm, &TB_xx_frm::setDocument);

Txiangxijh_frm::Txiangxijh_frm(QWidget* parent)
    : Txiangxijh_frm(parent, {.kind = &SupplierDoc::PurchaseKind,
                              .form = "xiangxijh_frm",
                              .caption = "进货单查看",
                              .dueLabel = "应付金额：",
                              .paidLabel = "实付金额：",
                              .unitTitle = "商品单位"}) {}

Txiangxijh_frm::Txiangxijh_frm(QWidget* parent, const Setup& setup) : TB_xx_frm(parent), m_setup(setup) {
    setObjectName(setup.form);
    setWindowTitle(setup.caption);
    CaptionOf(yfjine)->setText(setup.dueLabel);
    CaptionOf(sfjine)->setText(setup.paidLabel);
    QLabel* banner = Banner(this, {}, "Image1");
    // The banner goes above everything the base class laid out. The cast relies on the base layout
    // being a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, banner);
    // The document names no fund account; its debt shows as "此单欠款".
    for (QWidget* w : {static_cast<QWidget*>(gscc), static_cast<QWidget*>(qkjine)}) {
        w->hide();
        CaptionOf(w)->hide();
    }
    RzStatusPane1 = new QLabel("隐藏列", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    GridLayout::hideColumnOnDoubleClick(RzStatusPane1, DBGridEh1);
    RzDBLabel1 = new QLabel(this);
    RzDBLabel1->setObjectName("RzDBLabel1");
    // Each insert at index 0 pushes the earlier ones right, so the row reads 隐藏列, 此单欠款：, the
    // amount, then the base buttons.
    ButtonLayout->insertWidget(0, RzDBLabel1);
    ButtonLayout->insertWidget(0, new QLabel("此单欠款：", this));
    ButtonLayout->insertWidget(0, RzStatusPane1);
    AddPrintButtons("打印设置");
    SetColumns();
}

void Txiangxijh_frm::SetColumns() {
    Tjinhuo_xs_frm::SetLineColumns(DBGridEh1, m_setup.unitTitle, m_setup.kind->price);
}

void Txiangxijh_frm::FormShow() {
    TB_xx_frm::FormShow();

    // The table name comes from the kind, so the same statement reads a purchase head or a return
    // head. The serial is bound as a parameter.
    QSqlQuery h = dm->OpenSQL(
        "select " + m_setup.kind->head + ".*, " +
            CodeNames::name("gy", "mingcheng", m_setup.kind->head + ".khbianhao") + " as czgy, " +
            CodeNames::name("ck", "mingcheng", m_setup.kind->head + ".ckbianhao") + " as czckmc, " +
            CodeNames::name("yewuyuan", "mingcheng", m_setup.kind->head + ".jbywybianhao") +
            QString(" as czywy from %1 where %1.liushuihao = ?").arg(m_setup.kind->head),
        {DocSerial});
    // A reference that matches no document shows empty fields.
    if (h.next()) {
        // Money fields pass through Currency and show two decimals; the discount uses floatText
        // instead.
        auto money = [&](const char* f) { return Currency::fromDb(h.value(f)).toString(2); };
        ck->setText(h.value("czckmc").toString());
        ghshang->setText(h.value("czgy").toString());
        bianhao->setText(h.value("djh").toString());
        zbianhao->setText(h.value("zddanjuhao").toString());
        // Only the first ten characters of riqi are parsed as yyyy-MM-dd, so any stored time part
        // is ignored.
        DateTimePicker2->setDate(QDate::fromString(h.value("riqi").toString().left(10), "yyyy-MM-dd"));
        ywy->setText(h.value("czywy").toString());
        bz->setText(h.value("beizhu").toString());
        yfjine->setText(money("yfjine"));
        zk->setText(floatText(h.value("zhekou").toDouble()));
        sfjine->setText(money("sfjine"));
        qita->setText(money("qita"));
        RzDBLabel1->setText(money("qkjine"));
        // The box is ticked only when chae is exactly 优惠.
        RzCheckBox1->setChecked(h.value("chae").toString() == "优惠");
    }
    DBGridEh1->setQuery(SupplierDoc::linesSql(*m_setup.kind), {DocSerial});
    // The columns are applied again after setQuery, so the loaded grid keeps this kind's unit
    // title and price column.
    SetColumns();
}

Report Txiangxijh_frm::BillPrintout() {
    return SupplierDoc::billPrintout(*m_setup.kind, DocSerial);
}
