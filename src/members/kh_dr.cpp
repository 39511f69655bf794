#include "members/kh_dr.h"

#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/windows.h"

#include <QTableWidget>

Tkh_dr_frm* kh_dr_frm = nullptr;
static Windows::Register<Tkh_dr_frm> reg("kh_dr_frm", kh_dr_frm);

namespace {
const QStringList TextFields = {
    "zbianhao", "mingcheng",     "zhengjianlx", "zhengjianhao", "yinyangzh", "kehuly", "kehulx", "zhuangtai",
    "zhuying",  "fongxuleixing", "dianhua",     "shouji",       "youxiang",  "qq",     "qtlxfs", "dizhi",
    "xingbie",  "nianling",      "zhulxr",      "shuihao",      "qitams",    "jbywyxm"};
const QStringList PaidFields = {"yucunje", "jiesuanje"};

} // namespace

Tkh_dr_frm::Tkh_dr_frm(QWidget* parent) : ImportWizard(parent) {
    setObjectName("kh_dr_frm");
    setWindowTitle("客户导入");
    SetFields({"zbianhao",      "mingcheng", "pinyin",    "zhulxr",     "dianhua",     "shouji",
               "youxiang",      "qtlxfs",    "xingbie",   "nianling",   "zhengjianlx", "zhengjianhao",
               "shuihao",       "kaihuhang", "yinyangzh", "kehuly",     "kehulx",      "zhuying",
               "xuqiu",         "qitams",    "jbywyxm",   "ywyxm",      "xingming",    "pinyin",
               "dizhi",         "jdrq",      "yucunje",   "qiankuanje", "jifen",       "zhuangtai",
               "fongxuleixing", "qq",        "jiesuanje"},
              "sjk", "zbianhao");
}

QStringList Tkh_dr_frm::TitlesOf(const Workbook::Sheet& sheet) const {
    QStringList titles = sheet.rows.value(0);
    while (titles.size() < sheet.columnCount())
        titles << QString();
    return titles;
}

// Column 0 numbers the rows from 0; the sheet's columns follow.
void Tkh_dr_frm::ShowPreview(const Workbook::Sheet& sheet) {
    Preview->setRowCount(PreviewRowsOf(sheet));
    Preview->setColumnCount(sheet.columnCount() + 1);
    for (int r = 0; r < PreviewRowsOf(sheet); ++r) {
        Preview->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        for (int c = 0; c < sheet.rows.at(r).size(); ++c)
            Preview->setItem(r, c + 1, new QTableWidgetItem(sheet.rows.at(r).at(c)));
    }
}

// Card numbers already held, by members who have a card.
void Tkh_dr_frm::BeforeImport() {
    m_cards.clear();
    QSqlQuery q = dm->OpenSQL("select zbianhao from khinfo where coalesce(zbianhao, '') <> '' and "
                              "coalesce(shuihao, '') <> ?",
                              {CardKind3});
    while (q.next())
        m_cards.insert(q.value(0).toString().trimmed());
}

QVariantMap Tkh_dr_frm::RecordOf(const QStringList& row) {
    QVariantMap rec;
    rec["bianhao"] = dm->NewCode("bianhao", "khinfo", "KH");
    for (const QString& f : TextFields)
        rec[f] = TextCell(row, f);
    rec["pinyin"] = dm->PinyinInitials(MappedCell(row, "mingcheng"));

    // Sales find a member by card number, so a number goes to one member only.
    const QString card = MappedCell(row, "zbianhao").trimmed();
    if (!card.isEmpty() && MappedCell(row, "shuihao").trimmed() != CardKind3) {
        if (m_cards.contains(card)) throw ImportRowError("卡号不能重复");
        m_cards.insert(card);
    }
    // Uses and points change later by relative updates, so they start at 0,
    // never Null. Figures follow the member editor's rules: none below zero,
    // and money on the card in whole fen.
    for (const QString& f : {QString("kaihuhang"), QString("xuqiu"), QString("jifen")})
        rec[f] = NumberCell(row, f);
    rec["qiankuanje"] = MoneyCell(row, "qiankuanje").toDb();
    for (const QString& f : PaidFields)
        rec[f] = MoneyCell(row, f, PaidRule).toDb();
    // No birthday given is none, not the day of the import.
    rec["jdrq"] = Clock::dateText(Clock::readDate(MappedCell(row, "jdrq")));
    return rec;
}
