/*
 * Builds the main window: a blue top bar of picture buttons, a left bar of three sale buttons, the
 * member panel, a status bar with a one-second clock, and the 文件 and 帮助 menus. Each button and
 * menu slot either tests a right through dm and opens a window by form name, or hands the work to
 * the member panel. FormShow must run once the window is on screen; it performs the start-up steps
 * and ends the program when the login is not accepted or an error escapes. Closing asks whether to
 * back up first, and both clearing commands go through runClearing.
 */
#include "app/mainformhy.h"

#include "app/jiben_qc.h"
#include "app/memberpanel.h"
#include "app/shezhisp.h"
#include "app/shopapplication.h"
#include "app/tj_hycx.h"
#include "core/data/cleardata.h"
#include "core/data/clock.h"
#include "core/data/dbbackup.h"
#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/report/xlsxbook.h"
#include "core/ui/company.h"
#include "core/ui/fbackup.h"
#include "core/ui/log.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor; the destructor resets it only while it still points at this window.
TMainFormhy_frm* MainFormhy_frm = nullptr;

namespace {
// Refusal texts passed to dm->CheckRight; the slots choose one or the other per window.
const char* const NoRight = "没有权限";
const char* const YouHaveNoRight = "您没有权限";
// Skin file in the program folder; ApplySkin runs only when it exists.
const char* const SkinLibrary = "hypic.dll";
} // namespace

// The fixed size, which sizeHint also returns, keeps layouts from stretching the button. WA_Hover
// makes Qt repaint on mouse enter and leave, which the hover picture needs.
TPNGButton::TPNGButton(const QString& name, int tag, const QSize& size, QWidget* parent)
    : QAbstractButton(parent), m_tag(tag), m_size(size) {
    setObjectName(name);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

void TPNGButton::setImages(const QImage& normal, const QImage& over) {
    // A null image leaves the picture set before in place, so a skin without one of the two keeps
    // the older one.
    if (!normal.isNull()) ImageNormal = QPixmap::fromImage(normal);
    if (!over.isNull()) ImageOver = QPixmap::fromImage(over);
    update();
}

void TPNGButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A pressed button draws one pixel right and down, both for the picture and for the plain
    // caption.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    // The hover picture is used only while the mouse is over the button and that picture exists;
    // otherwise the normal one is drawn.
    const QPixmap& pic = (underMouse() && !ImageOver.isNull()) ? ImageOver : ImageNormal;
    if (!pic.isNull()) {
        // The picture is scaled to fit with its aspect kept, then centred. A 100×50 picture in an
        // 82×90 button becomes 82×41 and is drawn 24 px down.
        const QSize s = pic.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2) + shift, s), pic);
        return;
    }
    // No picture: a plain rounded button that names itself.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 8, 8);
    // Fill alpha is 70 under the mouse and 35 otherwise. The caption is the tool tip in the
    // palette's window-text colour, which the constructor makes white for the top bar.
    p.fillPath(path, underMouse() ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 35));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().translated(shift), Qt::AlignCenter | Qt::TextWordWrap, toolTip());
}

TPictureArea::TPictureArea(const QString& name, const QColor& from, const QColor& to, Qt::Orientation o,
                           QWidget* parent)
    : QWidget(parent), m_from(from), m_to(to), m_orientation(o) {
    setObjectName(name);
}

void TPictureArea::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void TPictureArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched over the whole widget, without keeping its aspect.
        p.drawImage(rect(), m_picture);
        return;
    }
    // A vertical area ends its gradient at (0, height) and a horizontal one at (width, 0), so
    // m_from is at the top or left and m_to at the bottom or right.
    QLinearGradient g(0, 0, m_orientation == Qt::Horizontal ? width() : 0,
                      m_orientation == Qt::Vertical ? height() : 0);
    g.setColorAt(0, m_from);
    g.setColorAt(1, m_to);
    p.fillRect(rect(), g);
}

