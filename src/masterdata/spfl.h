#pragma once
// The category name dialog: the name of a category and its discount factor.
// The goods list sets the caption and the fields and writes the category.

#include "core/ui/b_caozuo.h"

class QLabel;
class QLineEdit;

class Tspfl_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    explicit Tspfl_frm(QWidget* parent = nullptr);
    QLabel* Label3;     // the selected category
    QLineEdit* RzEdit1; // name
    QLabel* Label4;     // "商品折扣："
    QLineEdit* RzEdit2; // discount factor
    QLabel* Label5;     // the example

    // Shows or hides the discount row.
    void setDiscountShown(bool shown);

    struct Entry {
        QString name;
        QString discount;
    };
    // Opens the dialog over `entry` (the discount row as [sp_zk_frm] spzk
    // says); true on 确定 with what was typed in `entry`.
    static bool ask(QWidget* parent, const QString& caption, const QString& category, Entry& entry);

  public slots:
    void RzBitBtn1Click() override;
};
extern Tspfl_frm* spfl_frm;
