// The master-data rules without their windows: every kind of record's delete
// asks its refusal again under the write lock, the gift warehouse is made
// once, and the bundle price reaches the bundle goods alone.

#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "datahome.h"
#include "masterdata/bundleprice.h"
#include "masterdata/goods.h"
#include "masterdata/staff.h"
#include "masterdata/suppliers.h"
#include "masterdata/warehouses.h"
#include "members/member.h"
#include "otherpc.h"
#include "testdata.h"

#include <QTest>

using namespace TestData;

class TestMasterRules : public QObject {
    Q_OBJECT
  private slots:
    void deleteAsksAgainUnderTheLock_data();
    void deleteAsksAgainUnderTheLock();
    void giftWarehouseIsMadeOnce();
    void bundlePriceReachesTheBundleAlone();
};

namespace {
// Any kind not matched above gets a Deletion built in place on spfl with
// Categories::deleteRefusal, using keyid for both its key and its code column. Both category rows
// rely on this fallback.
RecordEdit::Deletion deletionOf(const QString& kind) {
    if (kind == "warehouse") return Warehouses::deletion();
    if (kind == "supplier") return Suppliers::deletion();
    if (kind == "staff") return Staff::deletion();
    if (kind == "member") return Members::deletion();
    if (kind == "goods") return GoodsList::deletion();
    return {"spfl", Categories::deleteRefusal, {}, "keyid", "keyid"};
}
} // namespace

// Each row pairs a record coded 'A1' with a booking that links to it. The two category rows test
// both refusals: a child spfl row whose parentid is A1, and an sp row whose spfl is A1.
void TestMasterRules::deleteAsksAgainUnderTheLock_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("record");  // the record, coded 'A1'
    QTest::addColumn<QString>("booking"); // what another PC saves while the question is open
    QTest::addColumn<QString>("refusal");
    QTest::newRow("warehouse") << "warehouse"
                               << "insert into ck (bianhao, mingcheng) values ('A1', '北区仓库')"
                               << "insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP1', 0, 'A1')"
                               << "此仓库有相关连接，不能删除";
    QTest::newRow("supplier") << "supplier"
                              << "insert into gy (bianhao, mingcheng) values ('A1', '北方')"
                              << "insert into jhc (liushuihao, khbianhao) values ('JH1', 'A1')"
                              << "此供应商有相关连接，不能删除";
    QTest::newRow("staff") << "staff"
                           << "insert into yewuyuan (bianhao, mingcheng) values ('A1', '张三')"
                           << "insert into yewuc (liushuihao, ywybianhao) values ('XS1', 'A1')"
                           << "此职员有相关连接，不能删除";
    QTest::newRow("member") << "member"
                            << "insert into khinfo (bianhao, mingcheng) values ('A1', '甲')"
                            << "insert into yewuc (liushuihao, khbianhao) values ('XS1', 'A1')"
                            << "此客户有相关连接，不能删除";
    QTest::newRow("goods") << "goods"
                           << "insert into sp (bianhao, mingcheng) values ('A1', '衬衫')"
                           << "insert into jhc (liushuihao, spbianhao) values ('JH1', 'A1')"
                           << "此商品有相关连接，不能删除";
    QTest::newRow("category with a sub-category")
        << "category"
        << "insert into spfl (keyid, CataName) values ('A1', '服装')"
        << "insert into spfl (keyid, parentid, CataName) values ('A2', 'A1', '上衣')"
        << "根或者有子类的不能删除";
    QTest::newRow("category with goods")
        << "category"
        << "insert into spfl (keyid, CataName) values ('A1', '服装')"
        << "insert into sp (bianhao, mingcheng, spfl) values ('SP1', '衬衫', 'A1')"
        << "该分类下还有产品，如果要删除，请先删除该分类下面的产品！";
}

// Inserts the record, reads its key through keyColumn where codeColumn is 'A1', and checks that
// refusal is empty, as the window saw it. Then another PC books, and remove must refuse with the
// row's message and leave the row. Once the links are cleared, remove deletes the row, and a
// second remove throws Gone.
void TestMasterRules::deleteAsksAgainUnderTheLock() {
    QFETCH(QString, kind);
    QFETCH(QString, record);
    QFETCH(QString, booking);
    QFETCH(QString, refusal);
    DataHome home;
    dm->ExecSQL(record);
    const RecordEdit::Deletion d = deletionOf(kind);
    const QString where = d.codeColumn + " = 'A1'";
    // The key column can differ from the code column, so the key is read back rather than assumed
    // to be 'A1'.
    const QVariant key = dm->Scalar(QString("select %1 from %2 where %3").arg(d.keyColumn, d.table, where));
    QCOMPARE(d.refusal("A1"), QString()); // what the window asked before its question

    OtherPc::exec(booking);
    try {
        // remove has to ask the refusal again itself. If it trusted the empty answer from before
        // the booking, it would delete the row and reach QFAIL.
        RecordEdit::remove(d, key);
        QFAIL("deleted although booked meanwhile");
    } catch (const RecordEdit::Refused& refused) {
        QCOMPARE(refused.message(), refusal);
    }
    // A refused delete must leave exactly one matching row.
    QCOMPARE(rows(d.table, where), 1);

    // Whatever the kind, this clears every table any booking row writes to. Deleting only SP1 and
    // A2 keeps a goods or category record coded A1 alive.
    dm->ExecSQL("delete from kc");
    dm->ExecSQL("delete from jhc");
    dm->ExecSQL("delete from yewuc");
    dm->ExecSQL("delete from sp where bianhao = 'SP1'");
    dm->ExecSQL("delete from spfl where keyid = 'A2'");
    RecordEdit::remove(d, key);
    QCOMPARE(rows(d.table, where), 0);
    // Removing a key that no longer exists throws Gone rather than passing silently.
    QVERIFY_THROWS_EXCEPTION(RecordEdit::Gone, RecordEdit::remove(d, key)); // another PC was first
}

// The first call makes the gift warehouse with a CK code. The second call must return the same
// code, and the query must find exactly one row with that name.
void TestMasterRules::giftWarehouseIsMadeOnce() {
    DataHome home;
    const QString code = Warehouses::giftWarehouse();
    QVERIFY(code.startsWith("CK"));
    QCOMPARE(Warehouses::giftWarehouse(), code);
    QCOMPARE(queryRows("select bianhao, zbianhao, pinyin, sfmr from ck where mingcheng = '赠品仓库'"),
             (QList<QStringList>{{code, "系统添加", "zpck", "否"}}));
}

// Only SP1 has sfkb set to '是'. Writing 25.5 must change SP1's lsjia from 10 to 25.5, while SP2
// keeps 10.
void TestMasterRules::bundlePriceReachesTheBundleAlone() {
    DataHome home;
    GoodsRow("SP1", "礼盒").with("sfkb", "是").with("lsjia", 10).insert();
    GoodsRow("SP2", "茶叶").with("lsjia", 10).insert();
    BundlePrice::write("SP1", cash("25.5"));
    QCOMPARE(joinedRows("select bianhao, lsjia from sp order by bianhao"),
             (QStringList{"SP1|25.5", "SP2|10"}));
}

// TestMasterRules is declared in this .cpp with Q_OBJECT, so its moc output is included here for
// QTEST_MAIN to link.
QTEST_MAIN(TestMasterRules)
#include "tst_masterrules.moc"
