#pragma once
// The help page "视频帮助": the maker's help videos, one button each, an
// advertisement picture that leads to the maker's home page, and the way to the
// feedback window. The addresses come from section `web` of "data/sys.ini".

#include "core/ui/workwindow.h"

class BmpButton;
class QLabel;
class QFrame;

class Tsp_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tsp_frm(QWidget* parent = nullptr);

    BmpButton* RzBmpButton1;  // 会员管理视频帮助
    BmpButton* RzBmpButton8;  // 商品设置视频帮助
    BmpButton* RzBmpButton10; // 会员设置视频帮助
    BmpButton* RzBmpButton18; // 销售管理视频帮助
    BmpButton* RzBmpButton9;  // 其他功能视频帮助
    QFrame* RzPanel1;
    QLabel* Image1;
    QPushButton* Button1; // 现在联系我们

  public slots:
    void FormShow() override;
    void Image1Click();
    void Button1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Tsp_frm* sp_frm;
