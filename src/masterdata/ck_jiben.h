#pragma once
// The warehouse list: master-data window and the warehouse picker of the
// document and goods-composition windows. The gift warehouse is left out.

#include "core/ui/b_jiben.h"
#include "masterdata/warehouses.h"

class Tck_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tck_jiben_frm(QWidget* parent = nullptr);

    int EditMode = 0; // 0 add, 1 edit: read by the editor

  public slots:
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void N4Click() override;            // 修改显示列
    void DBGridEh1DblClick() override;  // hands the warehouse to the caller

  private:
    void openEditor(int mode);
};
extern Tck_jiben_frm* ck_jiben_frm;
