// Tables of sales, customer returns, the receipt layout and held bills.

#include "core/data/schema.h"

namespace {
// The receipt columns of a new database: name, price, discount, quantity, amount.
QList<SeedRow> receiptLayoutSeeds() {
    struct Row {
        int index;
        const char* title;
        const char* field;
        int width;
    };
    const Row rows[] = {{0, "商品名称", "spmingcheng", 9},
                        {1, "单价", "danjia", 5},
                        {2, "折扣", "zhekou", 5},
                        {3, "数量", "shuliang", 5},
                        {4, "总额", "xjjine", 5}};
    QList<SeedRow> seeds;
    for (const Row& r : rows)
        seeds.append({"insert into Pos_Setting (CataType, ColIndex, Title, Field, Width, Align) "
                      "values (?, ?, ?, ?, ?, ?)",
                      {QString("PosInvoice"), double(r.index), QString(r.title), QString(r.field),
                       double(r.width), 0.0}});
    return seeds;
}

// Sales heads; the old customer returns have the same layout.
const QList<Column> headColumns{
    {"fdbianhao", ColType::Text, 50},    {"liushuihao", ColType::Text, 50},
    {"zddanjuhao", ColType::Text, 50},   {"riqi", ColType::DateTime},
    {"khbianhao", ColType::Text, 50},    {"ckbianhao", ColType::Text, 50},
    {"jbywybianhao", ColType::Text, 50}, {"zjine", ColType::Currency},
    {"zhekou", ColType::Double},         {"yfjine", ColType::Currency},
    {"sfjine", ColType::Currency},       {"qkjine", ColType::Currency},
    {"zshuliang", ColType::Double},      {"qita", ColType::Currency},
    {"beizhu", ColType::Text, 50},       {"gscc", ColType::Text, 50},
    {"chae", ColType::Text, 50},         {"zdyouhui", ColType::Currency},
    {"sfpf", ColType::Text, 50},         {"jifen", ColType::Double},
    {"djzhuangtai", ColType::Currency},  {"sfshangchuan", ColType::Text, 200},
    {"djh", ColType::Text, 50},          {"id", ColType::AutoNumber},
};

// Sales lines; the old customer return lines have the same layout.
const QList<Column> lineColumns{
    {"liushuihao", ColType::Text, 50}, {"spbianhao", ColType::Text, 50},
    {"ckbianhao", ColType::Text, 50},  {"danjia", ColType::Currency},
    {"shuliang", ColType::Double},     {"zhekou", ColType::Double},
    {"xjjine", ColType::Currency},     {"ywybianhao", ColType::Text, 50},
    {"khbianhao", ColType::Text, 50},  {"avgprice", ColType::Currency},
    {"sfpf", ColType::Text, 50},       {"xh", ColType::Text, 50},
    {"xsrq", ColType::DateTime},       {"ch1", ColType::Memo},
    {"zdyms", ColType::Memo},          {"tcds", ColType::Double},
    {"id", ColType::AutoNumber},
};

const SchemaDecl salesTables{
    // Sales heads.
    TableDecl{DbFile::Main,
              "yewuzhu",
              headColumns,
              {"CREATE INDEX yewuzhu_djh ON yewuzhu (djh)",
               "CREATE INDEX yewuzhu_liushuihao ON yewuzhu (liushuihao)",
               "CREATE INDEX yewuzhu_riqi ON yewuzhu (riqi)",
               "CREATE INDEX yewuzhu_khbianhao_riqi ON yewuzhu (khbianhao, riqi)"}},
    // Sales lines, joined to the head on liushuihao.
    TableDecl{DbFile::Main,
              "yewuc",
              lineColumns,
              // By date, then document: the order of the line lists, read by position.
              {"CREATE INDEX yewuc_xsrq_liushuihao ON yewuc (xsrq, liushuihao)",
               "CREATE INDEX yewuc_liushuihao ON yewuc (liushuihao)",
               "CREATE INDEX yewuc_spbianhao_khbianhao ON yewuc (spbianhao, khbianhao)",
               "CREATE INDEX yewuc_ckbianhao ON yewuc (ckbianhao)",
               "CREATE INDEX yewuc_khbianhao ON yewuc (khbianhao)",
               "CREATE INDEX yewuc_ywybianhao ON yewuc (ywybianhao)"}},
    // Customer return heads of older data; nothing writes them.
    TableDecl{DbFile::Main, "th", headColumns, {"CREATE INDEX th_liushuihao ON th (liushuihao)"}},
    // Customer return lines of older data; read by delete guards.
    TableDecl{
        DbFile::Main,
        "thc",
        lineColumns,
        {"CREATE INDEX thc_liushuihao ON thc (liushuihao)", "CREATE INDEX thc_xsrq ON thc (xsrq)",
         "CREATE INDEX thc_spbianhao ON thc (spbianhao)", "CREATE INDEX thc_ckbianhao ON thc (ckbianhao)",
         "CREATE INDEX thc_khbianhao ON thc (khbianhao)", "CREATE INDEX thc_ywybianhao ON thc (ywybianhao)"}},
    // Receipt columns.
    TableDecl{DbFile::Main,
              "Pos_Setting",
              {{"id", ColType::AutoNumber},
               {"CataType", ColType::Text, 50},
               {"ColIndex", ColType::Double},
               {"Title", ColType::Text, 50},
               {"Field", ColType::Text, 50},
               {"Width", ColType::Double},
               {"Align", ColType::Double}},
              {},
              receiptLayoutSeeds()},
    // Held point-of-sale bills: the lines of one held bill share holdno (in the
    // order of holdline); pcid is the PC that held it, as PCs may share the file.
    TableDecl{DbFile::Pos,
              "yewuc",
              {{"liushuihao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"ckbianhao", ColType::Text, 50},
               {"danjia", ColType::Currency},
               {"zhekou", ColType::Double},
               {"shuliang", ColType::Double},
               {"xjjine", ColType::Currency},
               {"ywybianhao", ColType::Text, 50},
               {"khbianhao", ColType::Text, 50},
               {"sfpf", ColType::Text, 50},
               {"avgPrice", ColType::Currency},
               {"tcds", ColType::Double},
               {"holdno", ColType::Long},
               {"holdline", ColType::Long},
               {"pcid", ColType::Text, 50}},
              {"CREATE INDEX yewuc_pcid ON yewuc (pcid, holdno)"}},
};
} // namespace
