/*
 * Adds one reminder, optionally tied to a member found by card number. The kind combo switches a
 * page stack between a date, seven weekday boxes and a day of the month, and each kind writes
 * qtriqi in its own form. The save gathers the fields into a Reminders::Reminder and lets
 * Reminders::check refuse it. Otherwise it adds the reminder and closes the dialog with accept.
 */
#include "members/other_hytixing.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/reminders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

Tother_hytixing_frm* other_hytixing_frm = nullptr;
static Windows::Register<Tother_hytixing_frm> reg("other_hytixing_frm", other_hytixing_frm);

namespace {
// The indexes match both the kind combo and the stored fs: 0 is once, 1 is weekly, 2 is monthly.
const char* const KindNames[] = {"一次性提醒", "每周提醒", "每月提醒"};
// The day at index i is written as the digit i + 1 in a weekly reminder.
const char* const DayNames[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周七"};
} // namespace

Tother_hytixing_frm::Tother_hytixing_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("other_hytixing_frm");
    setWindowTitle("其它事件提醒");

    auto* find = new QWidget;
    auto* findRow = new QHBoxLayout(find);
    findRow->setContentsMargins(0, 0, 0, 0);
    RzEdit1 = new QLineEdit(find);
    RzBitBtn3 = NamedButton(find, "RzBitBtn3", "查询");
    findRow->addWidget(RzEdit1);
    findRow->addWidget(RzBitBtn3);
    AddRow(TabSheet1, "find", "请输入会员卡号：", find);
    RzEdit1->setObjectName("RzEdit1");
    hymc = AddEdit(TabSheet1, "hymc", "会员名称：");
    hycard = AddEdit(TabSheet1, "hycard", "会员卡号：");
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    content = new QLineEdit(title);
    titleRow->addWidget(content);
    titleRow->addWidget(new QLabel("*", title));
    AddRow(TabSheet1, "title", "提醒标题：", title);
    content->setObjectName("content");
    content->setMaxLength(200);
    RzComboBox1 =
        AddCombo(TabSheet1, "RzComboBox1", "提醒方式：", {KindNames[0], KindNames[1], KindNames[2]});

    // One of three pages, without tabs, by the kind.
    RzGroupBox1 = new QGroupBox(KindNames[0]);
    RzGroupBox1->setObjectName("RzGroupBox1");
    RzPageControl2 = new QStackedWidget(RzGroupBox1);
    RzPageControl2->setObjectName("RzPageControl2");
    auto* once = new QWidget;
    auto* onceRow = new QHBoxLayout(once);
    RzDateTimeEdit1 = NamedDatePicker(once, "RzDateTimeEdit1");
    onceRow->addWidget(new QLabel("提醒日期：", once));
    onceRow->addWidget(RzDateTimeEdit1);
    onceRow->addStretch();
    auto* weekly = new QWidget;
    auto* weeklyBox = new QVBoxLayout(weekly);
    RzCheckGroup1 = new QGroupBox("请选择要提醒的日期", weekly);
    RzCheckGroup1->setObjectName("RzCheckGroup1");
    auto* days = new QHBoxLayout(RzCheckGroup1);
    for (int i = 0; i < 7; ++i) {
        CheckBoxes[i] = new QCheckBox(DayNames[i], RzCheckGroup1);
        CheckBoxes[i]->setObjectName(QString("CheckBox%1").arg(i + 1));
        days->addWidget(CheckBoxes[i]);
    }
    weeklyBox->addWidget(RzCheckGroup1);
    auto* monthly = new QWidget;
    auto* monthlyRow = new QHBoxLayout(monthly);
    RzComboBox2 = new QComboBox(monthly);
    RzComboBox2->setObjectName("RzComboBox2");
    RzComboBox2->setEditable(true);
    // The day can be typed as well as picked, and NoInsert keeps typed text out of the list, so
    // the saved text is whatever the edit holds and is not limited to 1 to 31.
    RzComboBox2->setInsertPolicy(QComboBox::NoInsert);
    for (int d = 1; d <= 31; ++d)
        RzComboBox2->addItem(QString::number(d));
    monthlyRow->addWidget(new QLabel("每月的：", monthly));
    monthlyRow->addWidget(RzComboBox2);
    monthlyRow->addWidget(new QLabel("提醒", monthly));
    monthlyRow->addStretch();
    RzPageControl2->addWidget(once);
    RzPageControl2->addWidget(weekly);
    RzPageControl2->addWidget(monthly);
    auto* groupLayout = new QVBoxLayout(RzGroupBox1);
    groupLayout->addWidget(RzPageControl2);
    static_cast<QFormLayout*>(TabSheet1->layout())->addRow(RzGroupBox1);
    RzMemo1 = new QPlainTextEdit;
    AddRow(TabSheet1, "RzMemo1", "提醒内容：", RzMemo1);

    connect(RzComboBox1, &QComboBox::currentIndexChanged, this, &Tother_hytixing_frm::RzComboBox1Change);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tother_hytixing_frm::RzBitBtn3Click);
    RzComboBox1->setCurrentIndex(0);
    // The direct call sets the page and the title even when index 0 was already current and
    // setCurrentIndex emits nothing.
    RzComboBox1Change(0);
}

void Tother_hytixing_frm::RzComboBox1Change(int index) {
    // Index -1, from an emptied combo, and anything past the three kinds are ignored.
    if (index < 0 || index > 2) return;
    RzPageControl2->setCurrentIndex(index);
    RzGroupBox1->setTitle(KindNames[index]);
}

void Tother_hytixing_frm::RzBitBtn3Click() {
    const QString card = RzEdit1->text().trimmed();
    // A blank card number does nothing, and a card that is not found leaves the member fields as
    // they were.
    if (card.isEmpty()) return;
    QSqlQuery q = dm->OpenSQL("select mingcheng, zbianhao from khinfo where zbianhao = ?", {card});
    if (!q.next()) {
        Prompt::message("没有查找到会员卡编号，请确认会员卡是否正确");
        return;
    }
    // A found member fills the name and the card number together from the same khinfo row.
    hymc->setText(q.value(0).toString());
    hycard->setText(q.value(1).toString());
}

void Tother_hytixing_frm::RzBitBtn1Click() {
    Reminders::Reminder r;
    r.hymc = hymc->text();
    r.hycard = hycard->text();
    r.content = content->text();
    r.context = RzMemo1->toPlainText();
    // The date is always read, whatever the kind; only the once kind copies it into qtriqi.
    r.riqi = RzDateTimeEdit1->date();
    r.fs = RzComboBox1->currentIndex();
    if (r.fs == 0) r.qtriqi = Clock::dateText(r.riqi);
    if (r.fs == 1)
        for (int i = 0; i < 7; ++i)
            if (CheckBoxes[i]->isChecked()) r.qtriqi += QString::number(i + 1);
    if (r.fs == 2) r.qtriqi = RzComboBox2->currentText();
    const QString refusal = Reminders::check(r);
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        (r.content.trimmed().isEmpty() ? static_cast<QWidget*>(content) : RzComboBox2)->setFocus();
        return;
    }
    try {
        Reminders::add(r);
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return;
    }
    accept();
}
