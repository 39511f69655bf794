/*
 * Builds a caption editor from key lists. Each key gets an edit named after it, filled with the
 * section's stored caption, and what the edits then hold is kept as the shown state. On 确定 only
 * the keys whose text changed go to Write. Write sets or deletes them in the ini file and retitles
 * the open list's grid.
 */
#include "masterdata/zd_caozuo.h"

#include "core/data/dm.h"
#include "core/ui/b_jiben.h"
#include "core/ui/captionlabels.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TCaptionEditor::TCaptionEditor(QWidget* parent, const QString& formName, const QString& title,
                               const QString& section, const QString& listForm, const Keys& page1,
                               const QString& page2Title, const Keys& page2)
    : TCaptionEditor(parent, formName, title, section, listForm, page1,
                     page2.isEmpty() ? Pages() : Pages{{page2Title, page2}}) {}

TCaptionEditor::TCaptionEditor(QWidget* parent, const QString& formName, const QString& title,
                               const QString& section, const QString& listForm, const Keys& page1,
                               const Pages& morePages)
    : Tb_caozuo_frm(parent), m_section(section), m_listForm(listForm) {
    setObjectName(formName);
    setWindowTitle(title);
    auto* panel = new QLabel("修改显示字段", this);
    panel->setObjectName("RzPanel1");
    // The heading goes at index 0 of the base's vertical layout, above the pages.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panel);
    addKeys(TabSheet1, page1);
    for (const auto& [pageTitle, keys] : morePages)
        addKeys(AddPage(pageTitle), keys);
    Captions::applyToLabels(this, section);
    for (const QString& key : m_keys)
        findChild<QLineEdit*>(key)->setText(Captions::read(section, key, {}));
    // Taken after the edits are filled, so pressing 确定 without typing writes nothing.
    m_shown = Typed();
}

void TCaptionEditor::addKeys(QWidget* page, const Keys& keys) {
    for (const auto& [key, caption] : keys) {
        AddEdit(page, key, caption);
        m_keys << key;
    }
}

bool TCaptionEditor::Write(const QString& section, const QList<QPair<QString, QString>>& values,
                           const QString& listForm) {
    QStringList removed;
    bool written = true;
    for (const auto& [key, value] : values) {
        if (value.isEmpty()) {
            // Every key is still tried, and the && keeps written false once any one write fails.
            written = dm->RzRegIniFile1.deleteKey(section, key) && written;
            removed << key;
        } else {
            written = dm->RzRegIniFile1.writeString(section, key, value) && written;
        }
    }
    // When the list window is not open, only the ini file is written.
    auto* list = qobject_cast<TB_jiben_frm*>(Windows::find(listForm));
    if (!list) return written;
    DataGrid* grid = list->DBGridEh1;
    for (const QString& field : grid->fields()) {
        // A removed key falls back to the list's own default, the column name.
        const QString def = removed.contains(field, Qt::CaseInsensitive) ? field : grid->caption(field);
        grid->setCaption(field, Captions::read(section, field, def));
    }
    return written;
}

RecordEdit::Values TCaptionEditor::Typed() const {
    RecordEdit::Values out;
    for (const QString& key : m_keys)
        out.append({key, findChild<QLineEdit*>(key)->text()});
    return out;
}

void TCaptionEditor::RzBitBtn1Click() {
    QList<QPair<QString, QString>> values;
    for (const auto& [key, text] : RecordEdit::changed(m_shown, Typed()))
        values.append({key, text.toString()});
    // On a failed write the dialog stays open and shows the reason.
    if (!Write(m_section, values, m_listForm)) return Prompt::message(dm->RzRegIniFile1.writeFailure());
    accept();
}
