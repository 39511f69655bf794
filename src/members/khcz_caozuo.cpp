/*
 * Edits one member in a dialog: a blank form when the member list's EditMode is 0, or the member
 * at the list's current row, read afresh, when it is 1. The card kind combo drives the form
 * through shuihaoChange, which shows only the groups that kind carries and zeroes the figures it
 * does not. record gathers the controls into a MemberRecord, which FieldValues and the save in
 * RzBitBtn1Click both hand to Members. After a save the member list reloads on the saved code.
 * When editing, the card kind, card number, level and all six figures are locked.
 */
#include "members/khcz_caozuo.h"

#include "core/data/captions.h"
#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/quantity.h"
#include "core/ui/captionlabels.h"
#include "core/ui/datagrid.h"
#include "core/ui/fill.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "masterdata/ywy_jiben.h"
#include "members/kh_jiben.h"
#include "members/member.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tkhcz_caozuo_frm* khcz_caozuo_frm = nullptr;
static Windows::Register<Tkhcz_caozuo_frm> reg("khcz_caozuo_frm", khcz_caozuo_frm);

namespace {
// Adds a titled group as a full-width row of the page. The page's layout must be a QFormLayout, or
// the cast yields null.
QGroupBox* group(QWidget* page, const char* name, const QString& title) {
    auto* g = new QGroupBox(title, page);
    g->setObjectName(name);
    qobject_cast<QFormLayout*>(page->layout())->addRow(g);
    return g;
}

// A locked line edit stays readable and selectable; other controls, such as combos, are disabled
// instead.
void setReadOnly(QWidget* w, bool readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(readOnly);
    else
        w->setEnabled(!readOnly);
}

double number(const QLineEdit* e) {
    return numberOr(e->text(), 0); // empty: 0
}
} // namespace

