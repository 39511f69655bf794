#pragma once
// The document-list base: date range (从, 到), 查询 and 全部 (the heir's
// queries), the read-only grid and its pop-up 查看, 删除, 保存布局. Heirs add
// their own filters and buttons to TopPanel's layout.

#include "core/report/report.h"
#include "core/ui/workwindow.h"

#include <functional>

class DataGrid;
class QAction;
class QLineEdit;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QLineEdit;
class QPushButton;
class QToolButton;

class TB_ck_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TB_ck_frm(QWidget* parent = nullptr);

    QWidget* TopPanel;
    QHBoxLayout* TopLayout;     // heirs insert their controls before the stretch
    QDateEdit* DateTimePicker1; // from
    QDateEdit* DateTimePicker2; // to
    QPushButton* RzBitBtn3;     // 查询
    QPushButton* RzBitBtn1;     // 全部
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 查看
    QAction* N2; // 删除
    QAction* N3; // 保存布局

    // A filter by a record chosen in a picker, before 查询: caption, the
    // read-only edit (name in the text, code in the hint), the button `pickName`
    // ("…") that runs `open`, and `clearName` ("×") that empties the edit.
    QLineEdit* AddChoiceFilter(const QString& caption, const char* editName, const char* pickName,
                               const char* clearName, const std::function<void()>& open);

    // The chosen dates as the database compares them ("yyyy-MM-dd").
    QString FromDate() const;
    QString ToDate() const;
    // Lists `sql` with these columns and their titles, in this order; a
    // statement that fails is told to the user.
    void ShowDocuments(const QString& sql, const QVariantList& params,
                       const QList<QPair<QString, QString>>& columns);

    // A filter edit of a picked record (read-only, its name in the text and its
    // code in the hint) with its picker button SpeedButton3 ("…", runs `open`,
    // which opens the picker into the edit) and its clear button SpeedButton1
    // ("×"); returns the caption, the edit and the buttons in that order for
    // AddFilters.
    QList<QWidget*> ChoiceFilter(const QString& caption, const char* editName,
                                 const std::function<void(QLineEdit* edit)>& open, QLineEdit*& edit,
                                 QToolButton*& pick, QToolButton*& clear);
    // The same with the buttons named `pickName` and `clearName`, the pick
    // button running `open`.
    QList<QWidget*> ChoiceFilter(const QString& caption, const char* editName, const char* pickName,
                                 const char* clearName, const std::function<void()>& open, QLineEdit*& edit,
                                 QToolButton*& pick, QToolButton*& clear);
    // The printout of a list: its rows as the grid has them, the date range or
    // 全部日期 (as "frxDBDataset1" of `templateName`).
    Report ListPrintout(const QString& templateName, bool allDates);
    // Places the heir's filter controls before 查询, in this order.
    void AddFilters(const QList<QWidget*>& controls);
    // 删除 of a document: runs `remove` and reads the list again. `remove`
    // answers false when the document was no longer there (another PC deleted
    // it meanwhile), which is told (DocumentGone); a refusal it found inside
    // its transaction (RecordEdit::Refused) is shown as a refusal, any other
    // failure as "删除失败：" and why. True when the document was deleted.
    bool DeleteDocument(const std::function<bool()>& remove);
    // Tells that the current document is no longer there and reads the list again.
    void DocumentGone();

  public slots:
    void FormShow() override;
    void FormActivate() override;
    virtual void RzButton1Click() {} // 查询: nothing in the base
    virtual void RzBitBtn1Click() {} // 全部
    virtual void N1Click() {}        // 查看
    virtual void N2Click() {}        // 删除
    virtual void N3Click();          // 保存布局
};
