#pragma once
// Captions the shop may rename: per-table sections of "data/sys.ini" ([sp],
// [ck], [ghshang], [ywy], [kc], ...), key = the column name. Lists title their
// columns from them (DataGrid::setCaptionFromIni), dialogs caption their labels
// and some messages are built from them. A key present with an empty value
// yields the empty text; an absent key yields the reader's default.

#include <QString>

class QWidget;

namespace Captions {
QString read(const QString& section, const QString& key, const QString& def);
// Every label under `root` named "Rz" + key takes [section] key, default its
// own designed text.
void applyToLabels(QWidget* root, const QString& section);
// A missing required field: its caption + "为必填项".
QString required(const QString& section, const QString& key, const QString& def);
} // namespace Captions
