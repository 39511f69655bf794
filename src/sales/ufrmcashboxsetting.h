#pragma once
// Cash-drawer settings "钱箱设置", section [CashBoxSetting] of "data/sys.ini":
// whether the cash checkout opens the drawer, the port the command goes to (a
// port or device, or the receipt printer's print queue) and the printer family
// that decides the command.

#include "core/data/recordedit.h"
#include "core/ui/workwindow.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmCashBoxSetting : public WorkWindow {
    Q_OBJECT
  public:
    explicit TfrmCashBoxSetting(QWidget* parent = nullptr);

    QCheckBox* ckCashBoxAvaiable; // 启用结账时候开启钱箱钱箱
    QComboBox* cbPort;            // 端口
    QComboBox* cbPrint;           // 打印机类型
    QPushButton* Button1;         // 确定
    QPushButton* Button2;         // 取消

    void LoadSettings();
    // Why the port cannot be kept: empty, or changed to a plain file or to a
    // queue that the print service does not confirm; empty text when it can.
    QString PortRefusal() const;
    // Writes the keys changed here since the settings were shown; false when
    // the settings file could not be written.
    bool SaveSettings();

  public slots:
    void Button1Click();
    void Button2Click();

  private:
    QString m_loadedPort;            // the port as LoadSettings showed it
    RecordEdit::Values Keys() const; // the keys as the controls give them
    RecordEdit::Values m_shown;      // and as they were shown
};

extern TfrmCashBoxSetting* frmCashBoxSetting;
