/*
 * Points journal window built on the shared TB_ck_frm list, adding a full-text search edit and
 * actions that show or hide the grid's filter row. runQuery builds the SQL over table jfmx, with
 * member and staff names joined through CodeNames. A fixed member condition from MemberCode goes
 * before the caller's condition. 查询 limits the journal to the date range, while 全部 drops the date
 * condition and every filter. The quick search then filters the loaded rows through the grid's
 * filter model without another query.
 */
#include "members/jf_ck.h"

#include "core/data/codenames.h"
#include "core/ui/datagrid.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "members/kh_jiben.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

Tjf_ck_frm* jf_ck_frm = nullptr;
static Windows::Register<Tjf_ck_frm> reg("jf_ck_frm", jf_ck_frm);

Tjf_ck_frm::Tjf_ck_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("jf_ck_frm");
    setWindowTitle("积分查看");
    static_cast<QBoxLayout*>(layout())->insertWidget(0, Banner(this));
    N1->setVisible(false);
    N2->setVisible(false);
    N4 = NamedAction(PopupMenu1, "N4", "显示过滤");
    N5 = NamedAction(PopupMenu1, "N5", "取消过滤");
    RzEdit1 = NamedEdit(TopPanel, "RzEdit1");
    const int at = TopLayout->indexOf(RzBitBtn3);
    TopLayout->insertWidget(at, new QLabel("全文检索：", TopPanel));
    TopLayout->insertWidget(at + 1, RzEdit1);
    // The start date is set one month before the end date's current value.
    DateTimePicker1->setDate(DateTimePicker2->date().addMonths(-1));
    // Opened from the member list: its current member only.
    if (kh_jiben_frm && kh_jiben_frm->HasCurrentRow())
        MemberCode = kh_jiben_frm->DBGridEh1->currentValue("bianhao").toString();

    // MemberCode must be set before this first query, because runQuery reads it.
    RzButton1Click();
    DBGridEh1->setFooter("khmc", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("jf", DataGrid::FooterKind::Sum);

    connect(RzEdit1, &QLineEdit::returnPressed, this, &Tjf_ck_frm::RzEdit1KeyPress);
    connect(N4, &QAction::triggered, this, [this] { DBGridEh1->showFilterRow(); });
    connect(N5, &QAction::triggered, this, [this] { DBGridEh1->hideFilterRow(); });
}

void Tjf_ck_frm::runQuery(const QString& where, const QVariantList& params) {
    QStringList conditions;
    QVariantList values;
    // The member condition comes first, so its value must come first in values; the caller's
    // params follow in the order of their placeholders.
    if (!MemberCode.isEmpty()) {
        conditions << "j.khbianhao = ?";
        values << MemberCode;
    }
    if (!where.isEmpty()) conditions << where;
    // params are appended even when where is empty, so callers pass both empty together.
    values << params;
    ShowDocuments("select j.*, " + CodeNames::name("khinfo", "mingcheng", "j.khbianhao") + " as khmc, " +
                      CodeNames::name("yewuyuan", "mingcheng", "j.ywybianhao") + " as ywymc from jfmx j" +
                      (conditions.isEmpty() ? QString() : " where " + conditions.join(" and ")) +
                      " order by j.rq desc, j.id desc",
                  values,
                  {{"khmc", "会员姓名"},
                   {"jf", "积分"},
                   {"shiyou", "事由"},
                   {"bz", "备注"},
                   {"rq", "日期"},
                   {"ywymc", "经办人"},
                   {"jfsp", "赠品名称"},
                   {"cardno", "会员卡号"},
                   {"cardkind", "卡类型"}});
}

void Tjf_ck_frm::RzButton1Click() {
    // After the date query, the typed search text is applied again, so the quick filter survives
    // the reload.
    runQuery("j.rq between ? and ?", {FromDate(), ToDate()});
    RzEdit1KeyPress();
}

void Tjf_ck_frm::RzBitBtn1Click() {
    RzEdit1->clear();
    DBGridEh1->hideFilterRow();
    // With empty where and params, the member condition still applies when MemberCode is set.
    runQuery({}, {});
    // The quick filter is cleared to match the cleared search edit.
    ApplyQuickFilter(DBGridEh1->filterModel(), {});
}

void Tjf_ck_frm::RzEdit1KeyPress() {
    ApplyQuickFilter(DBGridEh1->filterModel(), RzEdit1->text());
}
