#pragma once
// The supplier list: master-data window and the supplier picker of the
// purchase and supplier-return windows and their lists.

#include "core/ui/b_jiben.h"
#include "masterdata/suppliers.h"

class QToolButton;

class Tghs_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tghs_jiben_frm(QWidget* parent = nullptr);

    // Opens the list for choosing a supplier: Enter or a double click hands it
    // to the opener's receiver.
    static int choose(QWidget* parent, const Picker::Request<Picker::Take>& request);

    int EditMode = 0;           // 0 add, 1 edit: read by the editor
    QToolButton* RzToolButton4; // 导出
    QToolButton* RzToolButton5; // 单独发短信
    QToolButton* RzToolButton6; // 群发短信
    QAction* N5;                // 往来打款
    QAction* N6;                // 单独发短信
    QAction* N7;                // 群发短信

  public slots:
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void RzToolButton4Click();          // 导出
    void N4Click() override;            // 修改显示列
    void N5Click();                     // 往来打款
    void SendOneClick();
    void SendAllClick();

  protected:
    std::optional<References::Kind> ChoiceKind() const override { return References::Kind::Supplier; }

  private:
    void openEditor(int mode);
};
extern Tghs_jiben_frm* ghs_jiben_frm;
