#pragma once
// The warehouse list: master-data window and the warehouse picker of the
// document and goods-composition windows. The gift warehouse is left out.

#include "core/ui/b_jiben.h"
#include "masterdata/warehouses.h"

#include <functional>

class Tck_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tck_jiben_frm(QWidget* parent = nullptr);

    int EditMode = 0; // 0 add, 1 edit: read by the editor

    // A caller that may refuse the chosen warehouse (the transfer bill, which
    // knows the side being chosen) registers its hand-over here; a refusal it
    // returns is shown and the picker stays open. Other callers register a
    // plain Picker::Take with "ck_jiben_frm".
    using TakeWarehouse = std::function<QString(const QString& name, const QString& code)>;
    static void addCaller(const QString& form, const TakeWarehouse& take);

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
