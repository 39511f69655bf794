#pragma once
// The document base of the windows that keep a head and lines (sales,
// purchase, return to supplier): store label and barcode edit on top, the head
// (warehouse, counterparty, number, own number, date), the line grid with its
// pop-up (添加, 删除, 保存布局), the foot (handler, note) and 确定 / 取消.
// It gives this PC its workstation number once per run, proposes the default
// warehouses (Up and Down step through them) and opens the warehouse and staff
// pickers, which hand their choice back into `ck` and `ywy`. After each Enter
// in the barcode edit the edit is ready for the next scan, and lines not yet
// saved are given up on closing only when the user says so.

#include "core/ui/workwindow.h"

#include <QHash>
#include <QList>

class DataGrid;
class LineModel;
class QAction;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class TB_xs_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TB_xs_frm(QWidget* parent = nullptr);

    QLabel* RzLabel1;      // window title on the top panel
    QLabel* RzLabel2;      // store name, store code in its hint
    QLineEdit* tiaoxingma; // 条形码：
    QWidget* RzPanel4;     // head panel
    QGridLayout* HeadLayout;
    QLineEdit* ck; // 仓库： (read-only, picker)
    QToolButton* ckButton;
    QLineEdit* ghshang;         // 供货商：
    QLineEdit* bianhao;         // 编号：
    QLineEdit* zbianhao;        // 自编号：
    QDateEdit* DateTimePicker1; // 日期：
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1;       // 添加
    QAction* N2;       // 删除
    QAction* N3;       // 保存布局
    QWidget* RzPanel5; // foot panel
    QGridLayout* FootLayout;
    QLineEdit* ywy; // 经办人： (read-only, picker)
    QToolButton* ywyButton;
    QLineEdit* bz; // 备注：
    QHBoxLayout* ButtonLayout;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // The caption label in front of a head or foot control.
    QLabel* CaptionOf(QWidget* field) const { return m_captions.value(field); }
    // Puts a captioned control into the head or foot grid.
    void place(QGridLayout* grid, int row, int column, QWidget* field, const QString& caption);

    // The store code of "data/sys.ini" [db] bianhao, kept in the hint of RzLabel2.
    QString StoreCode() const;

    // Hands the keyboard back to the barcode edit with its text selected, so
    // that the next scan replaces what the last one left.
    void ReadyForScan();

  public slots:
    void FormShow() override;     // date := today
    void FormActivate() override; // grid layout
    virtual void ckClick();       // warehouse picker
    virtual void ywyClick();      // staff picker
    // Up and Down in the warehouse edit step through the default warehouses;
    // returns true when the key was used.
    virtual bool ckKeyDown(int key);
    virtual void RzBitBtn1Click() {}
    virtual void RzBitBtn2Click(); // close
    virtual void N1Click() {}
    virtual void N2Click() {}
    virtual void N3Click();             // 保存布局
    virtual void tiaoxingmaKeyDown() {} // Enter in the barcode edit
    // Esc, 取消 or the title bar's close: asks first when something would be
    // lost (No is the default, so that a stray Enter keeps the window).
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The lines being entered, lost when the window closes unsaved, and the
    // question asked then.
    void KeepLines(const LineModel* lines, const QString& question = "此单尚未保存，是否放弃此单并退出?");
    // What closing asks first; empty when nothing would be lost.
    virtual QString CloseQuestion() const;

  private:
    struct Warehouse {
        QString code, name;
    };
    QList<Warehouse> m_defaults; // the warehouses flagged as default
    int m_defaultAt = 0;
    QHash<QWidget*, QLabel*> m_captions;
    const LineModel* m_lines = nullptr;
    QString m_linesQuestion;
};
