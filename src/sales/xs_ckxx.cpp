/*
 * Shows one saved bill read-only: the head fields from one row and the lines in the grid. The
 * public constructor fills a Setup for sales tables and sales captions. The protected one takes
 * any Setup, so the customer-return heir reuses the same window over other tables. Windows::Serve
 * sends SaleView requests to setDocument, and FormShow then reads the head by DocSerial through
 * SavedSales::headSql, fills the edits, points the grid at the lines and picks the columns.
 * Printing and export both go through BillPrintout.
 */
#include "sales/xs_ckxx.h"

#include "core/data/dm.h"
#include "core/data/quantity.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "sales/printouts.h"
#include "sales/saleslines.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Txs_ckxx_frm* xs_ckxx_frm = nullptr;
static Windows::Register<Txs_ckxx_frm> reg("xs_ckxx_frm", xs_ckxx_frm);
// Every Windows::open of SaleView, as the sales list's 查看 does, reaches TB_xx_frm::setDocument on
// this window.
static Windows::Serve view(Windows::SaleView, xs_ckxx_frm, &TB_xx_frm::setDocument);

// The sales setup is built with designated initializers and passed to the protected constructor.
Txs_ckxx_frm::Txs_ckxx_frm(QWidget* parent)
    : Txs_ckxx_frm(parent, {.tables = &SavedSales::Sales,
                            .form = "xs_ckxx_frm",
                            .caption = "销售单查看",
                            .heading = "销售单详细信息",
                            .isSales = true}) {}

Txs_ckxx_frm::Txs_ckxx_frm(QWidget* parent, const Setup& setup) : TB_xx_frm(parent), m_setup(setup) {
    setObjectName(setup.form);
    setWindowTitle(setup.caption);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, setup.heading, "Image1"));
    CaptionOf(ghshang)->setText("会员：");
    // The same edit means discount on a sale and the amount owed on a return.
    CaptionOf(qkjine)->setText(setup.isSales ? "此单优惠：" : "此单欠款：");
    // Sales show no discount edit; FormShow fills zk only for non-sales bills.
    if (setup.isSales) {
        CaptionOf(yfjine)->setText("应收金额：");
        CaptionOf(sfjine)->setText("实收金额：");
        CaptionOf(qita)->setText("找零金额：");
        CaptionOf(gscc)->setText("现金结账：");
        zk->hide();
        CaptionOf(zk)->hide();
    }

    auto* extra = new QHBoxLayout;
    // Builds a read-only edit with its buddy label in the extra row; both stay hidden when the
    // setup is not sales.
    auto edit = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        auto* label = new QLabel(caption, this);
        label->setBuddy(e);
        extra->addWidget(label);
        extra->addWidget(e);
        e->setVisible(setup.isSales);
        label->setVisible(setup.isSales);
        return e;
    };
    zdyouhui = edit("zdyouhui", "储值结账：");
    jifen = edit("jifen", "单据积分：");
    RzLabel13 = new QLabel(this);
    RzLabel13->setObjectName("RzLabel13");
    extra->addWidget(RzLabel13);
    extra->addStretch(1);
    // The extra row goes in as the third item of the window layout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(2, extra);

    RzStatusPane1 = new QLabel("隐藏列", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    // The status text is wired to the grid's double-click column hiding.
    GridLayout::hideColumnOnDoubleClick(RzStatusPane1, DBGridEh1);
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName("PopupMenu2");
    N2 = NamedAction(exportMenu, "N2", "excel格式");
    N3 = NamedAction(exportMenu, "N3", "word 格式");
    N4 = NamedAction(exportMenu, "N4", "jpg  格式");
    RzMenuButton1 = new QToolButton(this);
    RzMenuButton1->setObjectName("RzMenuButton1");
    RzMenuButton1->setText("导出");
    RzMenuButton1->setMenu(exportMenu);
    RzMenuButton1->setPopupMode(QToolButton::InstantPopup);
    // Export is offered only on sales.
    RzMenuButton1->setVisible(setup.isSales);
    ButtonLayout->insertWidget(0, RzStatusPane1);
    AddPrintButtons("打印设置");
    // Placed just before the print button that AddPrintButtons added.
    ButtonLayout->insertWidget(ButtonLayout->indexOf(RzBitBtn2), RzMenuButton1);
    // excel maps to Xlsx, word to Odt and jpg to Jpg.
    connect(N2, &QAction::triggered, this, [this] { Export(Report::Format::Xlsx); });
    connect(N3, &QAction::triggered, this, [this] { Export(Report::Format::Odt); });
    connect(N4, &QAction::triggered, this, [this] { Export(Report::Format::Jpg); });
    DBGridEh1->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("shuliang", DataGrid::FooterKind::Sum);
    DBGridEh1->setFooter("xjjine", DataGrid::FooterKind::Sum);
}

