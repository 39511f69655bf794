// Draws the program's own pictures: the banners and the login picture of
// dist/data/image/, the bitmaps of the resource file "Resuorce.dll" and the
// picture skin "hypic.dll" (sources in resources/). Run it after changing a
// drawing and commit what it writes. Usage: shop-pictures REPOSITORY_ROOT

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <functional>

namespace {
// Light, Mid and Deep run from top to bottom in topGradient; Ink colours the left-button captions.
const QColor Deep(0x16, 0x4F, 0x96);
const QColor Mid(0x23, 0x6C, 0xC0);
const QColor Light(0x4A, 0x9B, 0xE3);
const QColor Accent(0xF5, 0xA6, 0x23);
const QColor Ink(0x1B, 0x3F, 0x6E);

// Sizes are set in pixels, so text keeps the same size in the images whatever the screen's
// resolution.
QFont font(int px, bool bold = false) {
    QFont f("Noto Sans CJK SC");
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Premultiplied ARGB with a transparent default fill, so the PNG skin pictures keep see-through
// corners.
QImage canvas(int w, int h, const QColor& fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void topGradient(QPainter& p, const QRect& r) {
    // Light at the top, Mid at 55% and Deep at the bottom; for a 96-pixel rect, bottom() is 95 and
    // the dark line covers rows 93 to 95, and a faint white line marks row 0.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Light);
    g.setColorAt(0.55, Mid);
    g.setColorAt(1, Deep);
    p.fillRect(r, g);
    p.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), QColor(0x0F, 0x3A, 0x70));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(255, 255, 255, 90));
}

// Soft light curves over a banner.
void waves(QPainter& p, const QRect& r, int alpha) {
    // save and restore keep the antialiasing hint from reaching the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        // The three waves start at 55%, 70% and 85% of the height; at 150 pixels that is 82.5, 105
        // and 127.5.
        const double y0 = r.height() * (0.55 + 0.15 * i);
        path.moveTo(r.left(), y0);
        path.cubicTo(r.width() * 0.3, y0 - 40 + 12 * i, r.width() * 0.6, y0 + 30, r.right(), y0 - 10 * i);
        // Closing the path along the bottom edge makes each wave a filled band rather than a line.
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        // Each wave is 8 fainter than the one above: alpha 26 gives 26, 18 and 10. The callers
        // pass 20 to 26, so every alpha stays positive.
        p.fillPath(path, QColor(255, 255, 255, alpha - 8 * i));
    }
    p.restore();
}

