/*
 * Lists the balance transfers between member cards from changehymoney, each row carrying the names
 * of the giving member, the receiving member and the handler, looked up from their codes. The
 * window reuses TB_ck_frm's top panel and slots a card number edit in just before RzBitBtn3. It
 * runs the dated query once at construction, from a month before today. 查询 and 全部 both go through
 * runQuery, which joins the card filter and an optional date range into one where clause with
 * bound parameters.
 */
#include "members/change_cardmoney.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tchange_cardmoney_frm* change_cardmoney_frm = nullptr;
static Windows::Register<Tchange_cardmoney_frm> reg("change_cardmoney_frm", change_cardmoney_frm);

namespace {
// The transfers with the names of both members and of the handler.
const QString ListSql = "select c.*, " + CodeNames::name("khinfo", "mingcheng", "c.fkhmc") + " as czfhymc, " +
                        CodeNames::name("khinfo", "mingcheng", "c.tkhmc") + " as czthymc, " +
                        CodeNames::name("yewuyuan", "mingcheng", "c.ywybh") +
                        " as czywy from changehymoney c";

// Field and title pairs; the first three aliased fields only exist because ListSql names them
// czfhymc, czthymc and czywy.
const QList<QPair<QString, QString>> Columns = {
    {"czfhymc", "转出会员名称"}, {"fcardno", "转出会员卡号"}, {"jine", "金额"},
    {"czthymc", "转入会员名称"}, {"tcardno", "转入会员卡号"}, {"riqi", "日期"},
    {"czywy", "经办人"}};
} // namespace

Tchange_cardmoney_frm::Tchange_cardmoney_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("change_cardmoney_frm");
    setWindowTitle("会员转账查询");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, "-----会员转账查询-----", "Image1"));
    RzEdit1 = new QLineEdit(TopPanel);
    RzEdit1->setObjectName("RzEdit1");
    int at = TopLayout->indexOf(RzBitBtn3);
    TopLayout->insertWidget(at++, new QLabel("会员卡号：", TopPanel));
    TopLayout->insertWidget(at, RzEdit1);
    // Only 保存布局 of the list's pop-up menu: transfers are neither viewed nor deleted here.
    N1->setVisible(false);
    N2->setVisible(false);

    // The first query reads from a month before today; the grid's titles, footers and decimals are
    // set after it has filled the grid.
    DateTimePicker1->setDate(Clock::today().addMonths(-1));
    RzButton1Click();
    DBGridEh1->setTitledColumns(Columns);
    DBGridEh1->setFooter("czfhymc", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("jine", DataGrid::FooterKind::Sum);
    DBGridEh1->setDecimals("jine", 2);
}

// A card number finds the transfers it gave as well as those it received.
void Tchange_cardmoney_frm::runQuery(const QString& dateRange, const QVariantList& dates) {
    const QString card = RzEdit1->text().trimmed();
    QStringList where;
    QVariantList params;
    // The card is bound twice, once per placeholder, so params must follow the order in which the
    // question marks appear in the joined clause.
    if (!card.isEmpty()) {
        where << "(c.tcardno = ? or c.fcardno = ?)";
        params << card << card;
    }
    // 全部 passes an empty range, which leaves only the card filter; with no card typed either, the
    // query has no where clause.
    if (!dateRange.isEmpty()) {
        where << dateRange;
        params << dates;
    }
    QString error;
    const QString sql = ListSql + (where.isEmpty() ? QString() : " where " + where.join(" and "));
    // Ordering by date, then id, keeps one day's transfers in the order they were entered.
    if (!DBGridEh1->setQuery(sql + " order by c.riqi, c.id", params, &error)) Prompt::error(error);
}

void Tchange_cardmoney_frm::RzButton1Click() {
    // The two dates bind to the two placeholders of the range, as the clause's first and second
    // values.
    runQuery("(c.riqi between ? and ?)", {FromDate(), ToDate()});
}

void Tchange_cardmoney_frm::RzBitBtn1Click() {
    runQuery({}, {});
}
