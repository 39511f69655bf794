/*
 * Writes goods, their pictures, deletion rules and categories to the sp, myole, dbsp, kc and spfl
 * tables. One column list, saveColumns, fixes the insert column order and how each typed text
 * becomes a stored value; insert, add and update all go through it. Writes that touch several rows
 * run in a transaction and re-read the categories they refer to, since another PC may have changed
 * them. The picture cache file is written only after commit. Deleting a bundle first gives its
 * parts' stock back.
 */
#include "masterdata/goods.h"

#include "core/data/currency.h"
#include "core/data/db.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/rules/references.h"
#include "core/rules/stockchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

// --- the save --------------------------------------------------------------

namespace {
// Picks the conversion: Text through Db::text, Money through Currency::parse, Number with fallback
// 0, UpperLimit with fallback 10000, AvgPrice falling back to jinjia when empty.
enum class Kind { Text, Money, Number, AvgPrice, UpperLimit };
struct Col {
    const char* name;
    Kind kind;
};
// The order in which a goods row is written.
const QList<Col>& saveColumns() {
    // insertGoods takes both its column names and its parameters from this list, and
    // GoodsStore::columns exposes it. Names and values therefore stay aligned only as long as a
    // single list serves all three.
    static const QList<Col> cols = {{"tiaoxingma", Kind::Text},
                                    {"mingcheng", Kind::Text},
                                    {"pinyin", Kind::Text},
                                    {"danwei", Kind::Text},
                                    {"xinghao", Kind::Text},
                                    {"guige", Kind::Text},
                                    {"leixing", Kind::Text},
                                    {"spfl", Kind::Text},
                                    {"jinjia", Kind::Money},
                                    {"lsjia", Kind::Money},
                                    {"pfjia", Kind::Money},
                                    {"pfjia2", Kind::Money},
                                    {"pfjia3", Kind::Money},
                                    {"pfjia4", Kind::Money},
                                    {"avgPrice", Kind::AvgPrice},
                                    {"xianxian", Kind::Number},
                                    {"shangxian", Kind::UpperLimit},
                                    {"ygtc", Kind::Number},
                                    {"miaoshu", Kind::Text},
                                    {"scchangjia", Kind::Text},
                                    {"candi", Kind::Text},
                                    {"jifen", Kind::Number},
                                    {"sfjkc", Kind::Text},
                                    {"yanse", Kind::Text},
                                    {"mc", Kind::Text},
                                    {"sfkb", Kind::Text},
                                    {"zbianhao", Kind::Text}};
    return cols;
}

QVariant number(const QString& text, double fallback) {
    return numberOr(text, fallback);
}

// The stored value of one column from the typed texts.
QVariant stored(const Col& c, const GoodsStore::Values& v) {
    const QString text = v.value(c.name);
    switch (c.kind) {
    case Kind::Text:
        return Db::text(text);
    case Kind::Money:
        return Currency::parse(text).toDb();
    case Kind::AvgPrice: // no average cost yet: the purchase price
        // Example: avgPrice blank or only spaces and jinjia "12.5" stores 12.5 as the average
        // cost.
        return Currency::parse(text.trimmed().isEmpty() ? v.value("jinjia") : text).toDb();
    case Kind::Number:
        return number(text, 0);
    case Kind::UpperLimit:
        // The upper stock limit falls back to 10000 where a lower limit or points fall back to 0.
        return number(text, 10000);
    }
    return {};
}

QVariantList rowParams(const GoodsStore::Values& v) {
    QVariantList out;
    for (const Col& c : saveColumns())
        out << stored(c, v);
    return out;
}

// bianhao plus the 27 save columns gives 28 names and 28 "?" placeholders, matched one to one by
// the code followed by rowParams.
void insertGoods(const QString& code, const GoodsStore::Values& v) {
    QStringList names{"bianhao"};
    for (const Col& c : saveColumns())
        names << c.name;
    QVariantList params{code};
    params << rowParams(v);
    dm->ExecSQL(QString("insert into sp (%1) values (%2)")
                    .arg(names.join(", "), QStringList(QList<QString>(names.size(), "?")).join(", ")),
                params);
}

// The category a goods is saved into, read inside the save: another PC may
// have deleted it since the editor's category list was read.
void requireCategory(const GoodsStore::Values& v) {
    // The key comes from spfl and the name from leixing, checked together as one category
    // reference.
    References::require({{References::Kind::Category, {v.value("spfl"), v.value("leixing")}}});
}

// An empty picture removes any stored one. Otherwise the existing myole row is updated, or a new
// one is inserted.
void savePicture(const QString& code, const GoodsStore::Picture& p) {
    const bool stored = dm->Exists("select 1 from myole where spid = ?", {code});
    if (p.bytes.isEmpty()) {
        if (stored) dm->ExecSQL("delete from myole where spid = ?", {code});
    } else if (stored) {
        dm->ExecSQL("update myole set spimage = ?, tpgs = ? where spid = ?",
                    {p.bytes, Db::text(p.ext), code});
    } else {
        dm->ExecSQL("insert into myole (spid, spimage, tpgs) values (?, ?, ?)",
                    {code, p.bytes, Db::text(p.ext)});
    }
}

QString newGoodsCode() {
    // The new code is the database's CodePrefix followed by the next "SP" code for bianhao in sp.
    return dm->CodePrefix + dm->NewCode("bianhao", "sp", "SP");
}
} // namespace

