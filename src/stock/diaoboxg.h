#pragma once
// The quantity dialog of the transfer "调拨单修改": with EditLine 1 it changes
// the quantity of the bill's current line, with 0 it adds the goods chosen in
// the goods picker. A quantity beyond the source's stock is asked about.

#include "core/ui/workwindow.h"

#include <QSqlRecord>

class QLineEdit;
class QPushButton;

class Tdiaoboxg_frm : public WorkWindow {
    Q_OBJECT
    Q_PROPERTY(int EditLine MEMBER EditLine)
  public:
    explicit Tdiaoboxg_frm(QWidget* parent = nullptr);

    QLineEdit* shuliang;    // 调拨数量：
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消
    int EditLine = 0;       // 1: the current line's quantity; 0: add Goods
    QSqlRecord Goods;       // the goods chosen in the picker (EditLine 0)

  public slots:
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();
};

extern Tdiaoboxg_frm* diaoboxg_frm;
