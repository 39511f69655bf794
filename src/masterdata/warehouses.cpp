#include "masterdata/warehouses.h"

#include "core/data/dm.h"

QString Warehouses::deleteRefusal(const QString& code) {
    return dm->NotUsedInGoodsDocs("ckbianhao", code) ? QString() : "此仓库有相关连接，不能删除";
}

void Warehouses::remove(int id) {
    dm->ExecSQL("delete from ck where id = ?", {id});
    dm->ADOQck.refresh();
}

QString Warehouses::giftWarehouse(bool* added) {
    if (added) *added = false;
    const QVariant code =
        dm->Scalar("select bianhao from ck where mingcheng = ? order by id limit 1", {GiftWarehouse});
    if (code.isValid()) return code.toString();
    const QString made = dm->CodePrefix + dm->NewCode("bianhao", "ck", "CK");
    dm->ExecSQL(
        "insert into ck (bianhao, zbianhao, mingcheng, pinyin, lianxiren, dianhua, shouji, dizhi, sfmr) "
        "values (?, ?, ?, ?, '', '', '', '', ?)",
        {made, "系统添加", GiftWarehouse, "zpck", "否"});
    if (added) *added = true;
    return made;
}
