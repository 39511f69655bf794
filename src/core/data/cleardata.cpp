/*
 * Empties the database for a fresh start, either fully or keeping the master data, each inside one
 * transaction. ClearTables does the deleting for both lists; all then blanks the kept logins'
 * passwords and writes back missing seed rows of gscc and khinfo, while keepBasic handles kc
 * separately and zeroes the ticked supplier and member balances. The lookup caches are refreshed
 * only after a commit.
 */
#include "core/data/cleardata.h"

#include "core/data/db.h"
#include "core/data/dm.h"

QStringList ClearData::allTables() {
    return {"cfptsp",       "cfsp",         "chengjiaojl",
            "ck",           "company",      "dbsp",
            "diaoboc",      "diaoboz",      "djjf",
            "djjf1",        "fd",           "floor",
            "gscc",         "gsccmx",       "gsth",
            "gsthc",        "gsydc",        "gsydjh",
            "gy",           "gyhk",         "jh",
            "jhc",          "kc",           "khcanpin",
            "khhk",         "khinfo",       "khyd",
            "khydc",        "lianxiren",    "log",
            "logpass",      "shhuifang",    "shiwutixing",
            "sp",           "spbaojia",     "spch",
            "spdz",         "spwx",         "spwxc",
            "spxh",         "spys",         "temp",
            "tempjh",       "th",           "thc",
            "thc1",         "toushufankui", "warning",
            "wlspwx",       "wxsp",         "yewuc",
            "yewulianxi",   "yewuyuan",     "yewuzhu",
            "kcpd",         "gsqtsr",       "gsqtzc",
            "spfl",         "myole",        "shby",
            "shbx",         "jfsp",         "jfmx",
            "jiehuo",       "khjiehuo",     "hycz",
            "jchycz",       "cardstate",    "changehymoney",
            "numcountrule", "numcounxs",    "introducemember"};
}

// Leaves out the master tables such as sp, ck, gy, khinfo and kc; kc is handled by keepBasic
// itself.
QStringList ClearData::businessTables() {
    return {"cfsp",       "chengjiaojl", "diaoboc",       "diaoboz",      "djjf1",     "gsccmx",
            "gsth",       "gsthc",       "gsydc",         "gsydjh",       "gyhk",      "jh",
            "jhc",        "khcanpin",    "khhk",          "khyd",         "khydc",     "lianxiren",
            "logpass",    "shhuifang",   "shiwutixing",   "spbaojia",     "spch",      "spwx",
            "spwxc",      "spxh",        "spys",          "temp",         "tempjh",    "th",
            "thc",        "thc1",        "toushufankui",  "warning",      "wlspwx",    "yewuc",
            "yewulianxi", "yewuzhu",     "kcpd",          "gsqtsr",       "gsqtzc",    "shby",
            "shbx",       "jfsp",        "jfmx",          "jiehuo",       "khjiehuo",  "hycz",
            "jchycz",     "cardstate",   "changehymoney", "numcountrule", "numcounxs", "introducemember"};
}

void ClearData::ClearTables(const QStringList& tables) {
    const QSqlDatabase db = dm->ADOConnection1();
    for (const QString& t : tables) {
        // Lets one list serve databases of different schema ages without failing on an absent
        // table.
        if (!Db::tableExists(db, t)) continue; // a table this database does not have yet
        // Only log rows with a null qx are deleted; logins whose qx is set survive.
        if (t == "log")
            dm->ExecSQL("delete from log where qx is null");
        else
            dm->ExecSQL(QString("delete from %1").arg(t));
    }
}

void ClearData::all() {
    Transaction tr(dm->ADOConnection1());
    ClearTables(allTables());
    // Runs after ClearTables, so it reaches only the logins kept above.
    dm->ExecSQL("update log set password = ''");
    // The rows no window can create: the fund accounts (the member-card account
    // among them) and the walk-in customer of the point of sale. Their seeds
    // give the code last.
    for (const QString& table : QStringList{"gscc", "khinfo"})
        if (const TableDecl* decl = Schema::find(table))
            for (const SeedRow& s : decl->seeds)
                if (!dm->Exists(QString("select 1 from %1 where bianhao = ?").arg(table), {s.params.last()}))
                    dm->ExecSQL(s.sql, s.params);
    // RefreshLookups follows the commit, so the cached lookups are rebuilt from the committed
    // state.
    tr.commit();
    dm->RefreshLookups();
}

void ClearData::keepBasic(const KeepOptions& o) {
    Transaction tr(dm->ADOConnection1());
    ClearTables(businessTables());
    // clearStock false keeps the stock rows, goods and warehouses with a zero quantity.
    dm->ExecSQL(o.clearStock ? "delete from kc" : "update kc set kcshuliang = 0");
    const QList<QPair<bool, const char*>> zeroes = {{o.supplierReceivable, "update gy set qiankuanje = 0"},
                                                    {o.supplierPayable, "update gy set yucunje = 0"},
                                                    {o.supplierSettlement, "update gy set jiesuanje = 0"},
                                                    {o.memberReceivable, "update khinfo set qiankuanje = 0"},
                                                    {o.memberPayable, "update khinfo set yucunje = 0"},
                                                    {o.memberSettlement, "update khinfo set jiesuanje = 0"}};
    // Each balance is zeroed only when its box is ticked; with all unticked, balances are
    // untouched.
    for (const auto& [ticked, sql] : zeroes)
        if (ticked) dm->ExecSQL(sql);
    tr.commit();
    dm->RefreshLookups();
}
