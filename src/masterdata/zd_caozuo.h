#pragma once
// What the four column-caption editors share: per offered key a caption label
// and an edit named like the key, on one or two pages; 确定 writes the section
// of "data/sys.ini" (only the captions changed in it, so another PC's change
// of another caption stays) and retitles the grid of the list window that
// opened it.

#include "core/ui/b_caozuo.h"

#include <QPair>

class TCaptionEditor : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    using Keys = QList<QPair<QString, QString>>; // key, designed caption
    using Pages = QList<QPair<QString, Keys>>;   // further pages: title, keys

    TCaptionEditor(QWidget* parent, const QString& formName, const QString& title, const QString& section,
                   const QString& listForm, const Keys& page1, const QString& page2Title = {},
                   const Keys& page2 = {});
    TCaptionEditor(QWidget* parent, const QString& formName, const QString& title, const QString& section,
                   const QString& listForm, const Keys& page1, const Pages& morePages);

    // Writes the edits to the section: a key left empty is removed, so its
    // readers fall back to their own defaults. Then retitles the list's grid.
    // False when data/sys.ini could not be written.
    static bool Write(const QString& section, const QList<QPair<QString, QString>>& values,
                      const QString& listForm);

  public slots:
    void RzBitBtn1Click() override; // 确定

  private:
    void addKeys(QWidget* page, const Keys& keys);
    RecordEdit::Values Typed() const; // each key's caption as the edits hold it
    QString m_section, m_listForm;
    QStringList m_keys;
    RecordEdit::Values m_shown; // and as the dialog showed it
};
