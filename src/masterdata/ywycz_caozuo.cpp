/*
 * The staff editor. The constructor builds the fields on two pages and fills the combos with
 * values already used in yewuyuan; when the list's EditMode is 1, it loads the list's current row.
 * 确定 recomputes the search code if the name changed, reads the fields into a StaffRecord, then
 * checks and saves it through Staff. Finally the list reloads onto the saved code.
 */
#include "masterdata/ywycz_caozuo.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/captionlabels.h"
#include "core/ui/fill.h"
#include "core/ui/numberkeys.h"
#include "core/ui/windows.h"
#include "masterdata/masterrecord.h"
#include "masterdata/ywy_jiben.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

Tywycz_caozuo_frm* ywycz_caozuo_frm = nullptr;
static Windows::Register<Tywycz_caozuo_frm> reg("ywycz_caozuo_frm", ywycz_caozuo_frm);

Tywycz_caozuo_frm::Tywycz_caozuo_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("ywycz_caozuo_frm");
    setWindowTitle("员工信息操作");
    mingcheng = AddEdit(TabSheet1, "mingcheng", "姓    名：");
    pinyin = AddEdit(TabSheet1, "pinyin", "拼    音：");
    pinyin->setReadOnly(true);
    AddCombo(TabSheet1, "xingbie", "性    别：", {"男", "女"});
    yiewufw = AddCombo(TabSheet1, "yiewufw", "部    门：", {}, true);
    QComboBox* xianzhu = AddCombo(TabSheet1, "xianzhu", "现居住地：", {}, true);
    // Only the row is hidden: record() still reads xianzhu, so its value is written back with the
    // record.
    static_cast<QFormLayout*>(TabSheet1->layout())->setRowVisible(xianzhu, false);
    AddCombo(TabSheet1, "sfzaigang", "是否在岗：", {"是", "否"});
    ruzhiriqi = AddDate(TabSheet1, "ruzhiriqi", "入职日期：");
    AddEdit(TabSheet1, "shouji", "手    机：");
    AddEdit(TabSheet1, "dianhua", "电    话：");
    // The further page keeps its values but cannot be reached.
    QWidget* other = AddPage("其它信息", false);
    AddCombo(other, "yiewupq", "业务片区：", {}, true);
    AddCombo(other, "yuanji", "原籍：", {}, true);
    AddEdit(other, "zbianhao", "自编号：");
    InstallNumberKeys(AddEdit(other, "jbgongzi", "基本工资："));
    AddEdit(other, "qq", "qq号：");
    AddEdit(other, "EMAIL", "EMAIL：");
    InstallNumberKeys(AddEdit(other, "ljjiangjin", "累计奖金："));
    Captions::applyToLabels(this, "ywy");
    for (const char* column : {"yiewufw", "yiewupq", "yuanji", "xianzhu"})
        Fill::distinctValues(findChild<QComboBox*>(column), "yewuyuan");
    // The combos start blank rather than on the first value filled in, so a new staff member takes
    // no department unless one is chosen.
    for (QComboBox* c : {yiewufw, findChild<QComboBox*>("yiewupq"), findChild<QComboBox*>("yuanji"), xianzhu})
        c->setCurrentText({});
    // Today is only the default; LoadRecord runs afterwards and replaces it on an edit.
    ruzhiriqi->setDate(Clock::today());
    connect(mingcheng, &QLineEdit::editingFinished, this, &Tywycz_caozuo_frm::mingchengExit);

    // Without the list window there is nothing to edit, so the editor adds.
    if (ywy_jiben_frm && ywy_jiben_frm->EditMode == 1) {
        m_id = ywy_jiben_frm->CurrentId();
        LoadRecord(MasterRecord::load("yewuyuan", m_id));
    }
}

void Tywycz_caozuo_frm::mingchengExit() {
    pinyin->setText(dm->PinyinInitials(mingcheng->text()));
}

StaffRecord Tywycz_caozuo_frm::record() const {
    StaffRecord r;
    r.mingcheng = Text("mingcheng");
    r.pinyin = Text("pinyin");
    r.xingbie = Text("xingbie");
    r.yiewufw = Text("yiewufw");
    r.yiewupq = Text("yiewupq");
    r.xianzhu = Text("xianzhu");
    r.yuanji = Text("yuanji");
    r.sfzaigang = Text("sfzaigang");
    r.zbianhao = Text("zbianhao");
    r.ruzhiriqi = OptionalDate(ruzhiriqi);
    r.jbgongzi = Currency::parse(Text("jbgongzi"));
    // The edit is named "qq", while the record field and the column are QQ.
    r.QQ = Text("qq");
    r.EMAIL = Text("EMAIL");
    r.shouji = Text("shouji");
    r.dianhua = Text("dianhua");
    r.ljjiangjin = Currency::parse(Text("ljjiangjin"));
    return r;
}

RecordEdit::Values Tywycz_caozuo_frm::FieldValues() const {
    return Staff::values(record());
}

void Tywycz_caozuo_frm::RzBitBtn1Click() {
    // A stored search code stays unless the name is changed.
    if (Read.changes("mingcheng", mingcheng->text().trimmed())) mingchengExit();
    const StaffRecord r = record();
    // SaveAndClose gets the check's message and the save to run. m_id 0 adds a staff member with a
    // new code; after the save the list is made to show that code.
    SaveAndClose(Staff::check(r, Read), [&] {
        const QString code = Staff::save(r, m_id, Read);
        if (ywy_jiben_frm) ywy_jiben_frm->Reload(code);
    });
}
