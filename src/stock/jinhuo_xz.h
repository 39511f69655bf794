#pragma once
// The purchase line dialog "进货选择：": price, discount and quantity of one
// goods chosen in the goods picker, with its stock in the document's warehouse
// and over all warehouses; 确定 appends a new line to the purchase. The
// return's line dialog is its heir, serving the return window.

#include "core/ui/b_xz.h"

#include <QSqlRecord>

class Tjinhuo_xs_frm;

class Tjinhuo_xz_frm : public Tb_xz_frm {
    Q_OBJECT
  public:
    explicit Tjinhuo_xz_frm(QWidget* parent = nullptr);

    // The picker's current goods: stock labels and its purchase price.
    void setGoods(const QSqlRecord& goods);

  public slots:
    void RzBitBtn1Click() override;

  protected:
    // A twin: the document it serves and the words of its stock labels.
    Tjinhuo_xz_frm(QWidget* parent, Tjinhuo_xs_frm* document, const QString& formName, const QString& caption,
                   const QString& hereText, const QString& allText);

  private:
    Tjinhuo_xs_frm* m_document;
    QString m_hereText, m_allText;
    QSqlRecord m_goods;
};

extern Tjinhuo_xz_frm* jinhuo_xz_frm;