TMainFormhy_frm::TMainFormhy_frm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainFormhy_frm");
    MainFormhy_frm = this;
    setMinimumSize(1000, 680);

    // Top bar: the banner and the picture buttons, whose captions are only hints.
    Image9 =
        new TPictureArea("Image9", QColor(0x1D, 0x5F, 0xAE), QColor(0x3A, 0x8F, 0xD9), Qt::Vertical, this);
    Image9->setFixedHeight(96);
    Image10 = new QLabel(Image9);
    Image10->setObjectName("Image10");
    Image10->setPixmap(QPixmap(App::path("data/image/top2.jpg")));
    auto* top = new QHBoxLayout(Image9);
    top->setContentsMargins(0, 0, 10, 0);
    top->setSpacing(2);
    top->addWidget(Image10);
    top->addStretch();
    const QSize topSize(82, 90);
    // Each top button's tag is 100 plus its picture number: ApplySkin subtracts 100, so PNGButton2
    // (tag 100) takes LEFT_0 and 退出 (tag 106) takes LEFT_6.
    const struct {
        TPNGButton** button;
        const char* name;
        const char* caption;
        int tag;
    } topButtons[] = {
        {&PNGButton2, "PNGButton2", "会员管理", 100},   {&PNGButton3, "PNGButton3", "事件提醒", 101},
        {&PNGButton4, "PNGButton4", "会员卡设置", 102}, {&PNGButton5, "PNGButton5", "商品设置", 103},
        {&PNGButton6, "PNGButton6", "统计查询", 104},   {&PNGButton7, "PNGButton7", "库存查看", 105},
        {&PNGButton9, "PNGButton9", "退出", 106},
    };
    for (const auto& b : topButtons) {
        *b.button = new TPNGButton(b.name, b.tag, topSize, Image9);
        (*b.button)->setToolTip(b.caption);
        // White caption text so the plain drawing reads on the blue bar.
        QPalette onBlue = (*b.button)->palette();
        onBlue.setColor(QPalette::WindowText, Qt::white);
        (*b.button)->setPalette(onBlue);
        top->addWidget(*b.button);
    }

    // Left bar: point of sale, sales document, count-card use.
    Image8 =
        new TPictureArea("Image8", QColor(0xE8, 0xF1, 0xFB), QColor(0xC9, 0xDC, 0xF2), Qt::Horizontal, this);
    Image8->setFixedWidth(132);
    auto* left = new QVBoxLayout(Image8);
    left->setContentsMargins(8, 18, 8, 18);
    left->setSpacing(14);
    const QSize leftSize(116, 104);
    // Tags 108, 107 and 109 give 前台收银 the pictures LEFT_8, 销售单 LEFT_7 and 计次消费 LEFT_9.
    PNGButton1 = new TPNGButton("PNGButton1", 108, leftSize, Image8);
    PNGButton1->setToolTip("前台收银");
    PNGButton8 = new TPNGButton("PNGButton8", 107, leftSize, Image8);
    PNGButton8->setToolTip("销售单");
    PNGButton12 = new TPNGButton("PNGButton12", 109, leftSize, Image8);
    PNGButton12->setToolTip("计次消费");
    for (TPNGButton* b : {PNGButton1, PNGButton8, PNGButton12})
        left->addWidget(b, 0, Qt::AlignHCenter);
    left->addStretch();

    memberPanel = new TMemberPanel(this);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Image8);
    // Stretch 1 gives the member panel all the width the 132 px left bar leaves.
    body->addWidget(memberPanel, 1);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Image9);
    // Stretch 1 gives the body all the height below the 96 px top bar.
    column->addLayout(body, 1);
    setCentralWidget(central);

    // Status bar: maker, operator, clock.
    RzStatusPane1 = new QLabel("岚樟软件", this);
    RzStatusPane1->setObjectName("RzStatusPane1");
    RzStatusPane2 = new QLabel("操作员：", this);
    RzStatusPane2->setObjectName("RzStatusPane2");
    RzClockStatus1 = new QLabel(this);
    RzClockStatus1->setObjectName("RzClockStatus1");
    RzStatusPane1->setMinimumWidth(160);
    RzStatusPane2->setMinimumWidth(220);
    statusBar()->addWidget(RzStatusPane1);
    // Stretch 1 lets the operator pane take the free width; the clock, added as permanent, stays
    // at the right end.
    statusBar()->addWidget(RzStatusPane2, 1);
    statusBar()->addPermanentWidget(RzClockStatus1);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this,
            [this] { RzClockStatus1->setText(Clock::now().toString("yyyy-MM-dd HH:mm:ss")); });
    m_clock->start(1000);
    // The time is also set at once, because the timer's first timeout comes only a second after
    // start.
    RzClockStatus1->setText(Clock::now().toString("yyyy-MM-dd HH:mm:ss"));

    buildMenus();

    connect(PNGButton1, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton1Click);
    connect(PNGButton2, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton2Click);
    connect(PNGButton3, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton3Click);
    connect(PNGButton4, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton4Click);
    connect(PNGButton5, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton5Click);
    connect(PNGButton6, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton6Click);
    connect(PNGButton7, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton7Click);
    connect(PNGButton8, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton8Click);
    connect(PNGButton9, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton9Click);
    connect(PNGButton12, &QAbstractButton::clicked, this, &TMainFormhy_frm::PNGButton12Click);
}

