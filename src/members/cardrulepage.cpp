/*
 * Provides the shared frame for settings pages that edit one rules table: the edits on the left
 * and a grid of the table's rows, ordered by id, on the right. A subclass puts its edits into
 * form(), calls finishLayout, then setTable, which loads the grid. 添加 saves with id 0. The pop-up
 * 修改 reads the row again, shows it through the subclass's takeRow and switches the buttons to the
 * changing state. It also keeps m_id and m_read, so the later save writes only what the user
 * changed since then. A save that another PC's change overtakes shows that change anew and keeps
 * the rest of the typing.
 */
#include "members/cardrulepage.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/datagrid.h"
#include "core/ui/keptwork.h"
#include "core/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

CardRulePage::CardRulePage(QWidget* parent, const char* formName, const QString& caption,
                           const QString& heading)
    : WorkWindow(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName("RzPanel1");
    // m_form has no parent yet and gets its place in the panel only in finishLayout.
    m_form = new QFormLayout;
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "删除");
    N2 = NamedAction(PopupMenu1, "N2", "修改");
    RzBitBtn1 = NamedButton(RzPanel1, "RzBitBtn1", "添加");
    RzBitBtn3 = NamedButton(RzPanel1, "RzBitBtn3", "修改");
    RzBitBtn4 = NamedButton(RzPanel1, "RzBitBtn4", "取消");
    // Pages start in the adding state, with only 添加 visible.
    RzBitBtn3->hide();
    RzBitBtn4->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, heading));
    auto* body = new QHBoxLayout;
    body->addWidget(RzPanel1);
    body->addWidget(DBGridEh1, 1);
    layout->addLayout(body, 1);

    connect(RzBitBtn1, &QPushButton::clicked, this, &CardRulePage::RzBitBtn1Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &CardRulePage::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &CardRulePage::RzBitBtn4Click);
    connect(N1, &QAction::triggered, this, &CardRulePage::N1Click);
    connect(N2, &QAction::triggered, this, &CardRulePage::N2Click);
}

void CardRulePage::finishLayout(QLayout* extra) {
    // This sets the layout of RzPanel1, so finishLayout runs once per page.
    auto* panel = new QVBoxLayout(RzPanel1);
    panel->addLayout(m_form);
    if (extra) panel->addLayout(extra);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn3);
    buttons->addWidget(RzBitBtn4);
    panel->addLayout(buttons);
    panel->addStretch(1);
}

void CardRulePage::setTable(const QString& table, const QList<std::pair<QString, QString>>& columns) {
    m_table = table;
    DBGridEh1->setTitledColumns(columns);
    reload();
}

void CardRulePage::reload() {
    QString error;
    // The table name goes into the SQL text. The rows come in id order, which is also the order
    // locate searches after a save.
    if (!DBGridEh1->setQuery(QString("select * from %1 order by id").arg(m_table), {}, &error))
        Prompt::error(error);
}

void CardRulePage::fillDistinct(QComboBox* combo, const QString& column, const QString& table) {
    // The current text is kept so that refilling does not lose the user's choice.
    const QString text = combo->currentText();
    QSqlQuery q = dm->OpenSQL(
        QString("select distinct %1 from %2 where COALESCE(%1, '') <> '' order by %1").arg(column, table));
    combo->clear();
    while (q.next())
        combo->addItem(q.value(0).toString());
    // An editable combo gets its text back even when that text is no longer in the list. A fixed
    // combo selects it by findText, which gives -1, meaning no selection, when the value has gone.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

void CardRulePage::setChanging(bool changing) {
    RzBitBtn1->setVisible(!changing);
    RzBitBtn3->setVisible(changing);
    RzBitBtn4->setVisible(changing);
}

void CardRulePage::save(int id) {
    try {
        // A new row has nothing read, so an empty Shown goes with id 0.
        const QString refusal = saveRow(id, id ? m_read : RecordEdit::Shown());
        // On a refusal the edits keep their typing and the page keeps its state.
        if (!refusal.isEmpty()) {
            Prompt::message(refusal);
            return;
        }
    } catch (const RecordEdit::Changed& changed) {
        // Changed at another PC meanwhile: what it changed shows anew, the rest keeps the typing.
        const QStringList fields = KeptWork::showChanged(this, m_read.stored, changed.current(),
                                                         [this](const QSqlRecord& r) { show(r); });
        reload();
        Prompt::message(KeptWork::message(changed.message(), fields));
        return;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return;
    }
    reload();
    // After changing a row, the grid moves to it and the page returns to the adding state. After
    // adding, the edits stay as they are for afterSave to handle.
    if (id) {
        DBGridEh1->locate("id", id);
        setChanging(false);
    }
    afterSave(id == 0);
}

void CardRulePage::RzBitBtn1Click() {
    save(0);
}

void CardRulePage::RzBitBtn3Click() {
    save(m_id);
}

void CardRulePage::RzBitBtn4Click() {
    setChanging(false);
}

void CardRulePage::N1Click() {
    const QVariant id = DBGridEh1->currentValue("id");
    // With no current row in the grid there is nothing to delete.
    if (!id.isValid()) return;
    try {
        removeRow(id.toInt());
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
        return;
    }
    // The grid is read again only after a successful delete.
    reload();
}

void CardRulePage::N2Click() {
    const QVariant id = DBGridEh1->currentValue("id");
    if (!id.isValid()) return;
    // The row as it stands now, not as the grid read it earlier.
    QSqlRecord r;
    try {
        r = RecordEdit::read(m_table, "id", id);
    } catch (const DbError& e) {
        Prompt::error(e.reason());
        return;
    }
    if (r.isEmpty()) {
        Prompt::message(RecordEdit::GoneText);
        reload();
        return;
    }
    // m_id is set only once the row has been read, so a failed read leaves the earlier choice in
    // place.
    m_id = id.toInt();
    show(r);
    setChanging(true);
}

void CardRulePage::show(const QSqlRecord& r) {
    takeRow(r);
    // takeRow must run first: rowValues then gives the values as the edits show the row. Later
    // saves compare against these to tell the user's changes from what was shown.
    m_read = {r, rowValues()};
}
