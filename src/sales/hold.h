#pragma once
// Held-bill chooser "解挂单据": this PC's bills on hold in "pos.mdb", one row
// per bill with its quantity and amount; the caller resumes the chosen one.

#include "core/ui/workwindow.h"

class DataGrid;
class QPushButton;

class Thold_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Thold_frm(QWidget* parent = nullptr);

    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Shows the held bills; the chosen bill's hold number, or false when cancelled.
    static bool Choose(QWidget* parent, int* holdNo);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click();
    void RzBitBtn2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern Thold_frm* hold_frm;
