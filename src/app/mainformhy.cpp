#include "app/mainformhy.h"

#include <QLabel>
#include <QStatusBar>

TMainFormhy_frm* MainFormhy_frm = nullptr;

TMainFormhy_frm::TMainFormhy_frm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainFormhy_frm");
    MainFormhy_frm = this;
    statusBar()->addWidget(new QLabel("岚樟软件"));
}

TMainFormhy_frm::~TMainFormhy_frm()
{
    if (MainFormhy_frm == this) MainFormhy_frm = nullptr;
}