const QStringList& GoodsStore::columns() {
    static const QStringList names = [] {
        QStringList out;
        for (const Col& c : saveColumns())
            out << c.name;
        return out;
    }();
    return names;
}

// Each caption is read from ini section sp, falling back to the given default, so the refusal
// names the column as the user sees it.
QString GoodsStore::missing(const Values& values, const RecordEdit::Shown& read) {
    auto required = [&](const char* column, const char* caption) {
        return RecordEdit::required(column, Db::text(values.value(column)),
                                    dm->RzRegIniFile1.readString("sp", column, caption) + "为必填项");
    };
    return read.refusal({required("mingcheng", "产品名称"), required("leixing", "产品类型")});
}

void GoodsStore::insert(const QString& code, Values values) {
    // Unlike add, insert takes the caller's code and opens no transaction of its own.
    if (values.value("pinyin").isEmpty()) values["pinyin"] = dm->PinyinInitials(values.value("mingcheng"));
    requireCategory(values);
    insertGoods(code, values);
}

QStringList GoodsStore::add(Values values, QStringList colours, QStringList models, const Picture& picture) {
    // The editor sets the search code when the name edit is left; a new goods
    // without one gets it from its name.
    if (values.value("pinyin").isEmpty()) values["pinyin"] = dm->PinyinInitials(values.value("mingcheng"));
    QStringList written;
    // An immediate transaction covers the category check, the code numbering and every insert, so
    // the whole batch commits or none of it does.
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    requireCategory(values);
    // The first code is taken before the branch; when several goods are written it stays unused.
    const QString first = newGoodsCode();
    // Example: colours {A, B} and no models. models becomes the current xinghao, so 2 × 1 = 2
    // goods are written, each with its own new code, and each has sfkb forced to 否.
    if (colours.size() > 1 || models.size() > 1) {
        // One goods per colour and model; the code taken first stays unused.
        values["sfkb"] = "否";
        if (colours.isEmpty()) colours << values.value("yanse");
        if (models.isEmpty()) models << values.value("xinghao");
        for (const QString& colour : colours)
            for (const QString& model : models) {
                Values v = values;
                v["yanse"] = colour;
                v["xinghao"] = model;
                const QString c = newGoodsCode();
                insertGoods(c, v);
                written << c;
            }
    } else {
        insertGoods(first, values);
        written << first;
    }
    // Only the last goods written gets the picture.
    savePicture(written.last(), picture);
    tr.commit();
    // The cache file is written after commit, so a failed save leaves no file; a failed cache
    // write returns an empty path, which is ignored here.
    if (!picture.bytes.isEmpty()) GoodsPicture::writeCache(written.last(), {picture.bytes, picture.ext});
    return written;
}