// The program's mark: a round badge with a leaf.
void logo(QPainter& p, const QPointF& c, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits a third of the radius up and left of the badge's centre, which
    // lights its upper left.
    QRadialGradient g(c - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, QColor(0xFF, 0xD0, 0x6B));
    g.setColorAt(1, QColor(0xE5, 0x7E, 0x12));
    p.setBrush(g);
    // The white rim scales with the badge: radius 30 gives a pen about 3.3 pixels wide.
    p.setPen(QPen(Qt::white, radius / 9));
    p.drawEllipse(c, radius, radius);
    QPainterPath leaf;
    // Two cubic curves run from the lower left to the upper right and back, and the stroke below
    // draws the leaf's vein along the same diagonal.
    leaf.moveTo(c + QPointF(-radius * 0.5, radius * 0.45));
    leaf.cubicTo(c + QPointF(-radius * 0.55, -radius * 0.35), c + QPointF(radius * 0.2, -radius * 0.65),
                 c + QPointF(radius * 0.55, -radius * 0.5));
    leaf.cubicTo(c + QPointF(radius * 0.5, radius * 0.15), c + QPointF(0, radius * 0.5),
                 c + QPointF(-radius * 0.5, radius * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(leaf);
    p.setPen(QPen(QColor(0xE5, 0x7E, 0x12), radius / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-radius * 0.42, radius * 0.38), c + QPointF(radius * 0.3, -radius * 0.3));
    p.restore();
}

void title(QPainter& p, const QRect& r, const QString& text, int px, const QColor& color, int flags) {
    p.save();
    p.setFont(font(px, true));
    // The shadow goes on first, 1 right and 2 down in translucent black, so the coloured text
    // covers most of it.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(r.translated(1, 2), flags, text);
    p.setPen(color);
    p.drawText(r, flags, text);
    p.restore();
}

// ---- glyphs of the picture buttons, drawn in a 48 x 48 box ----
using Glyph = std::function<void(QPainter&)>;

// Each glyph uses whatever pen and brush the caller set; the glyphs that change the brush do so
// inside save and restore, so the caller's colours hold for the next shape.
void member(QPainter& p) {
    p.drawEllipse(QPointF(24, 15), 9, 9);
    QPainterPath body;
    body.moveTo(7, 44);
    body.cubicTo(7, 28, 41, 28, 41, 44);
    body.closeSubpath();
    p.drawPath(body);
}
void bell(QPainter& p) {
    QPainterPath b;
    b.moveTo(10, 36);
    b.cubicTo(14, 30, 12, 10, 24, 9);
    b.cubicTo(36, 10, 34, 30, 38, 36);
    b.closeSubpath();
    p.drawPath(b);
    p.drawEllipse(QPointF(24, 40), 4, 4);
    p.drawEllipse(QPointF(24, 7), 3, 3);
}
void card(QPainter& p) {
    p.drawRoundedRect(QRectF(4, 10, 40, 28), 5, 5);
    p.save();
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(QRectF(4, 16, 40, 6));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(9, 27, 14, 5), 2, 2);
    p.restore();
}
void goods(QPainter& p) {
    QPolygonF top{{24, 6}, {42, 14}, {24, 22}, {6, 14}};
    QPolygonF left{{6, 16}, {23, 24}, {23, 44}, {6, 35}};
    QPolygonF right{{25, 24}, {42, 16}, {42, 35}, {25, 44}};
    p.drawPolygon(top);
    p.save();
    p.setOpacity(0.85);
    p.drawPolygon(left);
    p.setOpacity(0.7);
    p.drawPolygon(right);
    p.restore();
}
void chart(QPainter& p) {
    p.drawRect(QRectF(7, 26, 8, 16));
    p.drawRect(QRectF(20, 14, 8, 28));
    p.drawRect(QRectF(33, 20, 8, 22));
    p.drawRect(QRectF(4, 43, 40, 3));
}
void store(QPainter& p) {
    QPolygonF roof{{4, 20}, {24, 6}, {44, 20}};
    p.drawPolygon(roof);
    p.drawRect(QRectF(8, 22, 32, 22));
    p.save();
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(QRectF(14, 28, 20, 16));
    p.restore();
}
void power(QPainter& p) {
    p.save();
    QPen pen = p.pen();
    pen.setWidthF(5.5);
    pen.setCapStyle(Qt::RoundCap);
    // The power sign is made of strokes, so the pen takes the brush's colour. Qt measures angles
    // in sixteenths of a degree: the arc starts at 120° and runs 300°, leaving a 60° gap at the
    // top where the line stands.
    pen.setColor(p.brush().color());
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 10, 32, 32), 120 * 16, 300 * 16);
    p.drawLine(QPointF(24, 6), QPointF(24, 24));
    p.restore();
}
void till(QPainter& p) {
    p.drawRoundedRect(QRectF(8, 6, 32, 20), 3, 3);
    p.drawRoundedRect(QRectF(4, 30, 40, 14), 3, 3);
    p.save();
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(QRectF(12, 10, 24, 12));
    p.drawRect(QRectF(14, 36, 20, 3));
    p.restore();
}
void sheet(QPainter& p) {
    QPainterPath d;
    d.moveTo(10, 4);
    d.lineTo(30, 4);
    d.lineTo(40, 14);
    d.lineTo(40, 44);
    d.lineTo(10, 44);
    d.closeSubpath();
    p.drawPath(d);
    p.save();
    p.setBrush(QColor(0, 0, 0, 90));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(15, 18 + 6 * i, 20, 2.5));
    p.restore();
}
void countCard(QPainter& p) {
    // Reuses the card and adds three dots at x 29, 34 and 39.
    card(p);
    p.save();
    p.setBrush(QColor(255, 255, 255, 230));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(29 + 5 * i, 30), 2, 2);
    p.restore();
}

// A top-bar button: white glyph and caption on the blue bar; the hover
// picture lights the button up.
QImage topButton(const Glyph& glyph, const QString& caption, bool over) {
    QImage img = canvas(82, 90);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (over) {
        QLinearGradient g(0, 0, 0, 90);
        g.setColorAt(0, QColor(255, 255, 255, 110));
        g.setColorAt(1, QColor(255, 255, 255, 35));
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        // The hover picture draws a translucent rounded panel behind the glyph and the caption.
        p.drawRoundedRect(QRectF(3.5, 4.5, 75, 81), 8, 8);
    }
    p.save();
    // (82 − 48) / 2 = 17 centres the 48-pixel glyph box across the button.
    p.translate(17, 8);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    // The hovered glyph is filled pale yellow instead of white.
    p.setBrush(over ? QColor(0xFF, 0xE3, 0x9E) : Qt::white);
    glyph(p);
    p.restore();
    p.setFont(font(14, true));
    p.setPen(QColor(0, 0, 0, 80));
    // The caption's shadow is drawn 1 pixel right and down, then the white caption over it.
    p.drawText(QRect(0, 61, 82, 24).translated(1, 1), Qt::AlignCenter, caption);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 61, 82, 24), Qt::AlignCenter, caption);
    return img;
}

