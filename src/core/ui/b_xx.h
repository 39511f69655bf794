#pragma once
// The document-view base: the read-only head of one document, the grid of its
// lines, 返回 (closes) and the grid's pop-up 保存布局. The opener names the
// document (its serial `liushuihao`) with setDocument; heirs fill the head
// edits and set the line statement with DBGridEh1->setQuery(...). Heirs add
// buttons to ButtonLayout; a view that prints adds 打印 and its design button with
// AddPrintButtons and says what it prints in BillPrintout.

#include "core/report/report.h"
#include "core/ui/workwindow.h"

#include <QHash>

class DataGrid;
class QAction;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TB_xx_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TB_xx_frm(QWidget* parent = nullptr);

    QLineEdit* ck;              // 仓库：
    QLineEdit* ghshang;         // 供货商：
    QLineEdit* bianhao;         // 编号：
    QLineEdit* zbianhao;        // 自编号：
    QDateEdit* DateTimePicker2; // 日期：
    QLineEdit* ywy;             // 经办人：
    QLineEdit* bz;              // 备注：
    QLineEdit* gscc;            // 操作账号：
    QLineEdit* yfjine;          // 应付金额：
    QLineEdit* zk;              // 折扣：
    QLineEdit* sfjine;          // 实付金额：
    QLineEdit* qkjine;          // 欠款金额：
    QLineEdit* qita;            // 其它费用：
    QCheckBox* RzCheckBox1;     // 差额为优惠 (read-only)
    DataGrid* DBGridEh1;
    QHBoxLayout* ButtonLayout;
    QPushButton* RzBitBtn2; // 返回
    QMenu* PopupMenu1;
    QAction* N1;                      // 保存布局
    QPushButton* RzBitBtn1 = nullptr; // 打印
    QPushButton* RzBitBtn3 = nullptr; // 打印设置 (打印设计)
    QString DocSerial;
    // The document shown: the opener's, handed before the view shows.
    void setDocument(const QString& serial) { DocSerial = serial; }

    // The printout of the document shown, for the report layer's preview,
    // designer and export; the last one is kept in LastPrintout.
    Report PrintBill();
    Report LastPrintout;

    // The caption in front of a head control ("应付金额：" and so on), for heirs
    // that name a field differently.
    QLabel* CaptionOf(QWidget* field) const { return m_captions.value(field); }

  public slots:
    void FormActivate() override;
    virtual void RzBitBtn1Click(); // 打印: the preview of the bill
    virtual void RzBitBtn2Click(); // 返回
    virtual void RzBitBtn3Click(); // the designer on the bill's template, with this bill as its data
    virtual void N1Click();        // 保存布局

  protected:
    // 打印 and the design button (captioned `designCaption`) before 返回.
    void AddPrintButtons(const QString& designCaption);
    virtual Report BillPrintout() { return Report(); }

  private:
    QHash<QWidget*, QLabel*> m_captions;
};
