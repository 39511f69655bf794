#pragma once
// "升级数据库": the wizard that brings a database of an earlier version up to
// date; a page of advice, then the log page with "开始升级".

#include "core/ui/workwindow.h"

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class Tupdata_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tupdata_frm(QWidget* parent = nullptr);
    QStackedWidget* PageControl1; // the pages, without tabs
    QPushButton* btnNext;
    QPlainTextEdit* mmLog;
    QPushButton* Button1; // 开始升级

  public slots:
    void btnNextClick();
    void Button1Click();
};
extern Tupdata_frm* updata_frm;
