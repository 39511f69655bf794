#include "masterdata/ck_jiben.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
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
    DBGridEh1->setQuery("select * from ck where coalesce(mingcheng, '') <> ?", {GiftWarehouse});
    DBGridEh1->setColumns(
        {"bianhao", "zbianhao", "mingcheng", "pinyin", "lianxiren", "dianhua", "shouji", "dizhi", "sfmr"});
    for (const QString& f : DBGridEh1->fields())
        DBGridEh1->setCaptionFromIni(f, "ck");
    DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    HiddenOnActivate = {"bianhao"};
}

void Tck_jiben_frm::openEditor(int mode) {
    EditMode = mode;
    Windows::showModal(ckcz_caozuo_frm, this);
}

void Tck_jiben_frm::RzToolButton1Click() {
    openEditor(0);
}

void Tck_jiben_frm::RzToolButton3Click() {
    if (HasCurrentRow()) openEditor(1);
}

void Tck_jiben_frm::RzToolButton2Click() {
    DeleteCurrent(Warehouses::deletion());
}

void Tck_jiben_frm::N4Click() {
    Windows::open("ckzd_caozuo_frm", this);
}

namespace {
// A literal, not a QString: callers register from their own files' start-up
// code, which may run before this file's.
constexpr const char* PickerForm = "ck_jiben_frm";
// The warehouse picker's callers in the order it tries them.
const QStringList CallerOrder = {"kbsp_frm",  "cfsp_pt_frm", "jinhuo_xs_frm", "kbcaifen_frm", "kbzengjia_frm",
                                 "xs_xs_frm", "gsth_xs_frm", "diaoboz_frm",   "xs_xspos_frm"};
} // namespace

void Tck_jiben_frm::addCaller(const QString& form, const TakeWarehouse& take) {
    Picker::addCaller<TakeWarehouse>(PickerForm, form, take);
}

// A caller that may refuse the warehouse (the transfer window) keeps the picker
// open; the others take it as it is.
void Tck_jiben_frm::DBGridEh1DblClick() {
    if (!HasCurrentRow()) return;
    const QString name = DBGridEh1->currentValue("mingcheng").toString();
    const QString code = DBGridEh1->currentValue("bianhao").toString();
    const QString form = Picker::firstCaller(PickerForm, CallerOrder);
    if (form.isEmpty()) return;
    if (const TakeWarehouse refusing = Picker::caller<TakeWarehouse>(PickerForm, form)) {
        if (const QString refusal = refusing(name, code); !refusal.isEmpty()) return Prompt::message(refusal);
    } else if (const Picker::Take take = Picker::caller(PickerForm, form)) {
        take(name, code);
    }
    accept();
}
