/*
 * Builds a launcher dialog from a list of sections. A banner carries the page caption painted on a
 * picture, and below it one group box per section lays out its bitmap buttons in rows of five.
 * Each button hands a copy of its LauncherButton to clicked(). That method tests the button's
 * right, then asks the page's mayOpen override, and only then opens the window named by the
 * button's form.
 */
#include "app/launcher.h"

#include "core/data/dm.h"
#include "core/platform/app.h"
#include "core/ui/bmpbutton.h"
#include "core/ui/uresourceload.h"
#include "core/ui/windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Columns per row in every section's grid, also used for the equal column stretch.
const int ButtonsPerRow = 5;
}

LauncherPage::LauncherPage(const QString& formName, const QString& caption,
                           const QList<LauncherSection>& sections, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(10);

    // The banner picture, with the page's name on it.
    QPixmap picture(App::path("data/image/top.jpg"));
    // Without the picture file the banner label gets an empty pixmap and no caption is drawn.
    if (!picture.isNull()) {
        QPainter p(&picture);
        QFont f = font();
        // The caption's pixel size is two fifths of the picture height: a 50 px high picture gives
        // 20 px text.
        f.setPixelSize(picture.height() * 2 / 5);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(picture.rect().adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    auto* banner = new QLabel(this);
    banner->setObjectName("Image1");
    banner->setPixmap(picture);
    banner->setScaledContents(true);
    banner->setFixedHeight(60);
    layout->addWidget(banner);

    for (const LauncherSection& section : sections) {
        auto* box = new QGroupBox(section.title, this);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        int i = 0;
        for (const LauncherButton& b : section.buttons) {
            auto* btn = new BmpButton(b.caption, box);
            btn->setObjectName(b.name);
            btn->setMinimumSize(132, 44);
            // The LauncherButton is captured by value, so the click does not need the sections
            // list after the constructor returns.
            connect(btn, &QAbstractButton::clicked, this, [this, b] { clicked(b); });
            // The place comes from the button's index: the seventh button (i = 6) goes to row 1,
            // column 1.
            grid->addWidget(btn, i / ButtonsPerRow, i % ButtonsPerRow);
            ++i;
        }
        for (int c = 0; c < ButtonsPerRow; ++c)
            grid->setColumnStretch(c, 1);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(14, 0, 14, 0);
        row->addWidget(box);
        layout->addLayout(row);
    }
    layout->addStretch();
    UResourceLoad::DrawBmpButtons(this);
}

BmpButton* LauncherPage::button(const QString& name) const {
    return findChild<BmpButton*>(name);
}

bool LauncherPage::mayOpen(const LauncherButton&) {
    return true;
}

void LauncherPage::clicked(const LauncherButton& b) {
    // A button with a null right skips the right test, and a refused right stops before mayOpen is
    // asked.
    if (b.right && !dm->CheckRight(b.right, b.refusal)) return;
    if (!mayOpen(b)) return;
    Windows::open(b.form, this);
}