// Only columns present in values are returned. AvgPrice is converted as plain Money, so an edited
// goods' blank cost does not take its purchase price here.
RecordEdit::Values GoodsStore::fields(const Values& values) {
    RecordEdit::Values out;
    for (const Col& c : saveColumns()) {
        if (!values.contains(c.name)) continue;
        // An existing goods' cost is what its edit shows.
        const Col col = c.kind == Kind::AvgPrice ? Col{c.name, Kind::Money} : c;
        out.append({c.name, stored(col, values)});
    }
    return out;
}

void GoodsStore::update(const QString& code, const Values& values, const RecordEdit::Shown& read,
                        const std::optional<Picture>& picture) {
    RecordEdit::Values row = fields(values);
    // The iterator is used without an end check. Each call follows a values.contains test on the
    // same column, and fields adds every contained column to row.
    auto valueOf = [&](const char* column) -> QVariant& {
        auto it = std::find_if(row.begin(), row.end(), [&](const auto& v) { return v.first == column; });
        return it->second;
    };
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    // The update compares each column with the value read when the edit opened.
    RecordEdit::Update goods("sp", "bianhao", code, read);
    // A category chosen here must still be there; the one the goods had stays as it is.
    if (values.contains("spfl") && goods.changes("spfl", values.value("spfl"))) requireCategory(values);
    // A goods without stock takes a corrected purchase price as its cost, as a
    // purchase onto no stock does, unless the cost itself was set here.
    if (values.contains("jinjia") && values.contains("avgPrice") &&
        goods.changes("jinjia", valueOf("jinjia")) && !goods.changes("avgPrice", valueOf("avgPrice")) &&
        StockChange::total(code) <= Quantity())
        valueOf("avgPrice") = valueOf("jinjia");
    // The row is written after the cost adjustment, so the adjusted avgPrice is what gets stored.
    goods.write(row);
    // An absent picture leaves the stored one untouched; an empty one deletes it.
    if (picture) savePicture(code, *picture);
    tr.commit();
    if (picture && !picture->bytes.isEmpty()) GoodsPicture::writeCache(code, {picture->bytes, picture->ext});
}

// --- pictures --------------------------------------------------------------

GoodsPicture::Stored GoodsPicture::read(const QString& goods) {
    QSqlQuery q = dm->OpenSQL("select spimage, tpgs from myole where spid = ?", {goods});
    Stored s;
    // A missing row or a null image gives an empty Stored.
    if (q.next() && !q.value(0).isNull()) {
        s.bytes = q.value(0).toByteArray();
        s.ext = q.value(1).toString();
    }
    return s;
}

// Returns the written file's path, or an empty string if the directory, the open or the full write
// fails. Goods G with ".jpg" is written to G.jpg inside the picture directory.
QString GoodsPicture::writeCache(const QString& goods, const Stored& picture) {
    const QString dir = App::path("picture");
    if (!QDir().mkpath(dir)) return {};
    const QString file = QDir(dir).filePath(goods + picture.ext);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    if (f.write(picture.bytes) != picture.bytes.size()) return {};
    return file;
}

QString GoodsPicture::extensionOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // "x/b.png" gives ".png" and "x/b" gives an empty string, so the cache file name has no dot
    // then.
    return suffix.isEmpty() ? QString() : "." + suffix;
}

// --- goods -----------------------------------------------------------------

bool GoodsList::inUse(const QString& goods) {
    // A goods is in use if any goods document refers to it or it is a part of some bundle in dbsp.
    return !dm->NotUsedInGoodsDocs("spbianhao", goods) ||
           dm->Exists("select 1 from dbsp where spbianhao = ? limit 1", {goods});
}

QString GoodsList::deleteRefusal(const QString& goods) {
    return inUse(goods) ? QString("此商品有相关连接，不能删除") : QString();
}

namespace {
// A bundle still assembled gives its parts' stock back to the warehouse it was
// built from, and loses its parts and its own stock rows.
void removeBundle(const QString& goods) {
    // Only goods whose sfkb is 是 are bundles to take apart; for any other goods this does nothing.
    if (dm->Scalar("select sfkb from sp where bianhao = ?", {goods}).toString() != "是") return;
    struct Part {
        QString goods, warehouse;
        double quantity;
    };
    QList<Part> parts;
    QSqlQuery q =
        dm->OpenSQL("select spbianhao, kbchangku, chushi, spshuliang from dbsp where sp = ?", {goods});
    while (q.next())
        parts.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble() * q.value(3).toDouble()});
    for (const Part& p : parts)
        StockChange::apply(p.goods, p.warehouse, p.quantity);
    dm->ExecSQL("delete from dbsp where sp = ?", {goods});
    dm->ExecSQL("delete from kc where spbianhao = ?", {goods});
}
} // namespace

