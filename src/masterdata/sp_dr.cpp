#include "masterdata/sp_dr.h"

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/windows.h"

#include <QTableWidget>

Tsp_dr_frm* sp_dr_frm = nullptr;
static Windows::Register<Tsp_dr_frm> reg("sp_dr_frm", sp_dr_frm);

namespace {
const QStringList TextFields = {"zbianhao", "mingcheng", "danwei",     "xinghao",    "yanse",
                                "guige",    "miaoshu",   "tiaoxingma", "scchangjia", "candi"};
const QStringList MoneyFields = {"jinjia", "lsjia", "pfjia", "avgprice", "pfjia2", "pfjia3", "pfjia4"};
const QStringList NumberFields = {"jifen", "xianxian", "shangxian", "ygtc"};
} // namespace

Tsp_dr_frm::Tsp_dr_frm(QWidget* parent) : ImportWizard(parent) {
    setObjectName("sp_dr_frm");
    setWindowTitle("商品导入");
    SetFields({"zbianhao",   "mingcheng", "pinyin",    "danwei", "xinghao",    "yanse",
               "guige",      "miaoshu",   "jinjia",    "lsjia",  "pfjia",      "jifen",
               "tiaoxingma", "xianxian",  "shangxian", "ygtc",   "scchangjia", "avgprice",
               "candi",      "pfjia2",    "pfjia3",    "pfjia4"},
              "sp", "tiaoxingma");
}

// The first row holds the headings; an empty heading is named "F" + its column
// number, as a spreadsheet driver names it.
QStringList Tsp_dr_frm::TitlesOf(const Workbook::Sheet& sheet) const {
    QStringList titles;
    const QStringList first = sheet.rows.value(0);
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const QString t = first.value(c).trimmed();
        titles << (t.isEmpty() ? "F" + QString::number(c + 1) : t);
    }
    return titles;
}

void Tsp_dr_frm::ShowPreview(const Workbook::Sheet& sheet) {
    Preview->setColumnCount(int(ColumnTitles.size()));
    Preview->setHorizontalHeaderLabels(ColumnTitles);
    Preview->setRowCount(std::max(0, PreviewRowsOf(sheet) - 1));
    for (int r = 1; r < PreviewRowsOf(sheet); ++r)
        for (int c = 0; c < sheet.rows.at(r).size(); ++c)
            Preview->setItem(r - 1, c, new QTableWidgetItem(sheet.rows.at(r).at(c)));
}

QVariantMap Tsp_dr_frm::RecordOf(const QStringList& row) {
    QVariantMap rec;
    rec["bianhao"] = dm->NewCode("bianhao", "sp", "SP");
    rec["spfl"] = CategoryKey;
    rec["leixing"] = CategoryName;
    rec["cfptsp"] = "否";
    rec["mc"] = "";
    rec["sfkb"] = "否";
    rec["sfts"] = "否";
    rec["sfjkc"] = "是";
    for (const QString& f : TextFields)
        rec[f] = TextCell(row, f);
    // Figures as the goods editor takes them: plain decimals, none below zero;
    // a cell that is no such number stops the import.
    for (const QString& f : MoneyFields)
        rec[f] = MoneyCell(row, f).toDb();
    // No average cost given: the purchase price is the first one, as in the goods editor.
    if (MappedCell(row, "avgprice").trimmed().isEmpty()) rec["avgprice"] = rec["jinjia"];
    for (const QString& f : NumberFields)
        rec[f] = FieldColumn(f) < 0 && f == "shangxian" ? 10000.0 : NumberCell(row, f);
    rec["pinyin"] = dm->PinyinInitials(MappedCell(row, "mingcheng"));
    return rec;
}
