/*
 * Builds the help window: five buttons in a grid of three columns, each opening the address
 * configured under its key, a picture that opens the "homepage" address when clicked, and a button
 * that shows zx_frm modally. Feedback::address is asked at click time, so an empty address makes
 * that click do nothing.
 */
#include "app/sp.h"

#include "app/zx.h"
#include "core/ui/bmpbutton.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tsp_frm* sp_frm = nullptr;
static Windows::Register<Tsp_frm> reg("sp_frm", sp_frm);

namespace {
// Opens the configured page; a button without an address does nothing.
void openAddress(const QString& key) {
    const QString url = Feedback::address(key);
    if (!url.isEmpty()) OpenWithDesktop(url);
}
} // namespace

Tsp_frm::Tsp_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("sp_frm");
    setWindowTitle("视频帮助");

    // Each entry carries the address of a member pointer, so the loop can both build the button
    // and store it in its named field.
    const struct {
        BmpButton** button;
        const char* name;
        const char* caption;
        const char* address;
    } videos[] = {{&RzBmpButton1, "RzBmpButton1", "会员管理视频帮助", "video1"},
                  {&RzBmpButton8, "RzBmpButton8", "商品设置视频帮助", "video2"},
                  {&RzBmpButton10, "RzBmpButton10", "会员设置视频帮助", "video3"},
                  {&RzBmpButton18, "RzBmpButton18", "销售管理视频帮助", "video4"},
                  {&RzBmpButton9, "RzBmpButton9", "其他功能视频帮助", "video5"}};
    auto* buttons = new QGridLayout;
    int i = 0;
    for (const auto& v : videos) {
        auto* b = new BmpButton(v.caption, this);
        b->setObjectName(v.name);
        b->setMinimumSize(150, 44);
        // The key is copied into a QString and captured by value, so each lambda keeps its own key
        // after the loop moves on.
        const QString key = v.address;
        connect(b, &QAbstractButton::clicked, this, [key] { openAddress(key); });
        // Row i / 3 and column i % 3 give rows of three: i = 4 lands in row 1, column 1.
        buttons->addWidget(b, i / 3, i % 3);
        *v.button = b;
        ++i;
    }

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName("RzPanel1");
    RzPanel1->setFrameShape(QFrame::StyledPanel);
    Image1 = new QLabel(RzPanel1);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal; eventFilter turns a mouse release on it into Image1Click.
    Image1->installEventFilter(this);
    auto* panelLayout = new QVBoxLayout(RzPanel1);
    panelLayout->addWidget(Image1);

    Button1 = NamedButton(this, "Button1", "现在联系我们");
    connect(Button1, &QPushButton::clicked, this, &Tsp_frm::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // Stretch 1 gives the picture panel all spare height, leaving the button rows and Button1 at
    // their own size.
    layout->addWidget(RzPanel1, 1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(560, 420);

    UResourceLoad::DrawBmpButtons(this);
    move(WorkArea::rect().topLeft());
}

void Tsp_frm::FormShow() {
    // Replaces the constructor's title "视频帮助" each time the window is shown, and the picture is
    // filled at that time.
    setWindowTitle("欢迎联系我们");
    Feedback::showAdvert(Image1);
}

bool Tsp_frm::eventFilter(QObject* watched, QEvent* e) {
    // The event is still handed to the base class, so the label's own handling of the release goes
    // on.
    if (watched == Image1 && e->type() == QEvent::MouseButtonRelease) Image1Click();
    return WorkWindow::eventFilter(watched, e);
}

void Tsp_frm::Image1Click() {
    openAddress("homepage");
}

void Tsp_frm::Button1Click() {
    Windows::showModal(zx_frm, this);
}
