#pragma once
// The purchase list "进货列表": saved purchases by date, supplier and
// warehouse; 查看 opens the purchase view, 删除 deletes a purchase with the
// full reversal of its save, 打印 prints the list. The list of returns to
// suppliers is its heir over its own table.

#include "core/ui/b_ck.h"
#include "core/ui/windows.h"
#include "stock/purchase.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class Tjinhuo_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    explicit Tjinhuo_ck_frm(QWidget* parent = nullptr);

    QLineEdit* ghshang;        // 供货商： (read-only, code in its hint)
    QToolButton* SpeedButton3; // supplier list
    QToolButton* SpeedButton1; // clear the supplier
    QComboBox* RzComboBox1;    // 仓库：
    QPushButton* RzBitBtn2;    // 打印
    QString AllMode;           // "全部" after 全部, empty after 查询

    // "report/进货列表" of the rows shown, for the report layer to preview.
    Report PrintList();
    Report LastPrintout;

  public slots:
    virtual void QueryByDate();     // the date range alone
    void RzButton1Click() override; // 查询
    void RzBitBtn1Click() override; // 全部
    void N1Click() override;        // 查看
    void N2Click() override;        // 删除
    virtual void RzBitBtn2Click();  // 打印

  protected:
    // What makes the list of returns differ.
    struct Setup {
        const SupplierDoc::Kind* kind;
        QString form, caption;
        QList<QPair<QString, QString>> columns; // field and title, in order
        QStringList sums;                       // footer sums
        Windows::Kind<QString> view;            // opened by 查看 on the current document
    };
    Tjinhuo_ck_frm(QWidget* parent, const Setup& setup);
    // Deletes the document with the full reversal of its save (DbError on failure).
    virtual bool RemoveDocument(const QString& serial);

  private:
    void runQuery(const QString& where, const QVariantList& params);

    const Setup m_setup;
};

extern Tjinhuo_ck_frm* jinhuo_ck_frm;
