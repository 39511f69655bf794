#pragma once
// The category name dialog: the name of a category and its discount factor.
// A new category is written by the goods list; a category edited here is
// saved here, writing only what was changed in the dialog.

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
    // Opens the dialog on the stored category `key` and saves it on 确定;
    // true when saved, with the name it now has in `name`.
    static bool edit(QWidget* parent, const QString& key, QString& name);

  protected:
    void ShowRecord(const QSqlRecord& r) override;
    RecordEdit::Values FieldValues() const override;

  public slots:
    void RzBitBtn1Click() override;

  private:
    QString m_key; // the category edited; empty for a new one
};
extern Tspfl_frm* spfl_frm;
