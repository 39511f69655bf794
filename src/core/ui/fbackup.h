#pragma once
// "数据备份/恢复": a backup of the database into a time-stamped folder, and a
// restore from a chosen backup file.

#include "core/data/dbbackup.h"
#include "core/ui/workwindow.h"

class QLineEdit;
class QProgressBar;
class QTabWidget;

class TFbackup : public WorkWindow {
    Q_OBJECT
  public:
    explicit TFbackup(QWidget* parent = nullptr);
    QTabWidget* RzPageControl1;
    QLineEdit* RzEdit1; // 备份路径
    QLineEdit* RzEdit2; // 恢复文件
    QProgressBar* RzProgressStatus1;
    QProgressBar* RzProgressStatus2;

  public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void RzBitBtn1Click(); // 备份
    void RzBitBtn3Click(); // 恢复
};
extern TFbackup* Fbackup;

// Backs the database up into `folder` and tells the user how it went: the
// copy written and where, or what could not be made and why. `wanted` is the
// backup folder of the settings when it was not there and `folder` took its
// place, which the user is told too.
DbBackup::Result BackupAndTell(const QString& folder, const QString& wanted = {});
