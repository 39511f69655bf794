#pragma once
// Receipt settings "小票打印设置": the receipt's first and last text, the
// receipt printer, whether receipts are printed, and the receipt columns of
// Pos_Setting, edited in the grid and kept until 确定.

#include "core/ui/workwindow.h"
#include "sales/receiptlayout.h"

#include <QSqlRecord>

class DataGrid;
class LineModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class Tpos_set_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tpos_set_frm(QWidget* parent = nullptr);

    QLineEdit* title1;      // 打印开头：
    QLineEdit* end1;        // 打印结尾：
    QComboBox* RzComboBox1; // 小票打印机：
    QCheckBox* RzCheckBox1; // 是否打印小票
    DataGrid* grid;         // the receipt columns
    QPushButton* RzBitBtn3; // 添加
    QPushButton* RzBitBtn4; // 删除
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

  public slots:
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();

  private:
    PosSettings Shown() const; // the settings as the controls give them
    void LoadLayout();         // the columns as they stand, into the grid
    bool SaveLayout();         // the columns changed here, in one transaction
    LineModel* m_rows;
    QList<QSqlRecord> m_read;  // the columns as read
    QList<QVariant> m_deleted; // ids of removed rows
    PosSettings m_shown;       // the settings as shown
};

extern Tpos_set_frm* pos_set_frm;
