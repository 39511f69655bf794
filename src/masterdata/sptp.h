#pragma once
// The goods picture: the row of `myole` that holds it, the cache file under
// "picture/" that is written whenever a stored picture is shown, and the
// viewer `Tsptp_frm` ("商品原图") that shows a picture at its natural size.

#include "core/ui/workwindow.h"
#include "masterdata/goods.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QLabel;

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
