/*
 * Points bill dialog. The member is set from a card number, from the member picker, or by other
 * windows calling setMember. A gift chosen from the gift list fixes the points and switches the
 * bill to 减少. On 确定 the date is checked through DateEdit::Refused, then the points field, and all
 * fields are then gathered into a Points::Bill for Points::save. Points::save returns a refusal
 * text or throws, and only an empty refusal closes the dialog with accept.
 */
#include "members/jf_xs.h"

#include "core/data/captions.h"
#include "core/data/currency.h"
#include "core/data/dberror.h"
#include "core/data/recordedit.h"
#include "core/ui/dateedit.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/radiogroup.h"
#include "core/ui/typedfield.h"
#include "core/ui/windows.h"
#include "masterdata/ywy_jiben1.h"
#include "members/jifen_sp.h"
#include "members/kh_jiben.h"
#include "members/member.h"
#include "members/points.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tjf_xs_frm* jf_xs_frm = nullptr;
static Windows::Register<Tjf_xs_frm> reg("jf_xs_frm", jf_xs_frm);

Tjf_xs_frm::Tjf_xs_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("jf_xs_frm");
    setWindowTitle("积分单据");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "积分单据"));
    auto* form = new QFormLayout;

    RzLabel1 = new QLabel("按" + Captions::read("sjk", "zbianhao", "自编号") + "查找客户", this);
    RzLabel1->setObjectName("RzLabel1");
    RzEdit2 = NamedEdit(this, "RzEdit2");
    RzEdit2->setToolTip("输入客户编号按确定查找客户");
    form->addRow(RzLabel1, RzEdit2);
    form->addRow("会员姓名：", ChoiceRow(this, "kh", kh, "SpeedButton1", SpeedButton1));
    RzLabel2 = new QLabel("剩余积分：", this);
    RzLabel2->setObjectName("RzLabel2");
    cardkind = new QLabel(this);
    cardkind->setObjectName("cardkind");
    form->addRow(RzLabel2, cardkind);
    form->addRow("经办人：", ChoiceRow(this, "ywybh", ywybh, "SpeedButton2", SpeedButton2));
    RzRadioGroup1 = new RadioGroup({}, {"增加", "减少"}, this);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    RzRadioGroup1->setItemIndex(0);
    form->addRow(RzRadioGroup1);
    RzEdit1 = NamedEdit(this, "RzEdit1", MeasureRule);
    form->addRow("积分：", RzEdit1);
    RzEdit5 = NamedEdit(this, "RzEdit5");
    form->addRow("事由：", RzEdit5);
    form->addRow("赠品：", ChoiceRow(this, "jfsp", jfsp, "SpeedButton3", SpeedButton3));
    RzEdit6 = NamedEdit(this, "RzEdit6");
    form->addRow("备注：", RzEdit6);
    DateTimePicker1 = NamedDatePicker(this, "DateTimePicker1");
    form->addRow("日期：", DateTimePicker1);
    layout->addLayout(form, 1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));

    Picker::setLoginStaff(ywybh);

    connect(RzEdit2, &QLineEdit::returnPressed, this, &Tjf_xs_frm::RzEdit2KeyPress);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tjf_xs_frm::khClick);
    Picker::openOnClick(kh, [this] { khClick(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &Tjf_xs_frm::ywybhClick);
    Picker::openOnClick(ywybh, [this] { ywybhClick(); });
    // The gift edit is read-only; only its button opens the list.
    connect(SpeedButton3, &QToolButton::clicked, this, &Tjf_xs_frm::jfspClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tjf_xs_frm::RzEdit2KeyPress() {
    // The previous member, points and card are cleared first, so a card that isn't found leaves no
    // member chosen instead of the old one.
    Picker::clear(kh);
    RzLabel2->setText("剩余积分：");
    RzLabel2->setToolTip({});
    cardkind->clear();
    cardkind->setToolTip({});
    const QSqlRecord m = Members::findByCard(RzEdit2->text());
    if (!m.isEmpty()) {
        setMember(m);
        // The card edit is cleared only on a match; on a miss the text stays and is selected for
        // retyping.
        RzEdit2->clear();
    }
    RzEdit2->selectAll();
}

void Tjf_xs_frm::setMember(const QSqlRecord& member) {
    Picker::setChoice(kh, member.value("mingcheng").toString(), member.value("bianhao").toString());
    // The redeemable points shown come from the member's xuqiu field, read as a Quantity.
    const QString points = Quantity::fromDb(member.value("xuqiu")).toString();
    RzLabel2->setText("剩余积分：" + points);
    RzLabel2->setToolTip(points);
    cardkind->setText(member.value("shuihao").toString());
    cardkind->setToolTip(member.value("zbianhao").toString());
}

void Tjf_xs_frm::khClick() {
    // The picker hands back the whole member record, so the points and card show just as they do
    // after a card lookup.
    Tkh_jiben_frm::choose(this, {[this](const QSqlRecord& member) { setMember(member); }});
}

void Tjf_xs_frm::ywybhClick() {
    Tywy_jiben_frm1::choose(this, {Picker::into(ywybh)});
}

void Tjf_xs_frm::jfspClick() {
    // Tjifen_sp_frm::choose checks the gift's current stock before calling back, so TakeGift only
    // receives gifts whose pick was not refused.
    Tjifen_sp_frm::choose(
        this, [this](int id, const QString& name, Quantity points) { TakeGift(id, name, points); });
}

void Tjf_xs_frm::TakeGift(int id, const QString& name, Quantity points) {
    Picker::setChoice(jfsp, name, QString::number(id));
    RzEdit1->setText(points.toString());
    RzEdit1->setReadOnly(true); // the gift's points are what it costs
    // Redeeming a gift always subtracts points and fills in the reason; nothing here resets the
    // read-only points, so they stay locked to the gift for this dialog.
    RzRadioGroup1->setItemIndex(1);
    RzEdit5->setText("兑换商品");
}

void Tjf_xs_frm::RzBitBtn1Click() {
    // Empty points book 0; any other text must be a number of points.
    const QString wrong = TypedField::refusal({{RzEdit1, "积分", MeasureRule, 0}});
    if (!wrong.isEmpty()) return Prompt::message(wrong);
    Points::Bill b;
    b.member = Picker::code(kh);
    b.staff = Picker::code(ywybh);
    b.memberName = kh->text();
    b.staffName = ywybh->text();
    // Item 1 is 减少.
    b.subtract = RzRadioGroup1->itemIndex() == 1;
    // The points go to the bill as the text typed.
    b.pointsText = RzEdit1->text();
    b.reason = RzEdit5->text();
    b.note = RzEdit6->text();
    b.day = DateTimePicker1->date();
    // When no gift is chosen, the empty code converts to 0.
    b.gift = Picker::code(jfsp).toInt();
    QString refusal;
    try {
        refusal = Points::save(b);
    } catch (const RecordEdit::Refused& refused) {
        refusal = refused.message(); // nothing was written
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason()); // nothing was written
        return;
    }
    // A refusal keeps the dialog open with the entries as typed.
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        return;
    }
    Prompt::message("添加成功");
    accept();
}
