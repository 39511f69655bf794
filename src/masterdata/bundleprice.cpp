#include "masterdata/bundleprice.h"

#include "core/data/dm.h"
#include "core/data/recordedit.h"

void BundlePrice::write(const QString& goods, Currency price) {
    // A goods deleted at another PC while the dialog was open is told, not priced.
    if (dm->ExecSQL("update sp set lsjia = ? where bianhao = ?", {price.toDb(), goods}) == 0)
        throw RecordEdit::Gone();
}
