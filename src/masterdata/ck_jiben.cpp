/*
 * Shows the warehouse table in the shared list window, minus the row whose name equals
 * GiftWarehouse, and serves both as the master-data window and as the warehouse chooser. Add and
 * edit set EditMode and then open the editor modally; the editor reads EditMode and the current
 * row in its constructor. Delete passes the warehouse deletion rules to the base class. Static
 * registrations make the list reachable by name through Windows and, for choosing, through
 * Picker::Warehouse.
 */
#include "masterdata/ck_jiben.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "masterdata/ckcz_caozuo.h"

#include <QLineEdit>
#include <QTabWidget>

Tck_jiben_frm* ck_jiben_frm = nullptr;
static Windows::Register<Tck_jiben_frm> reg("ck_jiben_frm", ck_jiben_frm);

Tck_jiben_frm::Tck_jiben_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("ck_jiben_frm");
    setWindowTitle("仓库信息");
    RzPageControl1->hide(); // no tree
    // coalesce turns a null name into an empty string, so rows without a name are compared and
    // listed instead of being dropped by a null comparison.
    DBGridEh1->setQuery("select * from ck where coalesce(mingcheng, '') <> ? order by id", {GiftWarehouse});
    DBGridEh1->setColumns(
        {"bianhao", "zbianhao", "mingcheng", "pinyin", "lianxiren", "dianhua", "shouji", "dizhi", "sfmr"});
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "ck");
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    HiddenOnActivate = {"bianhao"};
}

// EditMode must be set before showModal, because the editor's constructor reads it to decide
// whether to load the current row.
void Tck_jiben_frm::openEditor(int mode) {
    EditMode = mode;
    Windows::showModal(ckcz_caozuo_frm, this);
}

void Tck_jiben_frm::RzToolButton1Click() {
    openEditor(0);
}

void Tck_jiben_frm::RzToolButton3Click() {
    // With no current row, editing does nothing.
    if (HasCurrentRow()) openEditor(1);
}

void Tck_jiben_frm::RzToolButton2Click() {
    DeleteCurrent(Warehouses::deletion());
}

void Tck_jiben_frm::N4Click() {
    Windows::open("ckzd_caozuo_frm", this);
}

int Tck_jiben_frm::choose(QWidget* parent, const Picker::Request<Picker::TakeOrRefuse>& request) {
    return OpenToChoose(ck_jiben_frm, parent, request);
}

// The windows of core open it by its kind.
static Windows::Serves served(Picker::Warehouse, &Tck_jiben_frm::choose);
