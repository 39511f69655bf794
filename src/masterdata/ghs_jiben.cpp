/*
 * Shows the supplier table in the shared list window. It adds export and SMS buttons, SMS and
 * settlement menu items, and a query that brings in each supplier's staff name. Add and edit set
 * EditMode and then open the supplier editor modally. Delete passes Suppliers::deletion to the
 * base class. The settlement item checks its own right and then opens the settlement window for
 * the current supplier. choose opens this list as a supplier picker for the caller's receiver.
 */
#include "masterdata/ghs_jiben.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/smswindow.h"
#include "core/ui/windowkinds.h"
#include "masterdata/ghs_caozuo.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

Tghs_jiben_frm* ghs_jiben_frm = nullptr;
static Windows::Register<Tghs_jiben_frm> reg("ghs_jiben_frm", ghs_jiben_frm);

Tghs_jiben_frm::Tghs_jiben_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("ghs_jiben_frm");
    setWindowTitle("供货商信息");
    RzPageControl1->hide(); // no tree
    RzToolButton4 = AddToolButton("RzToolButton4", "导出");
    RzToolButton5 = AddToolButton("RzToolButton5", "单独发短信");
    RzToolButton6 = AddToolButton("RzToolButton6", "群发短信");
    N5 = NamedAction(PopupMenu1, "N5", "往来打款");
    N6 = NamedAction(PopupMenu1, "N6", "单独发短信");
    N7 = NamedAction(PopupMenu1, "N7", "群发短信");
    connect(RzToolButton4, &QToolButton::clicked, this, &Tghs_jiben_frm::RzToolButton4Click);
    connect(RzToolButton5, &QToolButton::clicked, this, &Tghs_jiben_frm::SendOneClick);
    connect(RzToolButton6, &QToolButton::clicked, this, &Tghs_jiben_frm::SendAllClick);
    ChangingCommand(N5, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, &Tghs_jiben_frm::SendOneClick);
    connect(N7, &QAction::triggered, this, &Tghs_jiben_frm::SendAllClick);

    // The handling staff member's name comes with the row; joined rather than
    // looked up row by row, so that a search over many suppliers stays quick.
    DBGridEh1->setQuery("select gy.*, y.mingcheng as ywyxm from gy left join "
                        "(select bianhao, min(mingcheng) as mingcheng from yewuyuan group by bianhao) y "
                        "on y.bianhao = gy.jbywyxm order by gy.id");
    DBGridEh1->setColumns({"bianhao", "zbianhao", "mingcheng", "pinyin", "xingbie", "nianling", "dianhua",
                           "shouji", "qiankuanje", "yucunje", "jiesuanje", "dizhi", "qq", "Email", "ywyxm",
                           "jbywyxm", "sfmr", "jdrq"});
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "ghshang");
    // The staff code column is hidden by default, while its joined name (ywyxm) is shown.
    DBGridEh1->setHiddenByDefault("jbywyxm");
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    // Each balance shows two decimals and a column total in the footer.
    for (const char* money : {"yucunje", "qiankuanje", "jiesuanje"}) {
        DBGridEh1->setDecimals(money, 2);
        DBGridEh1->setFooter(money, DataGrid::FooterKind::Sum);
    }
    HiddenOnActivate = {"bianhao"};
}

void Tghs_jiben_frm::openEditor(int mode) {
    EditMode = mode;
    Windows::showModal(ghs_caozuo_frm, this);
}

void Tghs_jiben_frm::RzToolButton1Click() {
    openEditor(0);
}

void Tghs_jiben_frm::RzToolButton3Click() {
    if (HasCurrentRow()) openEditor(1);
}

void Tghs_jiben_frm::RzToolButton2Click() {
    DeleteCurrent(Suppliers::deletion());
}

void Tghs_jiben_frm::RzToolButton4Click() {
    GridExport::ask(DBGridEh1);
}

void Tghs_jiben_frm::N4Click() {
    Windows::open("ghszd_caozuo_frm", this);
}

// The settlement pays: it asks its own right as well.
void Tghs_jiben_frm::N5Click() {
    // With no current row this returns silently; a missing right stops here with the message
    // passed to CheckRight.
    if (!HasCurrentRow() || !dm->CheckRight("ghswldk_frm", "没有权限")) return;
    // The settlement opens on the supplier code, not on the row id.
    const QString code = DBGridEh1->currentValue("bianhao").toString();
    Windows::open(Windows::SupplierSettlement, this, code);
}

void Tghs_jiben_frm::SendOneClick() {
    SmsWindow::sendToCurrent(this, DBGridEh1);
}

void Tghs_jiben_frm::SendAllClick() {
    SmsWindow::sendToAll(this, DBGridEh1);
}

int Tghs_jiben_frm::choose(QWidget* parent, const Picker::Request<Picker::Take>& request) {
    // Picker::taking wraps the caller's receiver into the form OpenToChoose takes, and the
    // requested size is passed on.
    return OpenToChoose(ghs_jiben_frm, parent, {Picker::taking(request.take), request.size});
}