Tkhcz_caozuo_frm::Tkhcz_caozuo_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("khcz_caozuo_frm");
    setWindowTitle("会员信息操作");
    mingcheng = AddEdit(TabSheet1, "mingcheng", "会员姓名：");
    pinyin = AddEdit(TabSheet1, "pinyin", "拼音：");
    pinyin->setReadOnly(true);
    // The order is relied on by index: shuihaoChange treats 0 as stored value, 1 as count card and
    // 2 as no card.
    shuihao = AddCombo(TabSheet1, "shuihao", "卡类型：", {CardKind1, CardKind2, CardKind3});

    RzGroupBox1 = group(TabSheet1, "RzGroupBox1", "会员卡");
    kehuly = AddCombo(RzGroupBox1, "kehuly", "卡状态：", {"使用", "挂失", "停用"});
    zbianhao = AddEdit(RzGroupBox1, "zbianhao", "会员卡号：");
    RzPanel2 = new QWidget(TabSheet1);
    RzPanel2->setObjectName("RzPanel2");
    // The password and its confirmation sit in one panel, so shuihaoChange can hide both for a
    // member without a card.
    qobject_cast<QFormLayout*>(TabSheet1->layout())->addRow(RzPanel2);
    yinyangzh = AddEdit(RzPanel2, "yinyangzh", "密码：");
    zhulxr = AddEdit(RzPanel2, "zhulxr", "确认密码：");
    RzPanel2->layout()->setContentsMargins(0, 0, 0, 0);
    for (QLineEdit* e : {yinyangzh, zhulxr})
        e->setEchoMode(QLineEdit::Password);

    RzGroupBox2 = group(TabSheet1, "RzGroupBox2", "折扣卡");
    zhuangtai = AddCombo(RzGroupBox2, "zhuangtai", "会员等级：");
    xuqiu = AddEdit(RzGroupBox2, "xuqiu", "可用积分：");
    jifen = AddEdit(RzGroupBox2, "jifen", "累计积分：");
    yucunje = AddEdit(RzGroupBox2, "yucunje", "储值金额：");
    RzGroupBox3 = group(TabSheet1, "RzGroupBox3", "计次卡");
    numcountkind = AddCombo(RzGroupBox3, "numcountkind", "计次类型：");
    qiankuanje = AddEdit(RzGroupBox3, "qiankuanje", "剩余次数：");
    kaihuhang = AddEdit(RzGroupBox3, "kaihuhang", "累计次数：");
    jiesuanje = AddEdit(TabSheet1, "jiesuanje", "累计消费：");
    ywyxm = AddEdit(TabSheet1, "ywyxm", "会籍顾问：");
    ywyxm->setReadOnly(true);
    // ywyxm is read-only. The adviser is set only through the picker of SpeedButton1, or emptied
    // by SpeedButton2.
    auto* adviser = new QHBoxLayout;
    SpeedButton1 = NamedButton(TabSheet1, "SpeedButton1", "选择");
    SpeedButton2 = NamedButton(TabSheet1, "SpeedButton2", "清除");
    adviser->addWidget(SpeedButton1);
    adviser->addWidget(SpeedButton2);
    adviser->addStretch();
    qobject_cast<QFormLayout*>(TabSheet1->layout())->addRow(QString(), adviser);
    jdrq = AddOptionalDate(TabSheet1, "jdrq", "会员生日：");

    QWidget* contact = AddPage("联系信息");
    AddEdit(contact, "dianhua", "电话：");
    AddEdit(contact, "shouji", "手机：");
    AddEdit(contact, "youxiang", "邮箱：");
    AddEdit(contact, "qq", "QQ号：");
    AddEdit(contact, "qtlxfs", "其它联系：");
    AddEdit(contact, "dizhi", "地址：");
    AddEdit(contact, "zhuying", "单位：");
    QWidget* other = AddPage("其它信息");
    xingbie = AddCombo(other, "xingbie", "性别：", {"男", "女"});
    AddEdit(other, "nianling", "年龄：");
    zhengjianlx = AddCombo(other, "zhengjianlx", "证件类型：", {}, true);
    AddEdit(other, "zhengjianhao", "证件号：");
    kehulx = AddCombo(other, "kehulx", "会员卡别名：", {}, true);
    AddEdit(other, "fongxuleixing", "职业：");
    AddEdit(other, "qitams", "其它描述：");

    RzStatusPane1 = new QLabel("累计积分决定会员等级；可用积分是客户可兑换商品使用积分", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane2 = new QLabel("累计消费为客户购买商品的结算金额", this);
    RzStatusPane2->setObjectName("RzStatusPane2");
    static_cast<QVBoxLayout*>(layout())->addWidget(RzStatusPane1);
    static_cast<QVBoxLayout*>(layout())->addWidget(RzStatusPane2);

    for (QLineEdit* e : {yucunje, jiesuanje})
        InstallNumberKeys(e);
    // Points and counts take MeasureRule keys, the same rule RzBitBtn1Click checks them against.
    for (QLineEdit* e : {xuqiu, jifen, qiankuanje, kaihuhang})
        InstallNumberKeys(e, MeasureRule);
    Captions::applyToLabels(this, "sjk");
    Fill::distinctValues(zhengjianlx, "khinfo");
    Fill::distinctValues(kehulx, "khinfo");
    zhengjianlx->setCurrentIndex(-1);
    kehulx->setCurrentIndex(-1);
    // Each level shows its hydj name and keeps its jfxx as item data. zhuangtaiExit copies that
    // figure into 累计积分 when a level is picked.
    QSqlQuery levels = dm->OpenSQL("select hydj, jfxx from djjf order by id");
    while (levels.next())
        zhuangtai->addItem(levels.value(0).toString(), levels.value(1).toDouble());
    QSqlQuery packages = dm->OpenSQL("select distinct rulemc from numcountrule order by rulemc");
    while (packages.next())
        numcountkind->addItem(packages.value(0).toString());
    // The level and count-type combos start blank, so nothing is chosen unless the user picks it
    // or a record loads it.
    zhuangtai->setCurrentIndex(-1);
    numcountkind->setCurrentIndex(-1);
    shuihao->setCurrentIndex(2); // a new member has no card until told otherwise

    // EditMode is read here in the constructor, so the list must set it before opening the editor.
    const bool editing = kh_jiben_frm && kh_jiben_frm->EditMode == 1;
    if (editing) {
        // m_id is set only when editing. RzBitBtn1Click treats 0 as a new member.
        m_id = kh_jiben_frm->CurrentId();
        LoadRecord(Members::find(kh_jiben_frm->DBGridEh1->currentValue("bianhao").toString()));
    }
    // Must run before the lock below, because shuihaoChange sets read-only states of its own and
    // would undo the lock if it ran after.
    shuihaoChange();
    if (editing)
        for (QWidget* w : QList<QWidget*>{shuihao, zbianhao, zhuangtai, xuqiu, jifen, yucunje, jiesuanje,
                                          qiankuanje, kaihuhang})
            setReadOnly(w, true);

    // The handlers are connected only after any record is loaded, so filling the controls does not
    // fire them. That is why shuihaoChange is called by hand above and in ShowRecord.
    connect(mingcheng, &QLineEdit::editingFinished, this, &Tkhcz_caozuo_frm::mingchengExit);
    connect(shuihao, &QComboBox::currentIndexChanged, this, &Tkhcz_caozuo_frm::shuihaoChange);
    connect(zhuangtai, &QComboBox::activated, this, &Tkhcz_caozuo_frm::zhuangtaiExit);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tkhcz_caozuo_frm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tkhcz_caozuo_frm::SpeedButton2Click);
}

