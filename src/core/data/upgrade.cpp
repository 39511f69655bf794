#include "core/data/upgrade.h"

#include "core/data/db.h"
#include "core/data/dm.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {
// The database the running upgrade works on; the main one outside a run.
QSqlDatabase& target() {
    static QSqlDatabase d;
    return d;
}

QSqlDatabase db() {
    return target().isValid() ? target() : dm->ADOConnection1();
}

int exec(const QString& sql, const QVariantList& params = {}) {
    return Db::exec(db(), sql, params);
}

bool exists(const QString& sql, const QVariantList& params = {}) {
    return Db::exists(db(), sql, params);
}

const TableDecl& declared(const QString& table) {
    const TableDecl* t = Schema::find(table);
    if (!t) throw DbError("数据表 " + table + " 没有定义");
    return *t;
}

const Column* declaredColumn(const TableDecl& t, const QString& column) {
    for (const Column& c : t.columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// The name in "CREATE [UNIQUE] INDEX name ON ...".
QString indexName(const QString& createIndex) {
    static const QRegularExpression re("INDEX\\s+(\\S+)\\s+ON", QRegularExpression::CaseInsensitiveOption);
    return re.match(createIndex).captured(1);
}

bool indexExists(const QString& name) {
    return Db::exists(db(), "select 1 from sqlite_master where type='index' and name=? collate nocase",
                      {name});
}

QString line(const QString& text) {
    return "***********" + text + "*************";
}

// A missing table with its indexes, as a new database has it.
void createTable(const TableDecl& t) {
    exec(Db::tableDdl(t));
    for (const QString& idx : t.indexes)
        exec(idx);
}

// Adds a declared column the table lacks; false when the table already has it
// or does not exist yet (the declared-schema pass creates it whole).
bool addColumn(const QString& table, const QString& column) {
    if (!Db::tableExists(db(), table) || Db::columnExists(db(), table, column)) return false;
    const TableDecl& t = declared(table);
    const Column* c = declaredColumn(t, column);
    if (!c) throw DbError("数据列 " + table + "." + column + " 没有定义");
    if (c->type == ColType::AutoNumber)
        Upgrade::rebuildTable(t); // SQLite adds no key column to a table that has rows
    else
        exec(QString("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, Db::columnDdl(*c)));
    return true;
}

// Adds the column and, when it was missing, fills it and logs.
void addColumn(const QString& table, const QString& column, const QString& logText, const Upgrade::Log& log,
               const QString& fill = {}) {
    if (!addColumn(table, column)) return;
    if (!fill.isEmpty()) exec(fill);
    log(logText);
}

// The tables later versions added, each with its log text, in the order
// the upgrade makes them.
struct AddedTable {
    const char* table;
    QString text;
};

QList<AddedTable> addedTables() {
    return {
        {"kcpd", "添加库存盘点表090307"},
        {"jfmx", "添加积分明细表090327"},
        {"temp_baobiao", "报表090330"},
        {"spfl", "分类表090402"},
        {"Pos_Setting", "小票打印设置表090505"},
        {"myole", "图片表090602"},
        {"tceshi", "编号表090609"},
        {"khjiehuo", "借货表090622"},
        {"jiehuo", "客户借货数量表090609"},
        {"shby", "客户表维护次数表090609"},
        {"shbx", "客户维修表090609"},
        {"jfsp", "商品兑换仓库"},
        {"hycz", "会员充值表"},
        {"jchycz", CardKind2 + "充值表"},
        {"cardstate", "卡相关操作表"},
        {"changehymoney", "会员卡金额转账"},
        {"numcountrule", "会员卡规则"},
        {"numcounxs", CardKind2 + "消费"},
        {"introducemember", "介绍会员会员充值提成"},
        {"introducemembertemp", "介绍会员会员充值提成查询表"},
        {"introducemembertemp2", "介绍会员会员充值提成查询表2"},
        {"ohterhytixing", "其它提醒"},
        {"dhkc", "赠品转换记录"},
        {"indication", "客户端标示"},
    };
}

// The highest number among the codes and serials a database holds: each is
// letters followed by a number of the shared counter (SP15, KH3, XS1), in the
// records' codes and the documents' serials (heads and lines: a points
// redemption is a line alone). Texts of other shapes are no counter's.
qint64 highestCounted() {
    static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    qint64 top = 0;
    for (const TableDecl& t : Schema::tables(DbFile::Main)) {
        if (!Db::tableExists(db(), t.name)) continue;
        for (const char* column : {"bianhao", "keyid", "liushuihao"}) {
            if (!Db::columnExists(db(), t.name, column)) continue;
            // At most 18 digits, so that the number fits the counter.
            const QVariant n = Db::scalar(
                db(),
                QString("select max(cast(n as integer)) from (select ltrim(%1, ?) as n, %1 as code from %2) "
                        "where n <> code and n <> '' and n not glob '*[^0-9]*' and length(n) <= 18")
                    .arg(column, t.name),
                {letters});
            top = std::max(top, n.toLongLong());
        }
    }
    return top;
}

// A counter made for an older database starts above what it holds, so that
// the next code or serial names no record or document of before.
void startCounter() {
    const qint64 top = highestCounted();
    if (top > 0) exec("insert into tceshi (id, t) values (?, '1')", {top});
}

// 1. Missing tables; true when spfl was made now (its categories are then converted).
bool createTables(const Upgrade::Log& log) {
    bool categoriesMade = false;
    for (const AddedTable& t : addedTables()) {
        if (Db::tableExists(db(), t.table)) continue;
        Transaction tr(db());
        createTable(declared(t.table));
        if (QString(t.table) == "tceshi") startCounter();
        tr.commit();
        log(t.text);
        if (QString(t.table) == "spfl") categoriesMade = true;
    }
    return categoriesMade;
}

// 7 and 11. A right of the catalogue, tested by code or by name.
void addRight(const char* testColumn, int pid, const QString& name, const QString& code) {
    const QString& value = QString(testColumn) == "name" ? name : code;
    if (exists(QString("select 1 from pass where %1=?").arg(testColumn), {value})) return;
    exec("insert into pass(pid,name,compass,beizhu) values (?,?,?,?)", {pid, name, code, code});
}

// 8. Every old goods category becomes a top-level category, every goods points to it.
void convertCategories(const Upgrade::Log& log) {
    QStringList names;
    QSqlQuery q = Db::query(db(), "select distinct leixing from sp");
    while (q.next())
        if (!q.value(0).toString().isEmpty()) names << q.value(0).toString();
    q.finish();
    if (names.isEmpty()) return;
    try {
        Transaction tr(db());
        for (const QString& name : names) {
            const QString key = Tdm::NewCode(db(), "keyid", "spfl", "S");
            exec("insert into spfl (keyid, parentid, CataName) values (?, '', ?)", {key, name});
            exec("update sp set spfl=? where leixing=?", {key, name});
        }
        tr.commit();
        log("商品分类升级成功");
    } catch (const DbError&) {
        log("商品分类升级失败，详情请联系开发商");
    }
}

// 9. SQLite keeps the declared types, so only the Nulls are filled.
void fillNulls(const QString& table, const QString& column, const QVariant& value) {
    if (!Db::tableExists(db(), table) || !Db::columnExists(db(), table, column)) return;
    exec(QString("update %1 set %2=? where %2 is null").arg(table, column), {value});
}

// Indexes of older versions that a declared one took the place of: the sale
// lines' date index, which now orders them by document too.
const QStringList ReplacedIndexes{"yewuc_xsrq"};

// After the listed steps: whatever the declarations hold and the database
// still lacks, so the upgrade reaches the schema the program needs.
void completeSchema(const Upgrade::Log& log) {
    for (const TableDecl& t : Schema::tables(DbFile::Main)) {
        if (!Db::tableExists(db(), t.name)) {
            Transaction tr(db());
            createTable(t);
            for (const SeedRow& s : t.seeds)
                exec(s.sql, s.params);
            tr.commit();
            log(line(t.name));
            continue;
        }
        QStringList missing;
        bool needsKey = false;
        for (const Column& c : t.columns)
            if (!Db::columnExists(db(), t.name, c.name)) {
                missing << c.name;
                needsKey = needsKey || c.type == ColType::AutoNumber;
            }
        if (needsKey)
            Upgrade::rebuildTable(t); // brings every missing column at once
        else
            for (const QString& c : missing)
                addColumn(t.name, c);
        for (const QString& c : missing)
            log(line(t.name + "," + c));
        for (const QString& idx : t.indexes) {
            const QString name = indexName(idx);
            if (indexExists(name)) continue;
            exec(idx);
            log(line(t.name + "," + name));
        }
    }
    for (const QString& name : ReplacedIndexes)
        exec(QString("DROP INDEX IF EXISTS %1").arg(name));
}

// An older database has no walk-in customer, so its first member took every
// anonymous sale at the counter. The walk-in, written as a new database has
// it, becomes the first row and the other members' keys move up by one,
// unless the first row already is a customer without a card.
void addWalkInCustomer(const Upgrade::Log& log) {
    QSqlQuery first = Db::query(db(), "select shuihao from khinfo where id = (select min(id) from khinfo)");
    const bool cardless =
        first.next() && first.value(0).toString() != CardKind1 && first.value(0).toString() != CardKind2;
    first.finish();
    if (cardless) return;
    const TableDecl& members = declared("khinfo");
    const QVariant walkIn = members.seeds.first().params.last();
    Transaction tr(db());
    Db::writeMissingSeeds(db(), members);
    const QVariant firstId =
        Db::scalar(db(), "select min(id) from khinfo where coalesce(bianhao, '') <> ?", {walkIn});
    if (!firstId.isNull()) {
        // Through negative keys, so that no two rows ever hold the same one.
        exec("update khinfo set id = -id where coalesce(bianhao, '') <> ?", {walkIn});
        exec("update khinfo set id = ? where bianhao = ?", {firstId, walkIn});
        exec("update khinfo set id = 1 - id where id < 0");
    }
    tr.commit();
    log(line("khinfo,散客"));
}
} // namespace

void Upgrade::rebuildTable(const TableDecl& t) {
    struct OldColumn {
        QString name, type;
    };
    QList<OldColumn> old;
    {
        QSqlQuery q = Db::query(db(), QString("PRAGMA table_info(%1)").arg(quoted(t.name)));
        while (q.next())
            old.append({q.value("name").toString(), q.value("type").toString()});
    }
    QStringList ownIndexes;
    {
        QSqlQuery q = Db::query(db(),
                                "select sql from sqlite_master where type='index' and tbl_name=? collate "
                                "nocase and sql is not null",
                                {t.name});
        while (q.next())
            ownIndexes << q.value(0).toString();
    }
    const QString work = t.name + "_rebuild";
    QStringList ddl, copied;
    for (const Column& c : t.columns)
        ddl << Db::columnDdl(c);
    for (const OldColumn& c : old) {
        if (!declaredColumn(t, c.name)) ddl << quoted(c.name) + ' ' + c.type; // kept, not lost
        copied << quoted(c.name);
    }
    QSet<QString> declaredIndexes;
    for (const QString& idx : t.indexes)
        declaredIndexes << indexName(idx).toLower();

    Transaction tr(db());
    exec(QString("DROP TABLE IF EXISTS %1").arg(quoted(work)));
    exec(QString("CREATE TABLE %1 (%2)").arg(quoted(work), ddl.join(", ")));
    exec(QString("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
             .arg(quoted(work), copied.join(", "), quoted(t.name)));
    exec(QString("DROP TABLE %1").arg(quoted(t.name)));
    exec(QString("ALTER TABLE %1 RENAME TO %2").arg(quoted(work), quoted(t.name)));
    for (const QString& idx : t.indexes)
        exec(idx);
    for (const QString& idx : ownIndexes)
        if (!declaredIndexes.contains(indexName(idx).toLower())) exec(idx);
    tr.commit();
}

QStringList Upgrade::laterTables() {
    QStringList out;
    for (const AddedTable& t : addedTables())
        out << t.table;
    return out;
}

void Upgrade::run(const Log& log) {
    run(dm->ADOConnection1(), log);
}

void Upgrade::run(const QSqlDatabase& database, const Log& log) {
    struct Target {
        explicit Target(const QSqlDatabase& d) { target() = d; }
        ~Target() { target() = QSqlDatabase(); }
    } on(database);
    log(line("开始升级"));

    const bool categoriesMade = createTables(log);

    addColumn("sp", "pfjia2", line("sp,pfjia2,090307"), log);
    addColumn("sp", "pfjia3", line("sp,pfjia3,090307"), log);
    addColumn("sp", "pfjia4", line("sp,pfjia4,090307"), log);
    addColumn("sp", "spfl", line("sp,spfl,090402"), log);

    addColumn("thc", "tcds", line("thc,tcds,090331 员工提成点数"), log, "update thc set tcds = 0");
    addColumn("yewuc", "tcds", line("yewuc,tcds,090331 员工提成点数"), log, "update yewuc set tcds = 0");

    addColumn("jfmx", "djh", line("jfmx,djh,090327"), log, "update jfmx set djh = ''");

    addColumn("djjf", "czfs", line("djjf,czfs,090307"), log, "update djjf set czfs = 1");
    addColumn("khinfo", "numcountkind", line("khinfo,numcountkind,090821"), log,
              "update khinfo set numcountkind = ''");
    addColumn("jchycz", "ckind", line("jchycz,ckind,090821"), log, "update jchycz set ckind = ''");

    addColumn("jfsp", "spbianhao", line("jfsp,spbianhao,091213"), log, "update jfsp set spbianhao = ''");

    addRight("compass", 35, "积分单据", "jf_xs_frm");
    addRight("compass", 35, "积分查看", "jf_ck_frm");
    addRight("compass", 1, "营业报表", "tj_yybb_frm");

    if (categoriesMade) convertCategories(log);

    fillNulls("yewuzhu", "djzhuangtai", 0);
    fillNulls("yewuzhu", "sfshangchuan", QString(""));
    fillNulls("khinfo", "xuqiu", 0);
    addColumn("jfmx", "jfsp", "积分明细增加商品", log);
    addColumn("jfmx", "cardno", "积分明细增加商品cardno", log);
    addColumn("jfmx", "cardkind", "积分明细增加商品cardkind", log);
    addColumn("spfl", "spzk", "品分类表增加折扣项目", log, "update spfl set spzk = 1 where spzk is null");

    // The default receipt columns, the same a new database starts with.
    if (!exists("select 1 from Pos_Setting"))
        for (const SeedRow& s : declared("Pos_Setting").seeds)
            exec(s.sql, s.params);

    addRight("name", 35, "不显示库存金额", "kcjine");
    addRight("name", 35, "删除销售单", "xs_xsckdelete_frm");

    addColumn("numcounxs", "hylx", line("numcounxs,hylx"), log,
              "update numcounxs set hylx = '' where hylx is null");

    for (const char* table :
         {"sp", "khinfo", "gy", "yewuyuan", "ck", "jh", "jhc", "yewuzhu", "yewuc", "gsth", "gsthc"}) {
        addColumn(table, "id");
        if (QStringList{"jh", "yewuzhu", "gsth"}.contains(table)) addColumn(table, "djh");
    }

    completeSchema(log);
    addWalkInCustomer(log);

    IniFile& ini = dm->RzRegIniFile1;
    ini.writeString("sp", "pfjia", "批发价1");
    ini.writeString("sp", "pfjia2", "批发价2");
    ini.writeString("sp", "pfjia3", "批发价3");
    ini.writeString("sp", "pfjia4", "批发价4");
    ini.writeString("sjk", "zhengjianlx", "证件类型");
    ini.writeBool("othertreeview", "tree2", true);

    log(line("升级完成"));
}