RecordEdit::Deletion GoodsList::deletion() {
    // Deletion of an sp row uses deleteRefusal as the refusal check and removeBundle as the
    // removal step.
    return {"sp", deleteRefusal, removeBundle};
}

bool GoodsList::canCreateOpeningStock(const QString& goods) {
    // An empty code, a goods not kept in stock, or one that already has a kc row cannot get
    // opening stock.
    return !goods.isEmpty() && StockChange::isKeptInStock(goods) &&
           !dm->Exists("select 1 from kc where spbianhao = ? limit 1", {goods});
}

void GoodsList::changeCategory(const QString& goods, const QString& key, const QString& name) {
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    References::require({{References::Kind::Category, {key, name}}});
    // Goods may only go into a category without children. The category is first required to exist,
    // and then refused if it has any child.
    if (dm->Exists("select 1 from spfl where parentid = ? limit 1", {key}))
        throw RecordEdit::Refused(branchRefusal(name));
    // No row updated means the goods is gone; throwing skips the commit, so nothing is written.
    if (dm->ExecSQL("update sp set spfl = ?, leixing = ? where bianhao = ?", {key, name, goods}) == 0)
        throw RecordEdit::Gone();
    tr.commit();
}

QString GoodsList::branchRefusal(const QString& name) {
    return "商品分类“" + name + "”已有下层的分类，请选择其中的一类";
}

// --- categories ------------------------------------------------------------

double Categories::discount(const QString& text) {
    // A category discount falls back to 1.0 where numberOr uses the fallback.
    return numberOr(text, 1.0);
}

bool Categories::hasGoods(const QString& key) {
    return dm->Exists("select 1 from sp where spfl = ? limit 1", {key});
}

QString Categories::deleteRefusal(const QString& key) {
    // Children are checked before goods, so a category with both gets the child refusal.
    if (dm->Exists("select 1 from spfl where parentid = ? limit 1", {key})) return "根或者有子类的不能删除";
    if (hasGoods(key)) return "该分类下还有产品，如果要删除，请先删除该分类下面的产品！";
    return {};
}

QString Categories::add(const References::Chosen& parent, const QString& name, const QString& discountText) {
    Transaction tr(dm->ADOConnection1(), Transaction::Immediate);
    // The parent as it stands now: another PC may have deleted it or filed goods under it.
    References::require({{References::Kind::Category, parent}});
    // A category holding goods cannot get children. An empty parent code adds at the root, with a
    // null parentid.
    if (!parent.code.isEmpty() && hasGoods(parent.code)) throw RecordEdit::Refused(LeafRefusal);
    const QString key = dm->NewCode("keyid", "spfl", "S");
    dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, ?)",
                {key, parent.code.isEmpty() ? QVariant() : QVariant(parent.code), name.trimmed(),
                 discount(discountText)});
    tr.commit();
    return key;
}

RecordEdit::Values Categories::values(const QString& name, const QString& discountText) {
    return {{"CataName", name}, {"spzk", discount(discountText)}};
}

void Categories::rename(const QString& key, const RecordEdit::Shown& read, const QString& name,
                        const QString& discountText) {
    // A plain transaction here, not Immediate as in the other writes.
    Transaction tr(dm->ADOConnection1());
    const QStringList written = RecordEdit::write("spfl", "keyid", key, read, values(name, discountText));
    // Only when the name was actually written is it copied into leixing of every goods in this
    // category.
    if (written.contains("CataName")) dm->ExecSQL("update sp set leixing = ? where spfl = ?", {name, key});
    tr.commit();
}

void Categories::remove(const QString& key) {
    // Removal uses deleteRefusal and no extra removal step, keyed on keyid.
    RecordEdit::remove({"spfl", deleteRefusal, {}, "keyid", "keyid"}, key);
}
