#pragma once
// Opening stock: the dialog "设置期初库存" that writes the first stock rows of
// one goods, one quantity per warehouse, and the per-warehouse entries it
// shares with the goods editor.

#include "core/ui/b_caozuo.h"

#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QLineEdit;

namespace WarehouseEntries {
// One row per warehouse (the gift warehouse included), 40 pixels apart: a
// label with the warehouse name and an entry named after the warehouse code
// that takes digits and "." only; shown at once, also on a page already shown.
QList<QLineEdit*> build(QWidget* page);
// (warehouse code, typed text) of every entry, in order.
QList<QPair<QString, QString>> values(const QList<QLineEdit*>& entries);
} // namespace WarehouseEntries

namespace OpeningStock {
// Adds the quantity of every non-blank entry (not a number counts as 0,
// rounded to two decimals) to the goods' stock in that warehouse, all in one
// transaction. Returns the number of warehouses written; throws DbError.
int write(const QString& goods, const QList<QPair<QString, QString>>& quantities);
} // namespace OpeningStock

class Tsp_chushikc_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tsp_chushikc_frm(QWidget* parent = nullptr);
    QString GoodsCode;
    QLabel* Image1; // banner
    QList<QLineEdit*> Entries;

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};
extern Tsp_chushikc_frm* sp_chushikc_frm;
