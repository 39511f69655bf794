// Tables of logins and rights, counters, the company row and older leftovers.

#include "core/schema.h"

namespace {
const SchemaDecl coreTables{
    // Logins.
    TableDecl{DbFile::Main,
              "log",
              {{"id", ColType::AutoNumber},
               {"name", ColType::Text, 50},
               {"password", ColType::Text, 50},
               {"memo", ColType::Text, 50},
               {"ywybianhao", ColType::Text, 50},
               {"qx", ColType::Text, 50}}},
    // Rights catalogue: folders (pid 0) and the rights under them.
    TableDecl{DbFile::Main,
              "pass",
              {{"id", ColType::AutoNumber},
               {"pid", ColType::Long},
               {"name", ColType::Text, 50},
               {"compass", ColType::Text, 50},
               {"beizhu", ColType::Text, 50}}},
    // Grants and refusals of rights per login.
    TableDecl{DbFile::Main,
              "logpass",
              {{"logid", ColType::Long}, {"passid", ColType::Long}, {"enable", ColType::Long}}},
    // Shared counter behind every record code and document serial.
    TableDecl{DbFile::Main, "tceshi", {{"id", ColType::AutoNumber}, {"t", ColType::Text, 50}}},
    // Workstation number per machine.
    TableDecl{DbFile::Main,
              "indication",
              {{"id", ColType::AutoNumber}, {"pcid", ColType::Text, 50}, {"myid", ColType::Long}},
              {"CREATE UNIQUE INDEX indication_pcid ON indication (pcid)"}},
    // The shop's own name and address, one row.
    TableDecl{DbFile::Main,
              "company",
              {{"userunitname", ColType::Text, 50},
               {"Contact", ColType::Text, 50},
               {"Address", ColType::Text, 50},
               {"Phone", ColType::Text, 50}}},
    // Goods lent to customers; older data, only emptied by clearing.
    TableDecl{DbFile::Main,
              "khjiehuo",
              {{"id", ColType::AutoNumber},
               {"khbianhao", ColType::Text, 50},
               {"ckbianhao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"riqi", ColType::DateTime},
               {"bianhao", ColType::Text, 50},
               {"zbianhao", ColType::Text, 50},
               {"shuliang", ColType::Double},
               {"ywybianhao", ColType::Text, 50},
               {"bz", ColType::Text, 50},
               {"jh", ColType::Text, 50},
               {"wc", ColType::Text, 50},
               {"sysl", ColType::Double}}},
    // Quantities lent per customer and goods; older data.
    TableDecl{DbFile::Main,
              "jiehuo",
              {{"id", ColType::AutoNumber},
               {"khbianhao", ColType::Text, 50},
               {"spbianhao", ColType::Text, 50},
               {"shuliang", ColType::Double}}},
    // Service visit counts per customer; older data.
    TableDecl{DbFile::Main,
              "shby",
              {{"id", ColType::AutoNumber},
               {"djh", ColType::Text, 50},
               {"khbh", ColType::Text, 50},
               {"cishu", ColType::Double},
               {"riqi", ColType::DateTime}}},
    // Customer repairs; older data.
    TableDecl{DbFile::Main,
              "shbx",
              {{"id", ColType::AutoNumber},
               {"djh", ColType::Text, 50},
               {"spbh", ColType::Text, 50},
               {"beizhu", ColType::Memo},
               {"riqi", ColType::DateTime},
               {"khbh", ColType::Text, 50}}},
};
} // namespace
