/*
 * Backup and restore window with two tabs, both built by the same page helper, each holding a path
 * edit, a "..." browse button, a progress bar, an action button and 取消. The constructor finds the
 * buttons again by the object names given to page, so those names tie the two together. Backing up
 * goes through BackupAndTell, which turns DbBackup's result into a message and returns it so the
 * bar can end at 100 or 0. Restoring calls DbBackup::restore and shows its reason on failure.
 */
#include "core/ui/fbackup.h"

#include "core/data/dbbackup.h"
#include "core/platform/app.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFbackup* Fbackup = nullptr;
static Windows::Register<TFbackup> reg("Fbackup", Fbackup);

namespace {
// One page: the path with its "..." button, the progress, the action and 取消.
QWidget* page(TFbackup* w, QLineEdit*& edit, const char* editName, const QString& pathLabel,
              const char* browseName, QProgressBar*& progress, const char* progressName,
              const QString& progressLabel, const char* actionName, const QString& actionText,
              const char* cancelName) {
    // edit and progress are references to the window's members, so setting them here fills that
    // tab's edit and progress bar. The browse and action buttons are only named here and are
    // connected later by name.
    auto* p = new QWidget(w);
    auto* form = new QFormLayout;
    edit = new QLineEdit(p);
    edit->setObjectName(editName);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edit, 1);
    QPushButton* browse = NamedButton(p, browseName, "...");
    pathRow->addWidget(browse);
    form->addRow(pathLabel, pathRow);
    progress = new QProgressBar(p);
    progress->setObjectName(progressName);
    progress->setValue(0);
    form->addRow(progressLabel, progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* action = NamedButton(p, actionName, actionText);
    QPushButton* cancel = NamedButton(p, cancelName, "取消");
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(p);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(buttons);
    // 取消 on either tab rejects the whole window.
    QObject::connect(cancel, &QPushButton::clicked, w, &QDialog::reject);
    return p;
}
} // namespace

TFbackup::TFbackup(QWidget* parent) : WorkWindow(parent) {
    setObjectName("Fbackup");
    setWindowTitle("数据备份/恢复");
    resize(460, 220);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    RzPageControl1->addTab(page(this, RzEdit1, "RzEdit1", "备份路径：", "SpeedButton1", RzProgressStatus1,
                                "RzProgressStatus1", "备份进度：", "RzBitBtn1", "备份", "RzBitBtn2"),
                           "数据备份");
    RzPageControl1->addTab(page(this, RzEdit2, "RzEdit2", "恢复文件：", "SpeedButton2", RzProgressStatus2,
                                "RzProgressStatus2", "恢复进度：", "RzBitBtn3", "恢复", "RzBitBtn4"),
                           "数据恢复");
    auto* v = new QVBoxLayout(this);
    v->addWidget(RzPageControl1);
    RzEdit1->setText(QDir::toNativeSeparators(App::path("databak/")));
    // findChild looks up the names passed to page; a renamed button gives nullptr here, and its
    // connect fails. The 取消 buttons are already connected inside page.
    connect(findChild<QPushButton*>("SpeedButton1"), &QPushButton::clicked, this,
            &TFbackup::SpeedButton1Click);
    connect(findChild<QPushButton*>("SpeedButton2"), &QPushButton::clicked, this,
            &TFbackup::SpeedButton2Click);
    connect(findChild<QPushButton*>("RzBitBtn1"), &QPushButton::clicked, this, &TFbackup::RzBitBtn1Click);
    connect(findChild<QPushButton*>("RzBitBtn3"), &QPushButton::clicked, this, &TFbackup::RzBitBtn3Click);
}

// The name chosen in the save dialog becomes the backup folder.
void TFbackup::SpeedButton1Click() {
    // Cancelling the dialog returns an empty name, which keeps the edit's text.
    const QString f = Prompt::saveFile("备份路径", RzEdit1->text(), "db (*.bak)");
    if (!f.isEmpty()) RzEdit1->setText(f);
}

void TFbackup::SpeedButton2Click() {
    // The undo copy of the last restore can be chosen too, to take it back.
    const QString f = Prompt::openFile("恢复文件", RzEdit2->text(), "db (*.dat);;txl.mdb.old (txl.mdb.old)");
    if (!f.isEmpty()) RzEdit2->setText(f);
}

void TFbackup::RzBitBtn1Click() {
    // Blanks around the typed path are dropped before use.
    const QString folder = RzEdit1->text().trimmed();
    if (folder.isEmpty()) {
        Prompt::message("请指定备份路径！", "提示信息");
        return;
    }
    // The program's data folder must exist before a backup is tried.
    if (!QDir(App::path("data")).exists()) {
        Prompt::message("没有找到目标文件！", "提示信息");
        return;
    }
    // The bar shows 40 while the backup runs, then 100 on success or 0 on either failure.
    RzProgressStatus1->setValue(40);
    RzProgressStatus1->setValue(BackupAndTell(folder) == DbBackup::Result::Ok ? 100 : 0);
}

DbBackup::Result BackupAndTell(const QString& folder, const QString& wanted) {
    QString file;
    QString why;
    const DbBackup::Result result = DbBackup::backup(folder, &file, &why);
    // Each of the three results handled gets its own message and title, with DbBackup's reason
    // appended on failure.
    switch (result) {
    case DbBackup::Result::FolderFailed:
        Prompt::message("不能创建备份路径！\n" + why, "提示信息");
        break;
    case DbBackup::Result::CopyFailed:
        Prompt::message("数据库备份失败！\n" + why, "系统提示");
        break;
    case DbBackup::Result::Ok: {
        QString text = "数据库备份成功！\n备份文件：" + QDir::toNativeSeparators(file);
        // When a wanted path is given, the message also says it did not exist and names it; the
        // backup button here passes only the folder.
        if (!wanted.isEmpty())
            text += QString("\n设置的备份路径 %1 不存在（如移动磁盘没有插上），已备份到程序文件夹中。")
                        .arg(QDir::toNativeSeparators(wanted));
        Prompt::message(text, "系统提示");
        break;
    }
    }
    return result;
}

void TFbackup::RzBitBtn3Click() {
    // The wait cursor is removed before the message is shown, so the message box does not appear
    // under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RzProgressStatus2->setValue(50);
    QString why;
    // The file path is passed as typed, without trimming. On failure the message is DbBackup's
    // reason alone.
    const bool ok = DbBackup::restore(RzEdit2->text(), &why);
    RzProgressStatus2->setValue(ok ? 100 : 0);
    QApplication::restoreOverrideCursor();
    Prompt::message(ok ? QString("数据恢复成功！") : why, "系统提示");
}