void Txs_ckxx_frm::SetColumns() {
    // The sales line fields a saved bill shows; a customer return has no kind.
    QSet<QString> left{"xjjf", "zdyms"};
    if (!m_setup.isSales) left << "sfpf";
    QStringList fields;
    for (const SalesLineField& f : SalesLineFields()) {
        if (left.contains(f.field)) continue;
        fields << f.field;
        DBGridEh1->setCaption(f.field, f.field == "spdanwei" && !m_setup.isSales ? "商品单位" : f.caption);
    }
    DBGridEh1->setColumns(fields);
}

void Txs_ckxx_frm::FormShow() {
    TB_xx_frm::FormShow();

    // The head row is read by DocSerial from the tables of this setup.
    QSqlQuery h = dm->OpenSQL(SavedSales::headSql(*m_setup.tables), {DocSerial});
    // A serial that matches no document shows empty fields.
    if (h.next()) {
        // Each money field goes through Currency::fromDb and is shown with two decimals.
        auto money = [&](const char* f) { return Currency::fromDb(h.value(f)).toString(2); };
        ck->setText(h.value("czckmc").toString());
        ghshang->setText(h.value("czkhmc").toString());
        // A sale shows its document number (djh); a return shows its serial.
        bianhao->setText(h.value(m_setup.isSales ? "djh" : "liushuihao").toString());
        zbianhao->setText(h.value("zddanjuhao").toString());
        // Only the first ten characters are parsed, so any time part of the stored date is
        // dropped.
        DateTimePicker2->setDate(QDate::fromString(h.value("riqi").toString().left(10), "yyyy-MM-dd"));
        ywy->setText(h.value("czywymc").toString());
        bz->setText(h.value("beizhu").toString());
        yfjine->setText(money("yfjine"));
        sfjine->setText(money("sfjine"));
        qita->setText(money("qita"));
        qkjine->setText(money("qkjine"));
        // The checkbox is ticked only when chae holds exactly "优惠".
        RzCheckBox1->setChecked(h.value("chae").toString() == "优惠");
        if (m_setup.isSales) {
            gscc->setText(money("djzhuangtai"));
            zdyouhui->setText(money("zdyouhui"));
            jifen->setText(Quantity::fromDb(h.value("jifen")).toString());
            RzLabel13->setText(h.value("sfpf").toString() == "退货" ? "（退货模式）" : QString());
        } else {
            // A return shows its discount. Its payment is looked up in gscc by the head's code and
            // shown as kind followed by card number. When nothing matches, the edit stays as it
            // is.
            zk->setText(floatText(h.value("zhekou").toDouble()));
            QSqlQuery a = dm->OpenSQL("select leixing, kahao from gscc where bianhao = ?", {h.value("gscc")});
            if (a.next()) gscc->setText(a.value(0).toString() + a.value(1).toString());
        }
    }
    // The head query is finished before the grid opens its own query.
    h.finish();
    // The lines are queried with the same serial even when no head row was found.
    DBGridEh1->setQuery(SavedSales::linesSql(*m_setup.tables), {DocSerial});
    // The columns are set after setQuery, so they apply to the fields the query gives.
    SetColumns();
}

Report Txs_ckxx_frm::BillPrintout() {
    // A sale uses its own printout; a return uses the 提货退货单 template over this setup's tables with
    // sfjine as the paid field.
    return m_setup.isSales
               ? SavedSales::salePrintout(DocSerial)
               : SavedSales::billPrintout("report/提货退货单", *m_setup.tables, DocSerial, "sfjine");
}

// 导出: the bill's report written to a file the user names.
void Txs_ckxx_frm::Export(Report::Format format) {
    // PrintBill from the base class gives the report, which then asks where to write it in the
    // chosen format.
    PrintBill().exportAsked(format);
}
