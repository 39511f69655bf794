#pragma once
// The goods picker "商品信息": the one window from which every document and
// goods-composition window chooses goods. Its opener hands it a caller rule,
// which decides which goods it lists, whose lines its lower grid shows (lines added while it is open appear
// there, and 取消 takes the caller back to the lines it had at opening), and
// what a double-click on a goods does (open the caller's line dialog, or hand
// the goods back into the caller's edit). It is the goods list's heir: its
// category tree, quick search and pop-up menus work as there.

#include "masterdata/sp_jiben.h"

#include <QSqlRecord>
#include <QVariantList>
#include <functional>

class DataGrid;
class LineModel;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class Tsp_jiben_frm1;

class Tsp_jiben_frm1 : public Tsp_jiben_frm {
    Q_OBJECT
  public:
    // What the opening window asks of the picker.
    struct CallerRule {
        // The opener's lines and their pop-up menu, shown in the lower grid
        // (a document's; none for the goods-composition windows).
        std::function<QPair<LineModel*, QMenu*>()> lines;
        QString linesSection; // layout section of the lower grid
        std::function<void(DataGrid*)> linesColumns;
        // The goods listed (every goods when not given).
        std::function<QPair<QString, QVariantList>()> listSql;
        // A double-click on a goods.
        std::function<void(Tsp_jiben_frm1*, const QSqlRecord& goods)> choose;
        bool showsAddAndDelete = false; // the toolbar's 添加 and 删除 stay visible
        bool hidesLines = false;        // no lower grid and no 确定 / 取消
    };
    // Opens the picker for the window `parent`, which asks what `rule` says:
    // nothing reaches any other open window.
    static int choose(QWidget* parent, const CallerRule& rule);

    explicit Tsp_jiben_frm1(QWidget* parent = nullptr);

    QLineEdit* RzEdit2;     // quantity handed to the line dialogs
    QCheckBox* RzCheckBox1; // 显示进价
    QWidget* RzPanel4;      // lower grid panel
    DataGrid* DBGridEh2;    // the caller's lines (dstemp)
    QLabel* RzStatusPane2;  // "隐藏列": a double-click hides the lower grid's selected column
    QWidget* RzPanel5;      // bottom button panel
    QPushButton* RzBitBtn3; // 确定
    QPushButton* RzBitBtn4; // 取消
    int LinesAtOpen = 0;    // the caller's line count when the picker opened
    LineModel* dstemp = nullptr;

    QString Quantity() const; // the trimmed quantity text
    QSqlRecord currentGoods() const;
    // Shows the goods of the caller's rule (the list's show).
    void ShowCallerGoods();

  public slots:
    void FormShow() override;
    void FormActivate() override; // the layout, then the purchase price hidden again
    void DBGridEh1DblClick() override;
    // The caller's lines, below: every column as wide as its contents, as
    // lines come and change.
    void SizeLinesColumns();
    virtual void RzBitBtn3Click(); // 确定
    virtual void RzBitBtn4Click(); // 取消
    virtual void RzCheckBox1Click();
    void RzBitBtn2Click() override;     // 全部
    void RzToolButton1Click() override; // 添加 (purchase)
    virtual void ShowAllGoods();        // Alt + Right

  protected:
    QString ListRight() const override { return "sp_jiben_frm"; } // the goods list's
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    CallerRule m_rule;
    void SetUpCaller();
};

extern Tsp_jiben_frm1* sp_jiben_frm1;
