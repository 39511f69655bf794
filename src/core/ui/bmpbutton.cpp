/*
 * Paints a push button from an up pixmap and a down pixmap and draws the caption over them. Pixels
 * of one key colour are made fully transparent. setBitmaps prepares both pixmaps once, and
 * paintEvent picks one for each state. Until setBitmaps is called, sizing and painting fall back
 * to QPushButton.
 */
#include "core/ui/bmpbutton.h"

#include <QPainter>

namespace {
QPixmap withTransparent(const QImage& img, const QColor& transparent) {
    // Converting to ARGB32 makes each pixel one QRgb with an alpha channel that can be cleared.
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, so a pixel's alpha does not stop a match. Matching pixels
    // become 0, which is fully transparent.
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return QPixmap::fromImage(out);
}
} // namespace

BmpButton::BmpButton(const QString& caption, QWidget* parent, int tag)
    : QPushButton(caption, parent), m_tag(tag) {
    setCursor(Qt::PointingHandCursor);
}

void BmpButton::setBitmaps(const QImage& up, const QImage& down, const QColor& transparent) {
    m_up = withTransparent(up, transparent);
    // A null down image reuses the up image.
    m_down = withTransparent(down.isNull() ? up : down, transparent);
    // Hover events make the button repaint on enter and leave, so the underMouse look below
    // follows the pointer.
    setAttribute(Qt::WA_Hover, true);
    updateGeometry();
    update();
}

QSize BmpButton::sizeHint() const {
    if (m_up.isNull()) return QPushButton::sizeHint();
    // The width is the wider of the pixmap and the caption plus 24 px. The height is always the
    // pixmap's.
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text()) + QSize(24, 0);
    return m_up.size().expandedTo(QSize(caption.width(), 0));
}

void BmpButton::paintEvent(QPaintEvent* event) {
    if (m_up.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool downLook = isDown() || underMouse() || hasFocus();
    p.drawPixmap(rect(), downLook ? m_down : m_up);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    // While pressed, the caption shifts 1 px right and down.
    p.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
}