TMainFormhy_frm::~TMainFormhy_frm() {
    if (MainFormhy_frm == this) MainFormhy_frm = nullptr;
}

void TMainFormhy_frm::buildMenus() {
    // Adds an action with the given object name to the menu and connects its triggered signal to
    // the member slot.
    auto item = [this](QMenu* menu, const char* name, const char* text, void (TMainFormhy_frm::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu("文件");
    file->setObjectName("N1");
    item(file, "N2", "升级数据库", &TMainFormhy_frm::N2Click);
    item(file, "N3", "备份恢复", &TMainFormhy_frm::N3Click);
    item(file, "N4", "用户及权限", &TMainFormhy_frm::N4Click);
    file->addSeparator();
    item(file, "N7", "清除所有数据", &TMainFormhy_frm::N7Click);
    item(file, "N8", "保留基本数据", &TMainFormhy_frm::N8Click);
    file->addSeparator();
    item(file, "N5", "登陆", &TMainFormhy_frm::N5Click);
    item(file, "N6", "公司信息", &TMainFormhy_frm::N6Click);
    QMenu* folder = file->addMenu("备份路径");
    folder->setObjectName("N9");
    item(folder, "N10", "设置备份路径", &TMainFormhy_frm::N10Click);
    item(folder, "N11", "打开备份路径", &TMainFormhy_frm::N11Click);
    QMenu* help = menuBar()->addMenu("帮助");
    help->setObjectName("N12");
    item(help, "N13", "使用说明", &TMainFormhy_frm::N13Click);
    // These actions sit directly on the menu bar and run their slot when clicked, with no menu
    // opening under them.
    auto top = [this](const char* name, const char* text, void (TMainFormhy_frm::*slot)()) {
        QAction* a = menuBar()->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    top("N14", "在线咨询", &TMainFormhy_frm::N14Click);
    top("N15", "视频帮助", &TMainFormhy_frm::N15Click);
}

// The App::ending check keeps a program already being ended, for example by a refused login, from
// being ended again with code 1.
void TMainFormhy_frm::FormShow() {
    // An error of the first showing (another PC keeping the file locked) is
    // shown like any other; without a login the program cannot go on.
    if (!ShopApplication::guarded([this] { firstShowing(); }) && !App::ending()) App::endProgram(1);
}

void TMainFormhy_frm::firstShowing() {
    // Workbooks a killed export was making are of no use to anyone.
    XlsxBook::removeLeftovers();
    // A missing resource file is reported, but the start goes on: skipping the
    // login would leave a session without a login.
    QString error;
    if (!UResourceLoad::LoadResources(&error)) Prompt::error(error);
    // The company dialog runs only while no company name is stored. If the program is ending after
    // it, the login is never shown.
    if (Company::name().isEmpty()) Windows::showModal(Company_frm, this);
    if (App::ending()) return;
    // A login that is not accepted ends the program with code 0. The ending check avoids ending it
    // twice.
    if (Windows::showModal(Form5, this) != QDialog::Accepted) {
        if (!App::ending()) App::endProgram(0);
        return;
    }
    // Caption and operator are shown only after the login, since the operator text reads
    // dm->LoginName.
    showCaption();
    showOperator();
    // Without the skin file the buttons keep their plain drawing and the bars their gradients.
    if (QFile::exists(App::path(SkinLibrary))) ApplySkin();
}

void TMainFormhy_frm::showCaption() {
    // The caption is the OEM product text followed directly by the company name, with no
    // separator. It is rebuilt whenever the company may have changed.
    const QString title = UResourceLoad::oemValue("softvernew");
    const QString company = Company::name();
    setWindowTitle(title + company);
}

void TMainFormhy_frm::showOperator() {
    RzStatusPane1->setText("岚樟软件");
    RzStatusPane2->setText("操作员：" + dm->LoginName);
}

void TMainFormhy_frm::ApplySkin() {
    ResourceLibrary skin(SkinLibrary);
    // A skin that fails to load is reported and nothing on screen changes.
    if (!skin.load()) {
        Prompt::error(UResourceLoad::brokenFileText(SkinLibrary));
        return;
    }
    // Every picture button picks its pair by tag: tag 104 (统计查询) takes LEFT_4 as normal and
    // LEFT_DOWN_4 as hover picture.
    for (TPNGButton* b : findChildren<TPNGButton*>()) {
        const int n = b->tag() - 100;
        b->setImages(skin.image("FILE", QString("LEFT_%1").arg(n)),
                     skin.image("FILE", QString("LEFT_DOWN_%1").arg(n)));
    }
    // If the skin gives a null image, the area keeps drawing its gradient.
    Image9->setPicture(skin.image("FILE", "TOP_bg"));
    Image8->setPicture(skin.image("FILE", "Left_bg"));
}

QString TMainFormhy_frm::closeQuestionText() {
    // The empty entries make the blank lines that separate the question, the three answers and the
    // note on the default folder.
    return QStringList{"是否备份后退出",
                       "",
                       "是：备份后退出",
                       "否：直接退出",
                       "取消：继续停留在主界面",
                       "",
                       "如果没有设置默认备份在安装目录下的code文件夹下"}
        .join('\n');
}

bool TMainFormhy_frm::FormCloseQuery() {
    // While the program is already ending, the window closes without asking.
    if (App::ending()) return true;
    const Prompt::Button answer =
        Prompt::question(closeQuestionText(), "提示",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Yes backs up and then closes, No closes at once, and any other answer, Cancel included,
    // keeps the window open.
    if (answer == QMessageBox::Yes) BackupOnClose();
    return answer == QMessageBox::Yes || answer == QMessageBox::No;
}

void TMainFormhy_frm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // An accepted close ends the whole program with code 0, unless it is ending already.
    if (!App::ending()) App::endProgram(0);
}

void TMainFormhy_frm::BackupOnClose() {
    // The folder chosen with 设置备份路径 is read from the ini file and passed through
    // DbBackup::cleanFolder before use.
    const QString wanted = DbBackup::cleanFolder(dm->RzRegIniFile1.readString("savefile", "path"));
    if (!wanted.isEmpty() && QDir(wanted).exists()) {
        BackupAndTell(wanted);
        return;
    }
    // No backup folder set, or one on a removable disk that is not plugged in.
    BackupAndTell(App::path("code"), wanted);
}

void TMainFormhy_frm::openGuarded(const QString& right, const QString& refusal, const QString& form) {
    // An empty right opens the window with no test; a refused right opens nothing.
    if (!right.isEmpty() && !dm->CheckRight(right, refusal)) return;
    Windows::open(form, this);
}

// The point of sale and the sales document sell to the member chosen in the panel.
void TMainFormhy_frm::PNGButton1Click() {
    // The right is tested here. The panel then opens the point of sale maximised (true) with the
    // current member.
    if (dm->CheckRight("xs_xspos_frm", NoRight)) memberPanel->OpenSalesWindow("xs_xspos_frm", true);
}
void TMainFormhy_frm::PNGButton2Click() {
    openGuarded("kh_jiben_frm", YouHaveNoRight, "kh_jiben_frm");
}
void TMainFormhy_frm::PNGButton3Click() {
    openGuarded("hytixing_frm", YouHaveNoRight, "hytixing_frm");
}
void TMainFormhy_frm::PNGButton4Click() {
    openGuarded("hycard_frm", YouHaveNoRight, "hycard_frm");
}
void TMainFormhy_frm::PNGButton5Click() {
    // 商品设置 and 统计查询 open their dialogs modally with no right test.
    Windows::showModal(shezhisp_frm, this);
}
void TMainFormhy_frm::PNGButton6Click() {
    Windows::showModal(tj_hycx_frm, this);
}
void TMainFormhy_frm::PNGButton7Click() {
    openGuarded("kc_frm", NoRight, "kc_frm");
}
void TMainFormhy_frm::PNGButton8Click() {
    if (dm->CheckRight("xs_xs_frm", NoRight)) memberPanel->OpenSalesWindow("xs_xs_frm", false);
}
void TMainFormhy_frm::PNGButton9Click() {
    // Ends with code 0 through App::endProgram; FormCloseQuery asks nothing once App::ending()
    // holds.
    App::endProgram(0);
}

void TMainFormhy_frm::PNGButton12Click() {
    // The member panel checks for a chosen member and tests the count-card right itself.
    memberPanel->UseCountCard();
}

void TMainFormhy_frm::N2Click() {
    Windows::open("updata_frm", this);
}
void TMainFormhy_frm::N3Click() {
    Windows::open("Fbackup", this);
    showCaption(); // a restore brings another company row
}
void TMainFormhy_frm::N4Click() {
    openGuarded("logpass_frm", NoRight, "logpass_frm");
}
void TMainFormhy_frm::N7Click() {
    // The question comes before the right test, so a user without the right is asked first and
    // refused after.
    if (!Prompt::confirm("是否清除所有数据")) return;
    if (!dm->CheckRight("MainForm_frm_N7", YouHaveNoRight)) return;
    runClearing([] { ClearData::all(); });
}

void TMainFormhy_frm::N8Click() {
    if (!Prompt::confirm("是否清除业务数据")) return;
    // The boxes are read when 确定 closes the dialog, before it is freed.
    ClearData::KeepOptions options;
    // The setup lambda connects accepted so Options() is copied into the local options while the
    // dialog still exists. A dialog closed any other way returns before the right test.
    const int answer = Windows::showModal<Tjiben_qc_frm>(jiben_qc_frm, this, [&options](Tjiben_qc_frm* w) {
        connect(w, &QDialog::accepted, w, [&options, w] { options = w->Options(); });
    });
    if (answer != QDialog::Accepted) return;
    // Keeping basic data is guarded by the same right as clearing everything, MainForm_frm_N7.
    if (!dm->CheckRight("MainForm_frm_N7", YouHaveNoRight)) return;
    // options is captured by value, so the clearing works on its own copy.
    runClearing([options] { ClearData::keepBasic(options); });
}

// Either clearing runs in one transaction: on an error nothing is cleared.
void TMainFormhy_frm::runClearing(const std::function<void()>& clear) {
    // The operator pane shows progress while clear runs; showOperator puts the operator text back
    // after success or a DbError.
    RzStatusPane2->setText("正在清除数据......");
    try {
        clear();
    } catch (const DbError& e) {
        showOperator();
        Prompt::error("清除失败：" + e.reason());
        return;
    }
    showOperator();
    // The caption is rebuilt after clearing so it shows the company name as now stored.
    showCaption();
    Prompt::message("清除完成");
}

void TMainFormhy_frm::N5Click() {
    // A new login that is not accepted ends the program, as at start; an accepted one updates the
    // operator pane.
    if (Windows::showModal(Form5, this) != QDialog::Accepted) {
        if (!App::ending()) App::endProgram(0);
        return;
    }
    showOperator();
}

void TMainFormhy_frm::N6Click() {
    Windows::showModal(Company_frm, this);
    // The caption is rebuilt after the company dialog closes, so it shows the name then stored.
    showCaption();
}

void TMainFormhy_frm::N10Click() {
    const QString folder =
        Prompt::chooseFolder("设置备份路径", dm->RzRegIniFile1.readString("savefile", "path"));
    // A cancelled chooser gives an empty folder and nothing is written; a failed write shows the
    // ini file's failure text.
    if (!folder.isEmpty() && !dm->RzRegIniFile1.writeString("savefile", "path", folder))
        Prompt::message(dm->RzRegIniFile1.writeFailure());
}

void TMainFormhy_frm::N11Click() {
    const QString folder = App::path("code");
    // mkpath creates the code folder first if missing, so there is always a folder to open.
    QDir().mkpath(folder);
    OpenWithDesktop(folder);
}

void TMainFormhy_frm::N13Click() {
    const QString manual = App::path("help.doc");
    // A missing manual gives a message instead of an attempt to open it.
    if (!QFile::exists(manual)) {
        Prompt::message(UResourceLoad::missingFileText("help.doc"));
        return;
    }
    OpenWithDesktop(manual);
}

void TMainFormhy_frm::N14Click() {
    Windows::open("zx_frm", this);
}
void TMainFormhy_frm::N15Click() {
    Windows::open("sp_frm", this);
}
