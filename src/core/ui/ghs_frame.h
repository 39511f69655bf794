#pragma once
// The embedded lookup frames: a read-only grid on the embedding window's
// statement, 确定 and 取消 (the embedding window's actions) and the grid's
// pop-up 保存布局. The grid's layout section is the frame's objectName, which
// the embedding window sets (for example "Frame11", "kh_frame_frm1").

#include <QFrame>

class DataGrid;
class QAction;
class QMenu;
class QPushButton;

class LookupFrame : public QFrame {
    Q_OBJECT
  public:
    QPushButton* RzButton1; // 确定
    QPushButton* RzButton2; // 取消
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    // Restores the grid's layout from "code/sys.ini" (or sizes the columns).
    void RestoreLayout();

  public slots:
    virtual void N1Click(); // 保存布局

  protected:
    // okFirst: 确定 stands left of 取消.
    LookupFrame(const QString& formName, bool okFirst, QWidget* parent);
};

class TFrame1 : public LookupFrame {
    Q_OBJECT
  public:
    explicit TFrame1(QWidget* parent = nullptr);
};
