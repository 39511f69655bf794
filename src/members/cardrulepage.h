#pragma once
// What the rule pages of the card settings with a table share: the edits on
// the left, the read-only grid on the right with its pop-up 删除 and 修改, and
// the two button states, adding (添加) and changing a row taken from the grid
// (修改 and 取消).

#include "core/data/recordedit.h"
#include "core/ui/workwindow.h"

#include <QSqlRecord>

class DataGrid;
class QAction;
class QComboBox;
class QFormLayout;
class QMenu;

class CardRulePage : public WorkWindow {
    Q_OBJECT
  public:
    CardRulePage(QWidget* parent, const char* formName, const QString& caption, const QString& heading);

    QWidget* RzPanel1; // the edits and buttons
    DataGrid* DBGridEh1;
    QPushButton* RzBitBtn1; // 添加
    QPushButton* RzBitBtn3; // 修改
    QPushButton* RzBitBtn4; // 取消
    QMenu* PopupMenu1;
    QAction* N1; // 删除
    QAction* N2; // 修改

  public slots:
    void RzBitBtn1Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void N1Click();
    void N2Click();

  protected:
    // Shows the rows of `table` with these captions, in this order.
    void setTable(const QString& table, const QList<std::pair<QString, QString>>& columns);
    void reload();
    // The page's rows for the edits, from the left panel's form.
    QFormLayout* form() const { return m_form; }
    // Adds the button row and the grid; called once the edits are in the form.
    void finishLayout(QLayout* extra = nullptr);
    // Fills a combo with the distinct non-empty values of a column, keeping its text.
    static void fillDistinct(QComboBox* combo, const QString& column, const QString& table);

    // Id 0 adds; otherwise writes what the user changed since the row was
    // taken for change and shown as `read` (RecordEdit::Update). The refusal,
    // empty when saved.
    virtual QString saveRow(int id, const RecordEdit::Shown& read) = 0;
    virtual void takeRow(const QSqlRecord& r) = 0; // a row into the edits
    // The row the edits give as they stand, as the page's rule writes it.
    virtual RecordEdit::Values rowValues() const = 0;
    virtual void afterSave(bool added) { Q_UNUSED(added); }
    virtual void removeRow(int id) = 0;

  private:
    void setChanging(bool changing);
    void save(int id);
    void show(const QSqlRecord& r); // a row taken for change

    QFormLayout* m_form;
    QString m_table;
    int m_id = 0;             // the row taken for change
    RecordEdit::Shown m_read; // and as it was read and shown then
};
