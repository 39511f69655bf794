/*
 * Edits one warehouse. When the list's EditMode is 1, the constructor loads the list's current row
 * and remembers its id. Otherwise m_id stays 0 and confirming adds a new warehouse. On 确定 the
 * fields are gathered into a WarehouseRecord and checked against the values read. Warehouses then
 * saves the record, and the list reloads at the code the save returns.
 */
#include "masterdata/ckcz_caozuo.h"

#include "core/data/dm.h"
#include "core/ui/captionlabels.h"
#include "core/ui/windows.h"
#include "masterdata/ck_jiben.h"
#include "masterdata/masterrecord.h"

#include <QComboBox>
#include <QLineEdit>

Tckcz_caozuo_frm* ckcz_caozuo_frm = nullptr;
static Windows::Register<Tckcz_caozuo_frm> reg("ckcz_caozuo_frm", ckcz_caozuo_frm);

Tckcz_caozuo_frm::Tckcz_caozuo_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("ckcz_caozuo_frm");
    setWindowTitle("仓库信息操作");
    AddEdit(TabSheet1, "zbianhao", "自 编 号：");
    mingcheng = AddEdit(TabSheet1, "mingcheng", "仓库名称：");
    mingcheng->setPlaceholderText("*");
    pinyin = AddEdit(TabSheet1, "pinyin", "拼    音：");
    pinyin->setReadOnly(true);
    AddEdit(TabSheet1, "lianxiren", "联 系 人：");
    AddEdit(TabSheet1, "dianhua", "电    话：");
    AddEdit(TabSheet1, "shouji", "手    机：");
    AddEdit(TabSheet1, "dizhi", "地    址：");
    sfmr = AddCombo(TabSheet1, "sfmr", "是否默认：", {"否", "是"});
    Captions::applyToLabels(this, "ck");
    connect(mingcheng, &QLineEdit::editingFinished, this, &Tckcz_caozuo_frm::mingchengExit);

    // Without an open list, or in add mode, m_id stays 0 and nothing is loaded.
    if (ck_jiben_frm && ck_jiben_frm->EditMode == 1) {
        m_id = ck_jiben_frm->CurrentId();
        LoadRecord(MasterRecord::load("ck", m_id));
    }
}

void Tckcz_caozuo_frm::mingchengExit() {
    pinyin->setText(dm->PinyinInitials(mingcheng->text()));
}

// Brace initialisation fills WarehouseRecord in member order, so this field order must follow that
// struct's declaration.
WarehouseRecord Tckcz_caozuo_frm::record() const {
    return {Text("zbianhao"), Text("mingcheng"), Text("pinyin"), Text("lianxiren"),
            Text("dianhua"),  Text("shouji"),    Text("dizhi"),  Text("sfmr")};
}

RecordEdit::Values Tckcz_caozuo_frm::FieldValues() const {
    return Warehouses::values(record());
}

void Tckcz_caozuo_frm::RzBitBtn1Click() {
    // A stored search code stays unless the name is changed.
    if (Read.changes("mingcheng", mingcheng->text().trimmed())) mingchengExit();
    const WarehouseRecord r = record();
    // The list reloads inside the save callback, so it refreshes only after Warehouses::save has
    // produced a code.
    SaveAndClose(Warehouses::check(r, Read), [&] {
        const QString code = Warehouses::save(r, m_id, Read);
        // Reload gets the saved code so the list can show the row just written.
        if (ck_jiben_frm) ck_jiben_frm->Reload(code);
    });
}