void Tkhcz_caozuo_frm::ShowRecord(const QSqlRecord& r) {
    LoadControls(r);
    // A value that is not in a combo's list gives index -1, which leaves the combo blank.
    for (QComboBox* c : {kehuly, zhuangtai, numcountkind})
        c->setCurrentIndex(c->findText(r.value(c->objectName()).toString()));
    // The kind comes from Members::kindOf rather than the raw column, so it matches the kind the
    // list's card commands go by.
    shuihao->setCurrentIndex(shuihao->findText(Members::kindOf(r)));
    for (QLineEdit* money : {yucunje, qiankuanje, jiesuanje})
        money->setText(Currency::fromDb(r.value(money->objectName())).toString(2));
    for (QLineEdit* points : {xuqiu, jifen, kaihuhang})
        points->setText(Quantity::fromDb(r.value(points->objectName())).toString());
    const QString adviserCode = r.value("jbywyxm").toString();
    // Keeps both the adviser's code, which record writes to jbywyxm, and the name looked up from
    // it.
    Picker::setChoice(ywyxm, CodeNames::of("yewuyuan", adviserCode), adviserCode);
    shuihaoChange();
}

RecordEdit::Values Tkhcz_caozuo_frm::FieldValues() const {
    return Members::values(record());
}

void Tkhcz_caozuo_frm::mingchengExit() {
    pinyin->setText(dm->PinyinInitials(mingcheng->text()));
}

// What the chosen kind of card carries.
void Tkhcz_caozuo_frm::shuihaoChange() {
    const int kind = shuihao->currentIndex(); // 0 stored value, 1 count card, 2 no card
    const bool valueCard = kind == 0;
    // For example, switching from stored value (0) to count card (1) clears the level and sets
    // 可用积分, 累计积分 and 储值金额 to 0. The count fields keep their text and become editable, the discount
    // group hides and the count-card group shows.
    if (!valueCard) {
        zhuangtai->setCurrentIndex(-1);
        for (QLineEdit* e : {xuqiu, jifen, yucunje})
            e->setText("0");
    }
    if (kind != 1)
        for (QLineEdit* e : {qiankuanje, kaihuhang})
            e->setText("0");
    for (QWidget* w : QList<QWidget*>{zhuangtai, xuqiu, jifen, yucunje})
        setReadOnly(w, !valueCard);
    for (QLineEdit* e : {qiankuanje, kaihuhang})
        e->setReadOnly(kind != 1);
    // Without a card, the card number and both passwords are emptied and the state is reset to its
    // first entry, 使用, so no card data is saved with a member who has no card.
    if (kind == 2) {
        zbianhao->clear();
        yinyangzh->clear();
        zhulxr->clear();
        kehuly->setCurrentIndex(0);
    }
    zbianhao->setReadOnly(kind == 2);
    kehuly->setEnabled(kind != 2);
    RzGroupBox1->setVisible(kind != 2);
    RzGroupBox2->setVisible(valueCard);
    RzGroupBox3->setVisible(kind == 1);
    RzPanel2->setVisible(kind != 2);
}

