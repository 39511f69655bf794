#pragma once
// The business work of bundles, without widgets: confirming a bundle's parts
// (its average cost is the sum of the parts' costs), building bundles out of
// their parts in a warehouse and splitting them back, each in one transaction
// through the stock rule. `dbsp.chushi` follows the number assembled.

#include "core/data/currency.h"
#include "core/rules/references.h"

#include <QList>
#include <QString>

namespace Bundle {
struct Part {
    QString goods; // spbianhao
    double quantity = 0;
    Currency price;
    double discount = 1;
    Currency avgPrice;
    QString warehouse;    // kbchangku
    double assembled = 0; // chushi
    QString goodsName;    // as the window shows it
};

// Writes the new parts of the bundle, takes n × quantity of each of `parts`
// out of the warehouse (nothing without a warehouse or with n 0) and sets the
// bundle's average cost from all its stored parts. Returns that cost; DbError
// rolls everything back. The bundle, the warehouse or a part's goods no longer
// stored is refused by name (RecordEdit::Refused; a part: "商品“甲配件”（SP31）
// 已不存在，不能增加捆绑商品"), with nothing written.
Currency confirm(const References::Chosen& bundle, const QList<Part>& newParts, const QList<Part>& parts,
                 const References::Chosen& warehouse, double n);

// The parts short of stock for building n bundles in the warehouse, each on a
// line of its own ("\r\n" + name + "无库存" or "库存数量为" + stock + "数量不足").
QString shortfall(const QString& bundle, const QString& warehouse, double n);
// The parts of a bundle as a window shows them once the bundle is chosen:
// their codes and names, which name a part deleted afterwards.
QList<References::Chosen> shownParts(const QString& bundle);
// Builds (n bundles up, the parts down) or splits (the other way), and moves
// `chushi` by ±n; DbError rolls everything back. A gone bundle or warehouse is
// refused by name (RecordEdit::Refused), a gone part by the name in `parts`
// ("…已不存在，不能增加捆绑商品"), with nothing written.
void build(const References::Chosen& bundle, const References::Chosen& warehouse, double n,
           const QList<References::Chosen>& parts = {});
void split(const References::Chosen& bundle, const References::Chosen& warehouse, double n,
           const QList<References::Chosen>& parts = {});

// The parts of a bundle with their goods' names and properties; one bound value, the bundle.
QString partsSql();
} // namespace Bundle
