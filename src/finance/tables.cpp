// Tables of the supplier ledger, fund movements, other income and expense, and report work tables.

#include "core/data/schema.h"

namespace {
// Staff commission totals; both work tables have this layout.
const QList<Column> commissionColumns{
    {"id", ColType::AutoNumber},    {"xscount", ColType::Double}, {"credit", ColType::Double},
    {"introduce", ColType::Double}, {"ywy", ColType::Text, 50},   {"ywymc", ColType::Text, 50},
};

// Other income and other expense share a layout but for the item column.
QList<Column> otherMoneyColumns(const QString& itemColumn) {
    return {{"id", ColType::AutoNumber}, {itemColumn, ColType::Text, 50}, {"gsmc", ColType::Text, 50},
            {"jine", ColType::Currency}, {"bz", ColType::Memo},           {"ywybh", ColType::Text, 50},
            {"gscc", ColType::Text, 50}, {"rq", ColType::DateTime}};
}

const SchemaDecl financeTables{
    // Staff commission per staff member, rebuilt by the commission report.
    TableDecl{DbFile::Main, "introducemembertemp", commissionColumns},
    // Staff commission per source and staff member, rebuilt by the commission report.
    TableDecl{DbFile::Main, "introducemembertemp2", commissionColumns},
    // Supplier ledger.
    TableDecl{DbFile::Main,
              "gyhk",
              {{"id", ColType::AutoNumber},
               {"riqi", ColType::DateTime},
               {"khbianhao", ColType::Text, 50},
               {"ywy", ColType::Text, 50},
               {"leixing", ColType::Text, 50},
               {"jine", ColType::Currency},
               {"caozuo", ColType::Text, 50},
               {"beizhu", ColType::Text, 50},
               {"zhanghao", ColType::Text, 50}},
              {"CREATE INDEX gyhk_caozuo ON gyhk (caozuo)", "CREATE INDEX gyhk_khbianhao ON gyhk (khbianhao)",
               "CREATE INDEX gyhk_riqi ON gyhk (riqi)"}},
    // Fund movements: every amount taken in or paid out.
    TableDecl{DbFile::Main,
              "gsccmx",
              {{"编号", ColType::AutoNumber},
               {"kahao", ColType::Text, 50},
               {"jine", ColType::Currency},
               {"mx", ColType::Text, 50},
               {"ywybianhao", ColType::Text, 50},
               {"khmc", ColType::Text, 50},
               {"gl", ColType::Text, 50},
               {"lsh", ColType::Text, 50},
               {"rq", ColType::DateTime},
               {"khbianhao", ColType::Text, 50}},
              {"CREATE INDEX gsccmx_lsh ON gsccmx (lsh)", "CREATE INDEX gsccmx_rq ON gsccmx (rq)"}},
    // Other income.
    TableDecl{DbFile::Main, "gsqtsr", otherMoneyColumns("srxm"), {"CREATE INDEX gsqtsr_rq ON gsqtsr (rq)"}},
    // Other expense.
    TableDecl{DbFile::Main, "gsqtzc", otherMoneyColumns("zcxm"), {"CREATE INDEX gsqtzc_rq ON gsqtzc (rq)"}},
    // Purchase and supplier-return lines of the last purchase statistics run.
    TableDecl{DbFile::Main,
              "tempjh",
              {{"liushuihao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"ckbianhao", ColType::Text, 50},
               {"danjia", ColType::Currency},
               {"shuliang", ColType::Double},
               {"zhekou", ColType::Double},
               {"xjjine", ColType::Currency},
               {"ywybianhao", ColType::Text, 50},
               {"khbianhao", ColType::Text, 50},
               {"rq", ColType::DateTime}}},
    // Per-goods rows of the last business report run.
    TableDecl{DbFile::Main,
              "temp_baobiao",
              {{"id", ColType::AutoNumber},
               {"cpbh", ColType::Text, 50},
               {"gsjh", ColType::Double},
               {"gsjhje", ColType::Currency},
               {"gsth", ColType::Double},
               {"gsthje", ColType::Currency},
               {"khxf", ColType::Double},
               {"khxfje", ColType::Currency},
               {"khth", ColType::Double},
               {"khthje", ColType::Currency},
               {"kc", ColType::Double}}},
};
} // namespace
