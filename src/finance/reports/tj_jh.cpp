/*
 * Builds the purchase report on DayRangeReport. statement returns ReportLines::purchaseReport for
 * the range, setUpGrid sets the columns, captions and footers, and datasetFields lists the
 * dataset's fields.
 */
#include "finance/reports/tj_jh.h"

#include "core/data/captions.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

Ttj_jh_frm* tj_jh_frm = nullptr;
static Windows::Register<Ttj_jh_frm> reg("tj_jh_frm", tj_jh_frm);

// Unlike the member report, this spec names default labels for the day and range pages and uses
// its own form name as the page key.
Ttj_jh_frm::Ttj_jh_frm(QWidget* parent)
    : DayRangeReport({.form = "tj_jh_frm",
                      .caption = "实际进货报表",
                      .heading = "------实际进货报表------",
                      .pageControl = "RzPageControl1",
                      .dayFind = "RzBitBtn4",
                      .dayPrint = "RzBitBtn2",
                      .rangeFind = "RzBitBtn5",
                      .rangePrint = "RzBitBtn1",
                      .pageKey = "tj_jh_frm",
                      .templateName = "统计天月进货",
                      .counterpartItem = "按供货商",
                      .dayDefault = "RzLabel5",
                      .rangeDefault = "RzLabel7"},
                     parent) {
    start();
}

// No dates or kind are kept here; each query depends only on the range passed in.
ReportLines::Statement Ttj_jh_frm::statement(const QDate& from, const QDate& to) const {
    return ReportLines::purchaseReport(from, to);
}

void Ttj_jh_frm::setUpGrid() {
    DataGrid* g = DBGridEh1;
    g->setColumns({"ckmingcheng", "spmingcheng", "spguige", "spxinghao", "spyanse", "jinjia", "shuliang",
                   "zhekou", "xjjine", "jhrq", "khmingcheng", "spdanwei"});
    g->setCaption("ckmingcheng", Captions::read("ck", "mingcheng", "仓库名称"));
    // The goods name caption is fixed, while the other goods captions are read through
    // Captions::read.
    g->setCaption("spmingcheng", "商品名称");
    g->setCaption("spguige", Captions::read("sp", "guige", "商品规格"));
    g->setCaption("spxinghao", Captions::read("sp", "xinghao", "商品型号"));
    g->setCaption("spyanse", Captions::read("sp", "yanse", "商品颜色"));
    g->setCaption("jinjia", "单价");
    g->setCaption("shuliang", "数量");
    g->setCaption("zhekou", "折扣");
    g->setCaption("xjjine", "小计金额");
    g->setCaption("jhrq", "日期");
    // The counterpart column holds the supplier's name, with its caption read for table ghshang.
    g->setCaption("khmingcheng", Captions::read("ghshang", "mingcheng", "姓名"));
    g->setCaption("spdanwei", Captions::read("sp", "danwei", "单位"));
    g->setFooter("spmingcheng", DataGrid::FooterKind::Text, "合计：");
    g->setFooter("xjjine", DataGrid::FooterKind::Sum);
    // There is no gross profit column here, so only quantity and amount are summed.
    g->setFooter("shuliang", DataGrid::FooterKind::Sum);
}

// Besides the grid's fields, the dataset also carries the codes and ywymingcheng.
QStringList Ttj_jh_frm::datasetFields() const {
    return {"liushuihao", "spbianhao",  "ckbianhao", "jinjia",   "shuliang",    "zhekou",
            "xjjine",     "ywybianhao", "khbianhao", "jhrq",     "ckmingcheng", "spmingcheng",
            "spguige",    "spxinghao",  "spyanse",   "spdanwei", "khmingcheng", "ywymingcheng"};
}
