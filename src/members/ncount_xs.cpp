/*
 * Takes uses off a member's count card. The constructor lays out the card's read-only figures and
 * the use entry, with the count defaulting to 1 and the handler to the login's staff member.
 * Preset and FormShow fill the card from a member record and put the member code on `hymc` as its
 * picker choice. The save button reads that choice and the typed fields into a CardMoney::Use and
 * passes it to save, which checks the count first.
 */
#include "members/ncount_xs.h"

#include "core/data/codenames.h"
#include "core/data/dm.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"
#include "members/member.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

Tncount_xs_frm* ncount_xs_frm = nullptr;
static Windows::Register<Tncount_xs_frm> reg("ncount_xs_frm", ncount_xs_frm);

Tncount_xs_frm::Tncount_xs_frm(QWidget* parent) : CardMoneyWindow(parent, "ncount_xs_frm", "计次卡会员消费") {
    QGroupBox* info = addGroup("会员信息", "RzGroupBox1");
    card = shownField(info, "card", "会员卡号：");
    hymc = shownField(info, "hymc", "会员名称：");
    leftcount = shownField(info, "leftcount", "可用次数：");
    totalcount = shownField(info, "totalcount", "累计消费：");
    hylx = shownField(info, "hylx", "计次类型：");
    QGroupBox* use = addGroup("会员消费", "RzGroupBox2");
    xfcount = numberField(use, "xfcount", "消费次数：", MeasureRule);
    xfcount->setText("1");
    addNote(use);
    addDate(use);
    addStaff(use);
    djh = typedField(use, "djh", "自定义单据号：");
    addButtons();

    // The login's own staff member handles the use unless another is chosen.
    if (!dm->LoginStaffCode.isEmpty()) {
        const QString staff = CodeNames::of("yewuyuan", dm->LoginStaffCode);
        // A login code is only preset when it still names a staff member; otherwise no handler is
        // chosen.
        if (!staff.isEmpty()) Picker::setChoice(ywy, staff, dm->LoginStaffCode);
    }
}

void Tncount_xs_frm::Preset(const QSqlRecord& m) {
    // An empty record leaves MemberCode as it was, and `hymc` then gets an empty code as its
    // choice.
    if (!m.isEmpty()) MemberCode = m.value("bianhao").toString();
    showCountCard(m, card, hymc, leftcount, totalcount, hylx);
    Picker::setChoice(hymc, hymc->text(), m.value("bianhao").toString());
}

void Tncount_xs_frm::FormShow() {
    if (!MemberCode.isEmpty()) Preset(member());
}

void Tncount_xs_frm::RzBitBtn1Click() {
    CardMoney::Use u{{Picker::code(hymc), hymc->text()},
                     xfcount->text(),
                     djh->text(),
                     beizhu->text(),
                     staff(),
                     DateTimePicker1->date()};
    // save checks xfcount by MeasureRule before the lambda runs CardMoney::use on the gathered
    // fields.
    save([&u] { return CardMoney::use(u); }, "消费失败",
         {{xfcount, "消费次数", MeasureRule, 0, "请填写正常的消费次数"}});
    // A refusal found in the save: the card as it stands now.
    if (isVisible() && !MemberCode.isEmpty()) Preset(member());
}
