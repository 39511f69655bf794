/*
 * Lists count-card uses from numcounxs with the member's and handler's names, either by date range
 * and optional member or all rows. Every query goes through runQuery, which also titles the
 * columns, and AllRows records which kind ran last so printouts state either the range or all
 * dates. Printing fills a report template with the grid's rows: a slip for 查看, the list for 打印 and
 * its designer. Deleting a use goes through CardMoney::removeUse and then refreshes the grid.
 */
#include "members/ncountxs_ck.h"

#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/ui/datagrid.h"
#include "core/ui/gridreport.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/cardmoney.h"
#include "members/kh_jiben.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tncountxs_ck_frm* ncountxs_ck_frm = nullptr;
static Windows::Register<Tncountxs_ck_frm> reg("ncountxs_ck_frm", ncountxs_ck_frm);

namespace {
// The uses with the member's and the handler's names.
const QString ListSql = "select n.*, " + CodeNames::name("khinfo", "mingcheng", "n.hymc") + " as czkhmc, " +
                        CodeNames::name("yewuyuan", "mingcheng", "n.ywy") + " as czywy from numcounxs n";

const QList<QPair<QString, QString>> Columns = {{"liushuihao", "流水号"}, {"zddanjuhao", "自定义单据号"},
                                                {"ncount", "消费次数"},   {"hycard", "会员卡号"},
                                                {"czkhmc", "会员姓名"},   {"riqi", "日期"},
                                                {"czywy", "经办人"},      {"beizhu", "备注"},
                                                {"hylx", "计次类型"}};

// What the templates may print of each use.
const QStringList ReportFields = {"id",         "hymc",       "hycard", "leftcount", "totalcount",
                                  "liushuihao", "zddanjuhao", "riqi",   "ncount",    "beizhu",
                                  "ywy",        "czywy",      "czkhmc"};

const char* const ListTemplate = "report\\计次销售列表.fr3";
const char* const SlipTemplate = "report\\计次销售单.fr3";
} // namespace

Tncountxs_ck_frm::Tncountxs_ck_frm(QWidget* parent) : TB_ck_frm(parent) {
    setObjectName("ncountxs_ck_frm");
    setWindowTitle("计次会员消费列表");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, {}, "Image1"));

    // The member list hands its choice back into `ghshang`.
    ghshang = AddChoiceFilter("客户：", "ghshang", "SpeedButton3", "SpeedButton1",
                              [this] { Tkh_jiben_frm::choose(this, {Picker::recordInto(ghshang)}); });
    RzBitBtn2 = NamedButton(TopPanel, "RzBitBtn2", "打印");
    RzBitBtn4 = NamedButton(TopPanel, "RzBitBtn4", "打印设计");
    const int at = TopLayout->indexOf(RzBitBtn1) + 1;
    TopLayout->insertWidget(at, RzBitBtn2);
    TopLayout->insertWidget(at + 1, RzBitBtn4);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tncountxs_ck_frm::RzBitBtn2Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &Tncountxs_ck_frm::RzBitBtn4Click);

    // The window opens with the query for the current date range. The footer then labels the
    // liushuihao column and sums ncount.
    RzButton1Click();
    DBGridEh1->setFooter("liushuihao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("ncount", DataGrid::FooterKind::Sum);
}

void Tncountxs_ck_frm::runQuery(const QString& where, const QVariantList& params) {
    QString error;
    // Rows come ordered by date and then by id within a day. A failed query is reported, but the
    // columns are titled either way.
    if (!DBGridEh1->setQuery(ListSql + where + " order by n.riqi, n.id", params, &error))
        Prompt::error(error);
    DBGridEh1->setTitledColumns(Columns);
}

void Tncountxs_ck_frm::RzButton1Click() {
    AllRows = false;
    const QString member = Picker::code(ghshang);
    // The member filter follows the text: when ghshang is not empty, the code held in its hint is
    // matched against n.hymc; otherwise only the dates apply.
    if (!ghshang->text().isEmpty())
        runQuery(" where (n.riqi between ? and ?) and n.hymc = ?", {FromDate(), ToDate(), member});
    else
        runQuery(" where n.riqi between ? and ?", {FromDate(), ToDate()});
}

void Tncountxs_ck_frm::RzBitBtn1Click() {
    AllRows = true;
    runQuery({}, {});
}

Report Tncountxs_ck_frm::printout(const QString& templateName) {
    Report report(templateName);
    report.setCompanyAndStaff();
    if (AllRows)
        report.setAllDates();
    else
        report.setDateRange(DateTimePicker1->date(), DateTimePicker2->date());
    // Only the ReportFields columns of the rows the grid now holds go into the dataset, so a
    // template prints the last query's result.
    report.setDataset("frxDBDataset1", GridReport::fieldRows(DBGridEh1, ReportFields));
    return report;
}

void Tncountxs_ck_frm::N1Click() {
    if (DBGridEh1->isEmpty()) return;
    // Each printout replaces LastPrintout, and the preview or designer is opened from it.
    LastPrintout = printout(SlipTemplate);
    LastPrintout.preview(this);
}

void Tncountxs_ck_frm::RzBitBtn2Click() {
    LastPrintout = printout(ListTemplate);
    LastPrintout.preview(this);
}

void Tncountxs_ck_frm::RzBitBtn4Click() {
    LastPrintout = printout(ListTemplate);
    LastPrintout.design(this);
}

void Tncountxs_ck_frm::N2Click() {
    // The id is read before the question is asked, so the use removed is the row that was current
    // when 删除 was chosen.
    if (DBGridEh1->isEmpty() || DBGridEh1->currentSourceRow() < 0) return;
    const qint64 id = DBGridEh1->currentValue("id").toLongLong();
    if (!Prompt::confirm("确实要删除所选中的数据么?", "提示框")) return;
    QString refusal;
    try {
        refusal = CardMoney::removeUse(id);
    } catch (const DbError&) {
        refusal = "删除失败";
    }
    if (!refusal.isEmpty()) Prompt::message(refusal);
    DBGridEh1->refresh();
}