// A left-bar button: a coloured tile with the glyph, the caption below.
QImage leftButton(const Glyph& glyph, const QString& caption, const QColor& tile, bool over) {
    QImage img = canvas(116, 104);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (over) {
        p.setBrush(QColor(255, 255, 255, 170));
        p.setPen(QPen(QColor(0x7F, 0xAE, 0xE2), 1.2));
        p.drawRoundedRect(QRectF(2.5, 1.5, 111, 101), 10, 10);
    }
    // (116 − 56) / 2 = 30 centres the tile, and its shadow copy is drawn 2 pixels lower before it.
    QRectF t(30, 8, 56, 56);
    QLinearGradient g(t.topLeft(), t.bottomLeft());
    // The hovered tile runs from lighter to the plain colour; the normal tile runs a little
    // darker.
    g.setColorAt(0, over ? tile.lighter(125) : tile.lighter(110));
    g.setColorAt(1, over ? tile : tile.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(t.translated(0, 2), 12, 12);
    p.setBrush(g);
    p.drawRoundedRect(t, 12, 12);
    p.save();
    // At 0.85, the 48-pixel glyph becomes 40.8 pixels wide; an 8-pixel inset leaves about 7 pixels
    // on the far side of the 56-pixel tile.
    p.translate(t.left() + 8, t.top() + 7);
    p.scale(0.85, 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    glyph(p);
    p.restore();
    p.setFont(font(15, true));
    p.setPen(Ink);
    p.drawText(QRect(0, 70, 116, 26), Qt::AlignCenter, caption);
    return img;
}

QImage topBackground() {
    // 96 pixels high, like banner(520, 96), so the bar's gradient and the banner's gradient line
    // up row for row.
    QImage img = canvas(64, 96);
    QPainter p(&img);
    topGradient(p, img.rect());
    return img;
}

QImage leftBackground() {
    QImage img = canvas(132, 600);
    QPainter p(&img);
    QLinearGradient g(0, 0, 132, 0);
    g.setColorAt(0, QColor(0xEE, 0xF5, 0xFD));
    g.setColorAt(1, QColor(0xD3, 0xE4, 0xF6));
    p.fillRect(img.rect(), g);
    // A 2-pixel border fills columns 130 and 131 on the right edge.
    p.fillRect(QRect(130, 0, 2, 600), QColor(0xA9, 0xC6, 0xE8));
    return img;
}

QImage banner(int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    topGradient(p, img.rect()); // the same as the bar behind it, so that the two meet unseen
    // The logo is centred vertically at x 52; the title starts at x 96, past its right edge.
    logo(p, QPointF(52, h / 2.0), 30);
    title(p, QRect(96, 12, w - 100, 44), "岚樟会员管理系统", 30, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    p.setFont(font(14));
    p.setPen(QColor(0xDC, 0xEB, 0xFA));
    p.drawText(QRect(98, 54, w - 100, 26), Qt::AlignLeft | Qt::AlignVCenter,
               "会员 · 收银 · 进销存 · 统计  一体化管理");
    return img;
}

QImage loginPicture() {
    QImage img = canvas(420, 150);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    topGradient(p, img.rect());
    waves(p, img.rect(), 26);
    logo(p, QPointF(70, 72), 40);
    title(p, QRect(128, 34, 280, 44), "岚樟会员管理系统", 30, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    p.setFont(font(15));
    p.setPen(QColor(0xDC, 0xEB, 0xFA));
    p.drawText(QRect(130, 80, 280, 28), Qt::AlignLeft | Qt::AlignVCenter, "用户登陆");
    return img;
}

QImage workBanner() {
    QImage img = canvas(800, 60);
    QPainter p(&img);
    topGradient(p, img.rect());
    waves(p, img.rect(), 20);
    // Radius 18 at x 770 keeps the badge inside the 60-pixel height and near the right end of the
    // 800-pixel width.
    logo(p, QPointF(770, 30), 18);
    return img;
}

QImage toolbarBackground() {
    QImage img = canvas(800, 48, Qt::white);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, QColor(0xFB, 0xFD, 0xFF));
    g.setColorAt(1, QColor(0xD9, 0xE7, 0xF6));
    p.fillRect(img.rect(), g);
    // A 1-pixel line in the last row, 47, marks the toolbar's lower edge.
    p.fillRect(QRect(0, 47, 800, 1), QColor(0xA9, 0xC6, 0xE8));
    return img;
}

// Launcher buttons: drawn on white, which the buttons make transparent.
QImage launcherButton(bool down, int w = 132, int h = 44) {
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, down ? QColor(0xFF, 0xF4, 0xDA) : QColor(0xFC, 0xFE, 0xFF));
    g.setColorAt(1, down ? QColor(0xFF, 0xCF, 0x7A) : QColor(0xD6, 0xE6, 0xF7));
    p.setBrush(g);
    p.setPen(QPen(down ? QColor(0xDE, 0x9B, 0x2C) : QColor(0x86, 0xAD, 0xDC), 1.2));
    // Inset by 1.5, with a 1.2-pixel pen, the border stays inside the image; the white line below
    // it is inset 8 pixels from each end.
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 7, 7);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(8, 3.5), QPointF(w - 8, 3.5));
    return img;
}

