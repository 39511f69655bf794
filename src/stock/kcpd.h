#pragma once
// The stocktaking history "盘点明细": the counts of a date range with their
// gain or loss and its value.

#include "core/ui/workwindow.h"

class DataGrid;
class QDateEdit;
class QMenu;
class QPushButton;

class Tkcpd_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkcpd_frm(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // from
    QDateEdit* DateTimePicker2; // to
    QPushButton* RzBitBtn1;     // 查找
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

  public slots:
    void FormActivate() override;
    void RzBitBtn1Click();
};
extern Tkcpd_frm* kcpd_frm;
