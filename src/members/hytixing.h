#pragma once
// Member reminders: members whose birthday falls within the next days, and
// the shop's own reminders (once, weekly or monthly) that are due today. From
// the birthday page the staff send SMS to one member or to all listed ones.

#include "core/ui/workwindow.h"
#include "members/reminders.h"

class DataGrid;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class Thytixing_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Thytixing_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;      // 生日提醒
    QWidget* TabSheet2;      // 其它提醒
    QLineEdit* RzEdit1;      // 提前天数
    QPushButton* RzBitBtn1;  // 查找
    QPushButton* RzBitBtn2;  // 群发短信
    QPushButton* RzBitBtn3;  // 单独发短信
    QPushButton* RzBitBtn4;  // 当日提醒
    QPushButton* RzBitBtn5;  // 删除提醒
    QPushButton* RzBitBtn6;  // 添加提醒
    QPushButton* RzBitBtn7;  // 全部提醒
    DataGrid* DBGridEh1;     // birthdays
    DataGrid* DBGridEh2;     // other reminders
    QPlainTextEdit* RzMemo1; // the current reminder's text
    QMenu* PopupMenu1;

  public slots:
    void FormShow() override;
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void RzBitBtn5Click();
    void RzBitBtn6Click();
    void RzBitBtn7Click();
    void N1Click(); // 保存布局

  private:
    void showQuery(DataGrid* grid, const Reminders::Query& q);
    void showContext();
    void restoreLayouts();
};
extern Thytixing_frm* hytixing_frm;
