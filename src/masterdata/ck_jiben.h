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

    // Opens the list for choosing a warehouse: Enter or a double click hands
    // it to the opener's receiver, which may refuse it (the transfer, which
    // knows the side being chosen): the refusal is shown and the list stays open.
    static int choose(QWidget* parent, const Picker::Request<Picker::TakeOrRefuse>& request);

  public slots:
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void N4Click() override;            // 修改显示列

  protected:
    std::optional<References::Kind> ChoiceKind() const override { return References::Kind::Warehouse; }

  private:
    void openEditor(int mode);
};
extern Tck_jiben_frm* ck_jiben_frm;