QImage splash() {
    QImage img = canvas(400, 260);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    topGradient(p, img.rect());
    waves(p, img.rect(), 24);
    // x 200 is half the 400-pixel width, the same centre as the title below.
    logo(p, QPointF(200, 92), 48);
    title(p, QRect(0, 150, 400, 50), "岚樟会员管理系统", 30, Qt::white, Qt::AlignCenter);
    p.setFont(font(14));
    p.setPen(QColor(0xDC, 0xEB, 0xFA));
    p.drawText(QRect(0, 200, 400, 30), Qt::AlignCenter, "正在启动……");
    return img;
}

bool save(const QImage& img, const QString& path, const char* format = nullptr, int quality = 92) {
    // Creates the target folder first, so a fresh repository checkout needs no folders made
    // beforehand.
    QDir().mkpath(QFileInfo(path).path());
    QImage out = img;
    // JPEG and BMP have no transparency: flatten them.
    if (format && QByteArray(format) != "PNG") out = img.convertToFormat(QImage::Format_RGB32);
    // Only JPG gets the quality setting; -1 keeps the default for the other formats.
    if (!out.save(path, format, QByteArray(format) == "JPG" ? quality : -1)) {
        // A failure is reported and returned, not fatal, so main goes on writing the remaining
        // pictures.
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication exists, so the tool runs without a display; the application is
    // still needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after construction, because QGuiApplication removes its own options from argc.
    if (argc != 2) {
        QTextStream(stderr) << "usage: shop-pictures REPOSITORY_ROOT\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString image = root.filePath("dist/data/image/");
    const QString res = root.filePath("resources/Resuorce/");
    const QString skin = root.filePath("resources/hypic/");
    bool ok = true;

    // The non-short-circuit &= runs every save even after a failure, and the exit code is 1 if any
    // failed.
    ok &= save(banner(520, 96), image + "top2.jpg", "JPG");
    ok &= save(loginPicture(), image + "log.jpg", "JPG");
    ok &= save(workBanner(), image + "top.jpg", "JPG");
    ok &= save(toolbarBackground(), image + "top.bmp", "BMP");

    ok &= save(splash(), res + "splash.bmp", "BMP");
    // The login picture is written twice: once as JPG and once as BMP.
    ok &= save(loginPicture(), res + "login.bmp", "BMP");
    ok &= save(launcherButton(false, 100, 28), res + "tab_up.bmp", "BMP");
    ok &= save(launcherButton(true, 100, 28), res + "tab_down.bmp", "BMP");
    ok &= save(launcherButton(false), res + "button_up.bmp", "BMP");
    ok &= save(launcherButton(true), res + "button_down.bmp", "BMP");

    // Skin pictures by button tag - 100.
    const struct {
        Glyph glyph;
        const char* caption;
    } top[] = {{member, "会员管理"}, {bell, "事件提醒"},  {card, "会员卡设置"}, {goods, "商品设置"},
               {chart, "统计查询"},  {store, "库存查看"}, {power, "退出"}};
    // The seven top buttons take the names left_0 to left_6, each with a left_down_ picture for
    // the hover state.
    for (int n = 0; n < 7; ++n) {
        ok &=
            save(topButton(top[n].glyph, top[n].caption, false), skin + QString("left_%1.png").arg(n), "PNG");
        ok &= save(topButton(top[n].glyph, top[n].caption, true), skin + QString("left_down_%1.png").arg(n),
                   "PNG");
    }
    const struct {
        int n;
        Glyph glyph;
        const char* caption;
        QColor tile;
    } left[] = {{7, sheet, "销售单", QColor(0x2E, 0x9E, 0x6B)},
                {8, till, "前台收银", QColor(0xE8, 0x7A, 0x1E)},
                {9, countCard, "计次消费", QColor(0x8E, 0x5B, 0xC8)}};
    for (const auto& b : left) {
        ok &= save(leftButton(b.glyph, b.caption, b.tile, false), skin + QString("left_%1.png").arg(b.n),
                   "PNG");
        ok &= save(leftButton(b.glyph, b.caption, b.tile, true), skin + QString("left_down_%1.png").arg(b.n),
                   "PNG");
    }
    ok &= save(topBackground(), skin + "top_bg.png", "PNG");
    ok &= save(leftBackground(), skin + "left_bg.png", "PNG");
    return ok ? 0 : 1;
}