void Tkhcz_caozuo_frm::zhuangtaiExit() {
    // activated fires only on the user's choice, so loading a record never overwrites the stored
    // 累计积分 with a level's threshold.
    if (zhuangtai->currentIndex() >= 0) jifen->setText(floatText(zhuangtai->currentData().toDouble()));
}

void Tkhcz_caozuo_frm::SpeedButton1Click() {
    Tywy_jiben_frm::choose(this, {Picker::into(ywyxm)});
}

void Tkhcz_caozuo_frm::SpeedButton2Click() {
    Picker::clear(ywyxm);
}

// Reads the controls as they stand. Empty figure fields become 0 through number, and the money
// fields go through Currency::parse.
MemberRecord Tkhcz_caozuo_frm::record() const {
    MemberRecord r;
    r.numcountkind = numcountkind->currentText();
    r.mingcheng = mingcheng->text();
    r.pinyin = pinyin->text();
    r.zhengjianlx = zhengjianlx->currentText();
    r.zhengjianhao = Text("zhengjianhao");
    r.kaihuhang = number(kaihuhang);
    r.yinyangzh = yinyangzh->text();
    r.kehuly = kehuly->currentText();
    r.kehulx = kehulx->currentText();
    r.zhuangtai = zhuangtai->currentText();
    r.zhuying = Text("zhuying");
    r.fongxuleixing = Text("fongxuleixing");
    r.dianhua = Text("dianhua");
    r.shouji = Text("shouji");
    r.youxiang = Text("youxiang");
    r.qq = Text("qq");
    r.qtlxfs = Text("qtlxfs");
    r.dizhi = Text("dizhi");
    r.xingbie = xingbie->currentText();
    r.nianling = Text("nianling");
    r.jdrq = OptionalDate(jdrq);
    r.zhulxr = zhulxr->text();
    r.zbianhao = zbianhao->text();
    r.shuihao = shuihao->currentText();
    r.xuqiu = number(xuqiu);
    r.qitams = Text("qitams");
    r.jbywyxm = Picker::code(ywyxm);
    r.adviserName = ywyxm->text();
    r.jifen = number(jifen);
    r.yucunje = Currency::parse(yucunje->text());
    r.qiankuanje = Currency::parse(qiankuanje->text());
    r.jiesuanje = Currency::parse(jiesuanje->text());
    return r;
}

void Tkhcz_caozuo_frm::RzBitBtn1Click() {
    // A stored search code stays unless the name is changed.
    if (Read.changes("mingcheng", mingcheng->text().trimmed())) mingchengExit();
    // The figures are written for a new member only: an empty one counts as 0,
    // any other text must be a number the field takes.
    const QString wrong = m_id != 0 ? QString()
                                    : TypedField::refusal({{xuqiu, "可用积分", MeasureRule, 0},
                                                           {jifen, "累计积分", MeasureRule, 0},
                                                           {yucunje, "储值金额", PaidRule, 0},
                                                           {jiesuanje, "累计消费", PaidRule, 0},
                                                           {qiankuanje, "剩余次数", MeasureRule, 0},
                                                           {kaihuhang, "累计次数", MeasureRule, 0}});
    if (!wrong.isEmpty()) return Prompt::message(wrong);
    QString code, refusal;
    // Members::save reports a refusal through refusal and the saved member's code through code.
    // When SaveRecord returns false, the dialog stays open.
    if (!SaveRecord([&] { refusal = Members::save(record(), m_id, Read, &code); })) return;
    // A refusal keeps the dialog open with the user's input intact.
    if (!refusal.isEmpty()) return Prompt::message(refusal);
    // Reloading on the saved code makes that member current in the list before the dialog closes.
    if (kh_jiben_frm) kh_jiben_frm->Reload(code);
    accept();
}
