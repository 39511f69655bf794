#pragma once
// The goods, their pictures and their categories: the saves and deletes of
// the goods editor and the goods list, without their windows.

#include "core/data/recordedit.h"
#include "core/rules/references.h"

#include <QByteArray>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace GoodsStore {
// Column of `sp` -> the text of its control, as typed; `spfl` is the category key.
using Values = QHash<QString, QString>;
struct Picture {
    QByteArray bytes; // empty: the goods has no picture
    QString ext;      // ".jpg"
};
// The columns the editor writes, in the order it writes them.
const QStringList& columns();
// The message for a missing name or category; empty when both are there. A
// goods shown as `read` is checked only in the fields changed since.
QString missing(const Values& values, const RecordEdit::Shown& read = {});
// The category (`spfl`, named by `leixing`) a goods is saved into, new or
// changed, is read inside the save: one gone is refused by name
// (RecordEdit::Refused), nothing written.
//
// Adds a new goods; one with more than one colour or model becomes one goods
// per colour and model (colour-major), each with a new code; the picture
// belongs to the last goods written. The codes, every row and the picture are
// written in one transaction. Returns the codes written; throws DbError and
// then leaves nothing behind. `pinyin` is written as given; a goods without
// one gets it from its name. A new goods takes its first moving-average cost
// from `avgPrice`, else from its purchase price.
QStringList add(Values values, QStringList colours, QStringList models, const Picture& picture);
// The row the goods editor's typed values give for an existing goods, as its
// save writes it (the moving-average cost as typed).
RecordEdit::Values fields(const Values& values);
// The goods editor's save of the goods `code` it showed as `read`: the
// columns the user changed there are written, each only while the stored row
// still holds what it held when shown (RecordEdit::Update: Changed or Gone,
// nothing written), the moving-average cost too, so a purchase booked
// meanwhile at another PC is not undone. While the goods holds no stock, a
// changed purchase price is its cost too, unless the cost was changed in the
// same save, as a purchase onto no stock sets it. The picture is written only
// when given.
void update(const QString& code, const Values& values, const RecordEdit::Shown& read,
            const std::optional<Picture>& picture);
// Writes one new goods row inside the caller's open transaction (the split
// goods); a goods without a search code gets it from its name.
void insert(const QString& code, Values values);
} // namespace GoodsStore

namespace GoodsPicture {
struct Stored {
    QByteArray bytes;
    QString ext; // with the dot, ".jpg"
    bool isNull() const { return bytes.isEmpty(); }
};
// The stored picture of a goods; null when it has none.
Stored read(const QString& goods);
// Writes the bytes to program folder + "picture/" + goods + ext, making the
// folder when it is missing; returns the file, or empty when it could not be
// written (the picture is still shown from memory).
QString writeCache(const QString& goods, const Stored& picture);
// The extension of a file name including the dot (".jpg"); empty when none.
QString extensionOf(const QString& path);
} // namespace GoodsPicture

namespace GoodsList {
// Whether the goods occurs in a document line, a stock row or a bundle.
bool inUse(const QString& goods);
// "此商品有相关连接，不能删除" for a goods in use, else empty.
QString deleteRefusal(const QString& goods);
// The delete of a goods, its refusal asked again inside it; a bundle first
// gives its parts' stock back to the warehouse it was built from and loses its
// rows.
RecordEdit::Deletion deletion();
// Whether the goods can get opening stock: kept in stock and no stock row yet.
bool canCreateOpeningStock(const QString& goods);
// Files the goods under the category `key` named `name`, read inside the save:
// a category gone is refused by name, one given a sub-category meanwhile (a
// category holding goods has none) with branchRefusal (RecordEdit::Refused),
// a goods gone with RecordEdit::Gone, nothing written.
void changeCategory(const QString& goods, const QString& key, const QString& name);
// "商品分类“饮料”已有下层的分类，请选择其中的一类".
QString branchRefusal(const QString& name);
} // namespace GoodsList

namespace Categories {
// The discount factor as typed: 1 when empty or not a number.
double discount(const QString& text);
bool hasGoods(const QString& key);
// Why the category may not be deleted: it has sub-categories or goods, as the
// database holds them; empty when it may.
QString deleteRefusal(const QString& key);
// Why no sub-category may be added under a category: it holds goods.
inline const QString LeafRefusal = QStringLiteral("不能在叶子节点添加分类");
// A new category under `parent` (no code: at the top); returns its key. The
// parent is read inside the save: one gone is refused by name, one holding
// goods with LeafRefusal (RecordEdit::Refused), nothing written.
QString add(const References::Chosen& parent, const QString& name, const QString& discountText);
// The row the category dialog's fields give, as its save writes it.
RecordEdit::Values values(const QString& name, const QString& discountText);
// Saves a category the dialog showed as `read`: only what the user changed
// there, checked against another PC's changes meanwhile (RecordEdit::Update);
// a new name reaches its goods' category name in the same transaction.
void rename(const QString& key, const RecordEdit::Shown& read, const QString& name,
            const QString& discountText);
// Deletes the category, its refusal asked inside the delete's transaction:
// RecordEdit::Refused or RecordEdit::Gone with nothing deleted.
void remove(const QString& key);
} // namespace Categories
