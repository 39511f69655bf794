/*
 * Builds the two-page database upgrade wizard and registers it under the form name "updata_frm".
 * btnNext first turns from the advice page to the log page, then closes the window. Button1 runs
 * Upgrade::run and appends each reported line to mmLog. Through the static Register, other code
 * opens the window by form name with showModal, which keeps updata_frm pointing at the instance
 * only while it is open.
 */
#include "core/ui/updata.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/upgrade.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

Tupdata_frm* updata_frm = nullptr;
// The factory is registered during static initialisation, before main runs, so
// Windows::open("updata_frm") works from the start; each opening builds a new window and deletes
// it after exec returns.
static Windows::Register<Tupdata_frm> reg("updata_frm", updata_frm);

Tupdata_frm::Tupdata_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("updata_frm");
    setWindowTitle("升级数据库");
    resize(480, 360);
    auto* header = new QLabel("数据库升级向导：", this);
    header->setObjectName("Label1");

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");

    auto* page1 = new QWidget(PageControl1);
    page1->setObjectName("TabSheet1");
    auto* advice =
        new QLabel(QStringList{"☉本向导将前一版本的数据库升级至当前版本。",
                               "☉每安装好升级版本后首先运行本向导，", "☉本向导只需成功执行一次即可。", "",
                               "☆注意：请在升级前备份数据库文件，", "以做到有备无患！"}
                       .join('\n'),
                   page1);
    advice->setObjectName("Memo1");
    auto* v1 = new QVBoxLayout(page1);
    v1->addWidget(advice);
    v1->addStretch();
    PageControl1->addWidget(page1);

    auto* page2 = new QWidget(PageControl1);
    page2->setObjectName("TabSheet2");
    auto* logLabel = new QLabel("升级信息：", page2);
    mmLog = new QPlainTextEdit(page2);
    mmLog->setObjectName("mmLog");
    mmLog->setReadOnly(true);
    Button1 = NamedButton(page2, "Button1", "开始升级");
    auto* v2 = new QVBoxLayout(page2);
    v2->addWidget(logLabel);
    v2->addWidget(mmLog, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button1);
    v2->addLayout(row);
    PageControl1->addWidget(page2);

    btnNext = NamedButton(this, "btnNext", "下一步-->");
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(btnNext);
    auto* v = new QVBoxLayout(this);
    v->addWidget(header);
    v->addWidget(PageControl1, 1);
    v->addLayout(foot);

    connect(btnNext, &QPushButton::clicked, this, &Tupdata_frm::btnNextClick);
    connect(Button1, &QPushButton::clicked, this, &Tupdata_frm::Button1Click);
}

void Tupdata_frm::btnNextClick() {
    // Page 0 is the advice and page 1 is the log. The first press shows the log and relabels the
    // button as close; any later press calls accept, which ends the modal exec that showModal
    // started.
    if (PageControl1->currentIndex() == 0) {
        PageControl1->setCurrentIndex(1);
        btnNext->setText("关闭(&C)");
    } else {
        accept();
    }
}

// A failing statement ends the run with the database's message; since every
// step tests first, the next press goes on where this one stopped.
void Tupdata_frm::Button1Click() {
    try {
        // The callback runs for every line the upgrade reports, so the log fills while the steps
        // run rather than at the end.
        Upgrade::run([this](const QString& line) { mmLog->appendPlainText(line); });
    } catch (const DbError& e) {
        // The lookups are refreshed before the error is shown because the steps that finished
        // before the failing one have already changed the database.
        dm->RefreshLookups();
        Prompt::error(e.reason());
        return;
    }
    dm->RefreshLookups(); // the company row may have gained columns
}
