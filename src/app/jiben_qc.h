/*
 * Declares the dialog that N8Click shows for 保留基本数据: seven check boxes with 确定 and 取消. Options()
 * turns their state into ClearData::KeepOptions, and the main window reads it when the dialog is
 * accepted.
 */
#pragma once
// "清除基本数据": what 保留基本数据 also clears, seven boxes all unticked.

#include "core/data/cleardata.h"
#include "core/ui/workwindow.h"

class QCheckBox;

class Tjiben_qc_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tjiben_qc_frm(QWidget* parent = nullptr);
    QCheckBox* RzCheckBox1;
    QCheckBox* RzCheckBox2;
    QCheckBox* RzCheckBox3;
    QCheckBox* RzCheckBox4;
    QCheckBox* RzCheckBox5;
    QCheckBox* RzCheckBox6;
    QCheckBox* RzCheckBox7;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    ClearData::KeepOptions Options() const;
};
extern Tjiben_qc_frm* jiben_qc_frm;
