/*
 * Edits one supplier on two pages; the second page cannot be reached but is still loaded and
 * saved. The constructor builds the fields, defaults the date to today, loads the current row when
 * the list's EditMode is 1, and widens the name edit. ShowRecord overrides the base load to show
 * the balances with two decimals, to lock them once documents carry them, and to show the staff
 * name with its code. The read-only staff edit opens the staff chooser through an event filter. 确定
 * builds a SupplierRecord, checks it, saves it through Suppliers, and reloads the list.
 */
#include "masterdata/ghs_caozuo.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/ui/captionlabels.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "masterdata/ghs_jiben.h"
#include "masterdata/masterrecord.h"
#include "masterdata/ywy_jiben.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>

Tghs_caozuo_frm* ghs_caozuo_frm = nullptr;
static Windows::Register<Tghs_caozuo_frm> reg("ghs_caozuo_frm", ghs_caozuo_frm);

Tghs_caozuo_frm::Tghs_caozuo_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("ghs_caozuo_frm");
    setWindowTitle("供货商信息操作");
    AddEdit(TabSheet1, "zbianhao", "自 编 号：");
    mingcheng = AddEdit(TabSheet1, "mingcheng", "姓    名：");
    pinyin = AddEdit(TabSheet1, "pinyin", "拼    音：");
    pinyin->setReadOnly(true);
    AddEdit(TabSheet1, "dianhua", "电    话：");
    AddEdit(TabSheet1, "shouji", "手    机：");
    AddEdit(TabSheet1, "dizhi", "地    址：");
    AddEdit(TabSheet1, "qq", "联 系 人：");
    yucunje = AddEdit(TabSheet1, "yucunje", "期初应付：");
    qiankuanje = AddEdit(TabSheet1, "qiankuanje", "期初应收：");
    AddCombo(TabSheet1, "sfmr", "是否默认：", {"否", "是"});
    // The further page keeps its values but cannot be reached.
    QWidget* other = AddPage("其它信息", false);
    AddCombo(other, "xingbie", "性别：", {"男", "女"});
    AddEdit(other, "nianling", "年龄：");
    AddEdit(other, "Email", "Email：");
    ywyxm = AddEdit(other, "ywyxm", "业务员姓名：");
    ywyxm->setReadOnly(true);
    // The staff edit is read-only, so this filter is the only way to set it: a press opens the
    // chooser.
    ywyxm->installEventFilter(this);
    jdrq = AddDate(other, "jdrq", "建档日期：");
    jiesuanje = AddEdit(other, "jiesuanje", "结算金额：");
    for (QLineEdit* money : {yucunje, qiankuanje, jiesuanje})
        InstallNumberKeys(money);
    Captions::applyToLabels(this, "ghshang");
    // Set before LoadRecord, so a loaded row's date replaces this default.
    jdrq->setDate(Clock::today());
    connect(mingcheng, &QLineEdit::editingFinished, this, &Tghs_caozuo_frm::mingchengExit);

    if (ghs_jiben_frm && ghs_jiben_frm->EditMode == 1) {
        m_id = ghs_jiben_frm->CurrentId();
        LoadRecord(MasterRecord::load("gy", m_id));
    }
    // Room for a long company name: 24 characters, or the whole name loaded.
    const QFontMetrics fm = mingcheng->fontMetrics();
    // The width is the larger of 24 copies of one wide character and the loaded name plus two
    // average character widths, capped at 900. Example: 24 characters measure 288 px and the name
    // 400 + 2×7 = 414 px, so the minimum width is 414. A name measuring 1000 px gets 900.
    const int room = qMax(fm.horizontalAdvance(QString(24, QChar(0x4E2D))),
                          fm.horizontalAdvance(mingcheng->text()) + fm.averageCharWidth() * 2);
    mingcheng->setMinimumWidth(qMin(room, 900));
}

void Tghs_caozuo_frm::ShowRecord(const QSqlRecord& r) {
    LoadControls(r);
    // Overwrites the base load of the three money fields so they always show two decimals.
    for (QLineEdit* money : {yucunje, qiankuanje, jiesuanje})
        money->setText(Currency::fromDb(r.value(money->objectName())).toString(2));
    // Once documents run the balances, they are not edited here.
    const bool locked = Suppliers::balancesLocked(r.value("bianhao").toString());
    // One lock applies to all three balances together.
    for (QLineEdit* money : {yucunje, qiankuanje, jiesuanje})
        money->setEnabled(!locked);
    const QString staff = r.value("jbywyxm").toString();
    // jbywyxm holds the staff code. The edit shows the name looked up for that code, and the code
    // goes with it as the choice.
    Picker::setChoice(ywyxm, CodeNames::of("yewuyuan", staff), staff);
}

void Tghs_caozuo_frm::mingchengExit() {
    pinyin->setText(dm->PinyinInitials(mingcheng->text()));
}

void Tghs_caozuo_frm::ywyxmClick() {
    Tywy_jiben_frm::choose(this, {Picker::into(ywyxm)});
}

bool Tghs_caozuo_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ywyxm && e->type() == QEvent::MouseButtonPress) {
        ywyxmClick();
        // Returning true consumes the press, so the base class never handles it.
        return true;
    }
    return Tb_caozuo_frm::eventFilter(watched, e);
}

SupplierRecord Tghs_caozuo_frm::record() const {
    SupplierRecord r;
    r.mingcheng = Text("mingcheng");
    r.pinyin = Text("pinyin");
    r.dianhua = Text("dianhua");
    r.shouji = Text("shouji");
    r.sfmr = Text("sfmr");
    r.zbianhao = Text("zbianhao");
    r.xingbie = Text("xingbie");
    r.nianling = Text("nianling");
    r.qq = Text("qq");
    r.Email = Text("Email");
    r.dizhi = Text("dizhi");
    // The code comes from the picker's stored choice and the name from the visible text.
    r.jbywyxm = Picker::code(ywyxm);
    r.staffName = ywyxm->text();
    r.jdrq = OptionalDate(jdrq);
    r.yucunje = Currency::parse(yucunje->text());
    r.qiankuanje = Currency::parse(qiankuanje->text());
    r.jiesuanje = Currency::parse(jiesuanje->text());
    return r;
}

RecordEdit::Values Tghs_caozuo_frm::FieldValues() const {
    return Suppliers::values(record());
}

void Tghs_caozuo_frm::RzBitBtn1Click() {
    // A stored search code stays unless the name is changed.
    if (Read.changes("mingcheng", mingcheng->text().trimmed())) mingchengExit();
    const SupplierRecord r = record();
    SaveAndClose(Suppliers::check(r, Read), [&] {
        // Reload gets the saved code so the list can show the row just written.
        const QString code = Suppliers::save(r, m_id, Read);
        if (ghs_jiben_frm) ghs_jiben_frm->Reload(code);
    });
}
