#pragma once
// The add/edit dialog base: one page "主要信息" for the heir's fields, 确定
// (the heir's action) and 取消 (closes). Enter moves the focus to the next
// control instead of pressing a button.

#include "core/workwindow.h"

class QPushButton;
class QTabWidget;

class Tb_caozuo_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tb_caozuo_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;     // "主要信息": the heir's fields go here
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

  public slots:
    virtual void RzBitBtn1Click() {}
    virtual void RzBitBtn2Click(); // close
    // Returns true when the key was used (Enter: focus to the next control).
    virtual bool FormKeyDown(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
