#include "masterdata/bundleprice.h"

#include "core/data/dm.h"

void BundlePrice::write(const QString& goods, Currency price) {
    dm->ExecSQL("update sp set lsjia = ? where bianhao = ?", {price.toDb(), goods});
}
