#pragma once
// The master-data list base: toolbar (添加, 删除, 修改), quick search, the grid
// over the heir's SQL, a hidden-tab page with a tree for grouping, and the
// grid's pop-up (隐藏选中列, 显示全部列, 保存布局, 修改显示列).
//
// An heir sets its statement with DBGridEh1->setQuery(...), its columns,
// captions and footer on DBGridEh1, and overrides the tool-button handlers.

#include "core/data/recordedit.h"
#include "core/rules/references.h"
#include "core/ui/picker.h"
#include "core/ui/workwindow.h"

#include <QPointer>
#include <functional>
#include <optional>

class DataGrid;
class QAbstractButton;
class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

// The shared list delete of the row with `key`, its refusal asked inside the
// delete; a refusal, a row another PC deleted meanwhile or a failure is told.
// True when the row was deleted.
bool RemoveRow(const RecordEdit::Deletion& deletion, const QVariant& key);

class TB_jiben_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TB_jiben_frm(QWidget* parent = nullptr);

    QToolBar* RzToolbar1;
    QToolButton* RzToolButton1; // 添加
    QToolButton* RzToolButton2; // 删除
    QToolButton* RzToolButton3; // 修改
    QLineEdit* RzEdit1;         // search text
    QPushButton* RzBitBtn1;     // 查找
    QPushButton* RzBitBtn2;     // 全部
    QSplitter* Splitter1;
    QTabWidget* RzPageControl1;
    QWidget* TabSheet1; // "树1"
    QTreeWidget* RzTreeView1;
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 隐藏选中列
    QAction* N2; // 显示全部列
    QAction* N3; // 保存布局
    QAction* N4; // 修改显示列
    // Fields hidden again whenever the window is activated, whatever the saved
    // layout says (the record code of most lists).
    QStringList HiddenOnActivate;

  public slots:
    void FormShow() override;     // size and centre
    void FormActivate() override; // restore the grid layout
    virtual void RzToolButton1Click() {}
    virtual void RzToolButton2Click() {}
    virtual void RzToolButton3Click() {}
    virtual void RzBitBtn1Click();  // 查找: quick filter by the search text
    virtual void RzBitBtn2Click();  // 全部: search text cleared, filter off
    virtual void RzEdit1KeyPress(); // Enter in the search box: as 查找
    virtual void N1Click();
    virtual void N2Click();
    virtual void N3Click();
    virtual void N4Click() {}
    // Double-click on a row or Enter in the grid: a list opened for choosing
    // hands the row to its opener's receiver.
    virtual void DBGridEh1DblClick();

  public:
    // A list opened for choosing keeps the receiver its opener gave it, which
    // takes the current row and answers a refusal to show (the list stays open
    // for another choice) or nothing (the list closes). Nothing else is ever
    // handed the choice.
    using Receiver = std::function<QString()>;
    void ChooseFor(Receiver receiver, QSize size = {});
    bool Choosing() const;
    // Opens a W into its variable for choosing: `hand` hands W's current row
    // to the opener.
    template <class W>
    static int OpenToChoose(W*& var, QWidget* parent, QSize size, std::function<QString(W*)> hand) {
        return Windows::showModal<W>(var, parent,
                                     [&](W* w) { w->ChooseFor([w, hand] { return hand(w); }, size); });
    }
    // The same for the lists that hand the row's name and code.
    template <class W>
    static int OpenToChoose(W*& var, QWidget* parent, const Picker::Request<Picker::TakeOrRefuse>& request) {
        const Picker::TakeOrRefuse take = request.take;
        return OpenToChoose<W>(var, parent, request.size, [take](W* w) { return w->HandNameAndCode(take); });
    }
    // Hands the current row's name and code to `take`; a row deleted meanwhile
    // (its record read again, see ChoiceKind) is refused with "记录已不存在".
    QString HandNameAndCode(const Picker::TakeOrRefuse& take) const;

    // False when the list has no row; otherwise makes sure one row is current.
    bool HasCurrentRow();
    // The delete question of every master list.
    static bool ConfirmDelete();
    // The id of the current row (the record key of the master tables), 0 when none.
    int CurrentId() const;
    // Reads the list again and makes the record of that code current.
    virtual void Reload(const QString& code);
    // 删除 of the lists: the record of the current row goes by `deletion`.
    // Its refusal is shown when it gives one; otherwise, after the question,
    // the record is deleted with its refusal asked again inside the delete
    // (another PC may have booked it while the question was open), and such a
    // refusal is shown as a refusal too. A record another PC deleted meanwhile
    // is told. The list is then read again, the same row position current.
    // True when the row was deleted.
    bool DeleteCurrent(const RecordEdit::Deletion& deletion);

    // Shows or hides a control, one of a toolbar too (a toolbar shows its
    // controls through their actions).
    void SetToolVisible(QWidget* tool, bool visible);

    // Whether the login may change the list's data; when not, the refusal is
    // told. Every command that changes data asks it where it acts, however the
    // list was opened (as a picker, or from another window).
    bool MayChange() const;

  protected:
    // The right that the list's changing commands need, and its refusal: the
    // list's form name and "没有权限" unless the heir says otherwise.
    virtual QString ListRight() const;
    virtual QString RightRefusal() const;
    // The kind of record a list hands its opener by name and code, read again
    // when it is chosen; none for a list that is no such picker.
    virtual std::optional<References::Kind> ChoiceKind() const { return std::nullopt; }
    // Connects a command that changes the list's data: it runs only while the
    // login holds the list's right, and a login without it is not offered it
    // (hidden when the list shows). 添加, 删除, 修改 and 修改显示列 are such.
    void ChangingCommand(QAbstractButton* button, const std::function<void()>& run);
    void ChangingCommand(QAction* action, const std::function<void()>& run);

    // A further toolbar button of an heir, after the editing buttons.
    QToolButton* AddToolButton(const char* name, const QString& text);
    // A button at the end of a further toolbar of an heir.
    static QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& text);

  private:
    QAction* m_toolbarEnd = nullptr; // the separator after the buttons
    Receiver m_receiver;
    QList<QPointer<QObject>> m_changing; // the changing commands' buttons and actions

    void HideRefusedCommands();

    void loadToolbarBackground();
};
