#pragma once
// Opening stock: the dialog "设置期初库存" that collects the first stock of
// one goods, one quantity per warehouse (OpeningStock writes it), and the
// per-warehouse entries it shares with the goods editor.

#include "core/rules/references.h"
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
// (warehouse, typed text) of every entry, in order.
QList<QPair<References::Chosen, QString>> values(const QList<QLineEdit*>& entries);
} // namespace WarehouseEntries

class Tsp_chushikc_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tsp_chushikc_frm(QWidget* parent = nullptr);
    QString GoodsCode;
    QString GoodsName; // names the goods if it is deleted meanwhile
    QLabel* Image1;    // banner
    QList<QLineEdit*> Entries;

  public slots:
    void FormShow() override;
    void RzBitBtn1Click() override;
};
extern Tsp_chushikc_frm* sp_chushikc_frm;
