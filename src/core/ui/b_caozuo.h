#pragma once
// The add/edit dialog base: one page "主要信息" for the heir's fields, 确定
// (the heir's action) and 取消 (closes). Enter moves the focus to the next
// control instead of pressing a button.

#include "core/data/recordedit.h"
#include "core/ui/workwindow.h"

#include <QSqlRecord>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Tb_caozuo_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tb_caozuo_frm(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;     // "主要信息": the heir's fields go here
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

  public slots:
    virtual void RzBitBtn1Click() {}
    virtual void RzBitBtn2Click(); // close
    // Returns true when the key was used (Enter: focus to the next control).
    virtual bool FormKeyDown(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

    // A further page of fields; with `tabShown` false its tab is hidden, so the
    // page keeps its values but cannot be reached.
    QWidget* AddPage(const QString& title, bool tabShown = true);
    // One field row on a page: the caption label "Rz" + key, then the control,
    // which is named key (laid out in `field` when given).
    void AddRow(QWidget* page, const QString& key, const QString& caption, QWidget* control,
                QLayout* field = nullptr);
    QLineEdit* AddEdit(QWidget* page, const QString& key, const QString& caption);
    QComboBox* AddCombo(QWidget* page, const QString& key, const QString& caption,
                        const QStringList& items = {}, bool editable = false);
    QDateEdit* AddDate(QWidget* page, const QString& key, const QString& caption);
    // A date that may be left empty: it starts empty, shows nothing until a
    // date is chosen, and its button "清除" (named key + "Clear") empties it again.
    QDateEdit* AddOptionalDate(QWidget* page, const QString& key, const QString& caption);
    // The date of such a control, or of a date control that showed a stored
    // empty date, invalid while it is empty; setting an invalid date empties it.
    static QDate OptionalDate(const QDateEdit* date);
    static void SetOptionalDate(QDateEdit* date, const QDate& value);
    // Every edit, combo and date control named like a column of `r` (names
    // compare without case) shows that column's value.
    void LoadControls(const QSqlRecord& r);
    // The text of the edit or combo named `key`.
    QString Text(const QString& key) const;

    // The record as this window showed it (empty when adding): the row as
    // stored and what the controls gave for it once shown. A save writes only
    // the fields whose controls the user changed since (RecordEdit::Update).
    RecordEdit::Shown Read;
    // Keeps `r` as the record read, shows it (ShowRecord) and notes what the
    // controls give for it (FieldValues).
    void LoadRecord(const QSqlRecord& r);
    // Shows a record in the controls; LoadControls unless the heir shows more.
    virtual void ShowRecord(const QSqlRecord& r) { LoadControls(r); }
    // What a save would write from the controls as they stand, column by
    // column, as the heir's save turns them into stored values.
    virtual RecordEdit::Values FieldValues() const { return {}; }
    // Runs a save of the record read; true when it went through. When another
    // PC changed what it would overwrite (RecordEdit::Changed), the fields it
    // changed show anew and are named, every other field keeps what the user
    // typed (KeptWork); a refusal or a database error is shown. Either way
    // nothing was written then.
    bool SaveRecord(const std::function<void()>& save);
    // How 确定 ends: a refusal is shown and the dialog stays; otherwise `save`
    // runs (SaveRecord) and the dialog closes, unless it did not go through.
    void SaveAndClose(const QString& refusal, const std::function<void()>& save);
};
