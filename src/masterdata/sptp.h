#pragma once
// The goods picture: the row of `myole` that holds it, the cache file under
// "picture/" that is written whenever a stored picture is shown, and the
// viewer `Tsptp_frm` ("商品原图") that shows a picture at its natural size.

#include "core/ui/workwindow.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QLabel;

namespace GoodsPicture {
struct Stored {
    QByteArray bytes;
    QString ext; // with the dot, ".jpg"
    bool isNull() const { return bytes.isEmpty(); }
};
// The stored picture of a goods; null when it has none.
Stored read(const QString& goods);
// Writes the bytes to program folder + "picture/" + goods + ext, making the
// folder when it is missing; returns the file, or empty when it could not be
// written (the picture is still shown from memory).
QString writeCache(const QString& goods, const Stored& picture);
// The extension of a file name including the dot (".jpg"); empty when none.
QString extensionOf(const QString& path);
} // namespace GoodsPicture

class Tsptp_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tsptp_frm(QWidget* parent = nullptr);
    QLabel* Image1;
    // Shows the picture and sizes the window to it: width + 10, height + 35.
    void setPicture(const QPixmap& picture);
    static void showPicture(QWidget* parent, const QPixmap& picture);
};
extern Tsptp_frm* sptp_frm;
