#pragma once
// Captions the shop may rename: per-table sections of "data/sys.ini" ([sp],
// [ck], [ghshang], [ywy], [kc], ...), key = the column name. Lists title their
// columns from them (DataGrid::setCaptionFromIni), dialogs caption their labels
// (core/ui/captionlabels.h) and some messages are built from them. A key
// present with an empty value yields the empty text; an absent key yields the
// reader's default.

#include <QString>

namespace Captions {
QString read(const QString& section, const QString& key, const QString& def);
// A missing required field: its caption + "为必填项".
QString required(const QString& section, const QString& key, const QString& def);
} // namespace Captions
