#pragma once
// The bundle retail price dialog ("修改零售价格"): proposes the total of the
// bundle's parts and writes the confirmed price into the bundle goods.

#include "core/data/currency.h"
#include "core/ui/b_caozuo.h"

class QLineEdit;

class TForm1 : public Tb_caozuo_frm {
    Q_OBJECT
    // Set by the bundle window when it opens the dialog by name.
    Q_PROPERTY(QString GoodsCode MEMBER GoodsCode)
    Q_PROPERTY(double PartsTotal READ partsTotal WRITE setPartsTotal)
  public:
    explicit TForm1(QWidget* parent = nullptr);
    QLineEdit* RzEdit1;
    // The bundle goods; when empty, the goods list's current row.
    QString GoodsCode;
    Currency Price; // what was written, after 确定

    double partsTotal() const;
    void setPartsTotal(double total);

    // Opens the dialog over the parts' total; true with the price written.
    static bool ask(QWidget* parent, const QString& goods, Currency partsTotal, Currency* price);

  public slots:
    void RzBitBtn1Click() override;
};
extern TForm1* Form1;
