#pragma once
// The main window.

#include <QMainWindow>

class TMainFormhy_frm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFormhy_frm(QWidget* parent = nullptr);
    ~TMainFormhy_frm() override;
};

extern TMainFormhy_frm* MainFormhy_frm;
