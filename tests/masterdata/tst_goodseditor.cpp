// The goods editor: variants, required fields, the defaults of a save, the
// one-transaction save, edit and copy with the picture, and the model and
// colour windows that feed it.

#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/ui/keptwork.h"
#include "core/ui/picker.h"
#include "core/ui/windows.h"
#include "goodsfixture.h"
#include "masterdata/form1.h"
#include "masterdata/sp_jiben.h"
#include "masterdata/spcz_caozuo.h"
#include "masterdata/sptp.h"
#include "otherpc.h"
#include "stock/kbsp.h"

#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>

using namespace GoodsFixture;

// Qt Test case whose private slots QTEST_MAIN runs one after another, each starting from its own
// TestHome. A slot ending in _data adds named rows that the slot of the same name reads back with
// QFETCH, once per row.
class TestGoodsEditor : public QObject {
    Q_OBJECT
  private slots:
    void variantsFromTheList();
    void failedSaveLeavesNothingAndSavesOnce();
    void requiredFields();
    void savedDefaults_data();
    void savedDefaults();
    void editKeepsOrClearsThePicture();
    void cacheFailureDoesNotStopTheSave();
    void copyTakesNewCodeWithoutBarcodeOrPicture();
    void oneVariantAndSplitGoods();
    void modelAndColourWindowRules();
    void newBundleIsHandedOverAndPriced();
    void editKeepsTheSearchCodeUntilTheNameIsLeft_data();
    void editKeepsTheSearchCodeUntilTheNameIsLeft();
    void pictureSaveAsTakesTheChosenFilter_data();
    void pictureSaveAsTakesTheChosenFilter();
    void editKeepsWhatAnotherPcBooked();
    void costOfGoodsWithoutStock_data();
    void costOfGoodsWithoutStock();
};

namespace {
// Opens the editor on the goods `code` in edit mode and runs `steps` in it.
int editGoods(TestHome& home, const QString& code, const std::function<void(QDialog*)>& steps) {
    // The handler must be registered before Windows::open, because the editor is answered as soon
    // as it shows. It returns d->result(), so whatever the steps leave becomes the return of the
    // open: Accepted after a save that closed the editor, otherwise Rejected. `steps` and `code`
    // are captured by reference, so the handler has to run during this call's open.
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        steps(d);
        return d->result();
    });
    // The setup lambda sets EditMode and GoodsCode before the editor is shown, so it loads the
    // existing goods instead of starting an empty one.
    return Windows::open("spcz_caozuo_frm", nullptr, [&](QDialog* d) {
        auto* e = static_cast<Tspcz_caozuo_frm*>(d);
        e->EditMode = 1;
        e->GoodsCode = code;
    });
}
} // namespace

// Two colours by three models from a leaf category of the goods list: six
// goods in colour-major order, with the codes after the one skipped.
void TestGoodsEditor::variantsFromTheList() {
    TestHome home;
    categories();
    coloursAndModels();
    // picture() gives the path of an image written under the home. The check after it shows the
    // picture cache folder does not exist yet, so the check near the end proves that the save
    // creates it.
    const QString jpg = picture(home, "shirt.jpg");
    QVERIFY(!QDir(home.path("picture")).exists());
    // Code number taken before the save. The six new goods are expected at before+2 to before+7:
    // with before = 100 they are SP102 … SP107.
    const qlonglong before = dm->NewCode("bianhao", "sp", "").toLongLong();

    // Queued path that the file prompt returns when RzButton6 asks for a picture. It has to be
    // queued before the windows open.
    home.prompts.files.enqueue(jpg);
    dm->RzRegIniFile1.writeString("sp", "mc", "分类名称"); // as an older installation ships it
    chooseValues(home, "spyanse_frm", {0, 1});
    chooseValues(home, "spxinghao_frm", {0, 1, 2});
    QString listCurrent;
    // QCOMPARE and QVERIFY leave the enclosing function with a plain `return` when they fail.
    // Running them in a void lambda that is called at once lets this handler still return an int.
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        [&] {
            QCOMPARE(child<QLineEdit>(d, "leixing")->text(), QString("上衣")); // preset from the tree
            QCOMPARE(child<QLabel>(d, "Rzmc")->text(), QString("打折类型：")); // whatever [sp] mc says
            User::type(d, "mingcheng", "T恤");
            User::type(d, "tiaoxingma", "690001");
            User::type(d, "jinjia", "10");
            User::type(d, "lsjia", "19.9");
            User::click(d, "RzButton2");
            User::click(d, "RzButton3");
            QCOMPARE(child<QComboBox>(d, "yanse")->currentText(), QString("红;蓝;"));
            QCOMPARE(child<QComboBox>(d, "xinghao")->currentText(), QString("S;M;L;"));
            User::click(d, "RzButton6"); // 载入
            // After RzButton6 the chosen file is shown in Image1.
            QVERIFY(!child<QLabel>(d, "Image1")->pixmap().isNull());
            User::click(d, "RzBitBtn1");
        }();
        return d->result();
    });
    // The list window stands on leaf S2 and opens the editor through RzToolButton1. After the
    // editor closes, the handler records which code the grid stands on, then rejects the list.
    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->findKey("S2"));
        User::click(d, "RzToolButton1");
        listCurrent = child<DataGrid>(d, "DBGridEh1")->currentValue("bianhao").toString();
        return int(QDialog::Rejected);
    });
    // Opening the list drives the whole flow through the handlers above. The check after it
    // confirms that every dialog shown had a handler.
    Windows::open("sp_jiben_frm");
    QCOMPARE(home.prompts.unexpectedDialogs, QStringList());

    // Ordering by id gives the order of insertion, which is what the colour-major expectation
    // depends on.
    const QList<QStringList> saved =
        queryRows("select bianhao, yanse, xinghao, mingcheng, tiaoxingma, jinjia, lsjia, "
                  "avgPrice, sfkb, cfptsp, spfl, leixing, pinyin from sp order by id");
    QCOMPARE(saved.size(), 6);
    const QList<QPair<QString, QString>> order = {{"红", "S"}, {"红", "M"}, {"红", "L"},
                                                  {"蓝", "S"}, {"蓝", "M"}, {"蓝", "L"}};
    // Goods i gets code before+2+i and the i-th colour/model pair: red with S, M, L first, then
    // blue with the same three.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(saved[i][0], "SP" + QString::number(before + 2 + i));
        QCOMPARE(saved[i][1], order[i].first);
        QCOMPARE(saved[i][2], order[i].second);
        // Every variant shares the typed fields. avgPrice takes the purchase price 10, sfkb and
        // cfptsp are 否, spfl is the tree key S2, leixing is the tree's name, and pinyin is
        // computed from the name.
        QCOMPARE(saved[i].mid(3), (QStringList{"T恤", "690001", "10", "19.9", "10", "否", "否", "S2", "上衣",
                                               dm->PinyinInitials("T恤")}));
    }
    // One picture row is written, for the last goods saved. It holds the .jpg extension and the
    // file's exact bytes.
    const QString last = saved.last()[0];
    QCOMPARE(queryRows("select spid, tpgs from myole"), (QList<QStringList>{{last, ".jpg"}}));
    QFile original(jpg);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(dm->Scalar("select spimage from myole").toByteArray(), original.readAll());
    QVERIFY(QFile::exists(home.path("picture/" + last + ".jpg"))); // the cache folder was made
    QCOMPARE(listCurrent, last);
}

// Shows that a save failing partway through the variants writes no goods and no picture, keeps the
// editor open, and that a later successful press closes the editor at once.
void TestGoodsEditor::failedSaveLeavesNothingAndSavesOnce() {
    TestHome home;
    categories();
    coloursAndModels();
    home.prompts.files.enqueue(picture(home, "p.jpg"));
    dm->ExecSQL("CREATE TRIGGER refuse BEFORE INSERT ON sp WHEN NEW.yanse = '蓝' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    chooseValues(home, "spyanse_frm", {0, 1});
    chooseValues(home, "spxinghao_frm", {0, 1});
    int pressed = 0;
    home.prompts.onDialog("h_sp_fenlei", [](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->topLevelItem(0)); // the root cannot be chosen
        User::click(d, "RzBitBtn1");
        tv->setCurrentItem(tv->findKey("S1")); // nor a category with sub-categories
        User::click(d, "RzBitBtn1");
        tv->setCurrentItem(tv->findKey("S3"));
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        [&] {
            User::type(d, "mingcheng", "袜子");
            // RzButton1 opens the category window. After it, the editor shows the category name in
            // leixing and its key in the tooltip.
            User::click(d, "RzButton1");
            QCOMPARE(child<QLineEdit>(d, "leixing")->text(), QString("裤子"));
            QCOMPARE(child<QLineEdit>(d, "leixing")->toolTip(), QString("S3"));
            User::click(d, "RzButton2");
            User::click(d, "RzButton3");
            User::click(d, "RzButton6");
            // The first save fails on the trigger: the editor stays visible and both tables stay
            // empty. Once the trigger is dropped, the same press saves.
            User::click(d, "RzBitBtn1");
            ++pressed;
            QVERIFY(d->isVisible());
            QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
            QCOMPARE(dm->Scalar("select count(*) from myole").toInt(), 0);
            dm->ExecSQL("DROP TRIGGER refuse");
            User::click(d, "RzBitBtn1");
            // The saved editor closes at once: a second press cannot reach it.
            QVERIFY(!User::reachable(child<QWidget>(d, "RzBitBtn1")));
        }();
        return d->result();
    });
    // The editor is accepted once, and the handler body ran only once. The prompts hold the two
    // refusals first and then a message carrying the trigger's 'disk full'. Four goods exist, and
    // the single picture row belongs to the highest code.
    QCOMPARE(Windows::open("spcz_caozuo_frm"), int(QDialog::Accepted));
    QCOMPARE(pressed, 1);
    const QString msg = "不能选择\"全部分类\"或者有下层的分类，请选择其中的一类";
    QCOMPARE(home.prompts.texts().mid(0, 2), (QStringList{msg, msg}));
    QVERIFY(home.prompts.texts().last().contains("disk full"));
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 4);
    QCOMPARE(queryRows("select count(*), max(spid) from myole"),
             (QList<QStringList>{{"1", dm->Scalar("select max(bianhao) from sp").toString()}}));
}

// Required fields are checked in order, the name before the type. The message is built from the
// caption configured under [sp] mingcheng, so changing the caption between presses changes the
// third message. No press saves, so the editor ends Rejected.
void TestGoodsEditor::requiredFields() {
    TestHome home;
    categories();
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        User::type(d, "mingcheng", "T恤");
        User::click(d, "RzBitBtn1");
        dm->RzRegIniFile1.writeString("sp", "mingcheng", "商品名称");
        User::type(d, "mingcheng", "");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    QCOMPARE(Windows::open("spcz_caozuo_frm"), int(QDialog::Rejected));
    QCOMPARE(home.prompts.texts(), (QStringList{"产品名称为必填项", "产品类型为必填项", "商品名称为必填项"}));
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 0);
}

// The columns are the raw strings given to the store. Worked rows: an empty avgPrice copies jinjia
// (12.5), and an empty or non-numeric shangxian becomes 10000. A non-numeric avgPrice ('?')
// becomes 0 rather than jinjia's 8, a shangxian of 0 stays 0, and an unparsable lsjia or jinjia
// becomes 0.
void TestGoodsEditor::savedDefaults_data() {
    QTest::addColumn<QString>("jinjia");
    QTest::addColumn<QString>("avgPrice");
    QTest::addColumn<QString>("shangxian");
    QTest::addColumn<QString>("lsjia");
    QTest::addColumn<QStringList>("expected"); // avgPrice, shangxian, lsjia, jinjia
    QTest::newRow("empty average cost and limit") << "12.5"
                                                  << ""
                                                  << ""
                                                  << "20" << QStringList{"12.5", "10000", "20", "12.5"};
    QTest::newRow("given") << "12.5"
                           << "11"
                           << "50"
                           << "20" << QStringList{"11", "50", "20", "12.5"};
    QTest::newRow("not numbers") << "abc"
                                 << ""
                                 << "x"
                                 << "1.2.3" << QStringList{"0", "10000", "0", "0"};
    QTest::newRow("average not a number") << "8"
                                          << "?"
                                          << "0"
                                          << "" << QStringList{"0", "0", "0", "8"};
}

// The goods is added straight through GoodsStore::add with no variants and no picture, so exactly
// one code comes back. Only the stored columns are compared.
void TestGoodsEditor::savedDefaults() {
    QFETCH(QString, jinjia);
    QFETCH(QString, avgPrice);
    QFETCH(QString, shangxian);
    QFETCH(QString, lsjia);
    QFETCH(QStringList, expected);
    TestHome home;
    categories();
    GoodsStore::Values v{{"mingcheng", "杯子"}, {"leixing", "食品"},    {"spfl", "S4"},
                         {"jinjia", jinjia},    {"avgPrice", avgPrice}, {"shangxian", shangxian},
                         {"lsjia", lsjia},      {"sfkb", "否"}};
    const QStringList codes = GoodsStore::add(v, {}, {}, {});
    QCOMPARE(codes.size(), 1);
    QCOMPARE(
        queryRows("select avgPrice, shangxian, lsjia, jinjia from sp where bianhao = ?", {codes[0]}).value(0),
        expected);
    // Columns not given default to 0, 0, 0 and 否.
    QCOMPARE(queryRows("select xianxian, ygtc, jifen, cfptsp from sp").value(0),
             (QStringList{"0", "0", "0", "否"}));
}

void TestGoodsEditor::editKeepsOrClearsThePicture() {
    TestHome home;
    categories();
    QFile f(picture(home, "cup.bmp", Qt::blue));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString code =
        GoodsStore::add({{"mingcheng", "杯子"}, {"leixing", "食品"}, {"spfl", "S4"}}, {}, {}, {bytes, ".bmp"})
            .first();
    QFile::remove(home.path("picture/" + code + ".bmp"));
    dm->ExecSQL("update sp set cfptsp = '是', sfkb = '否' where bianhao = ?", {code});

    // Same as editGoods, except that the save button is always pressed after the steps.
    auto edit = [&](const std::function<void(QDialog*)>& steps) {
        home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
            steps(d);
            User::click(d, "RzBitBtn1");
            return d->result();
        });
        return Windows::open("spcz_caozuo_frm", nullptr, [&](QDialog* d) {
            auto* e = static_cast<Tspcz_caozuo_frm*>(d);
            e->EditMode = 1;
            e->GoodsCode = code;
        });
    };
    QCOMPARE(edit([&](QDialog* d) {
                 [&] {
                     QCOMPARE(child<QLineEdit>(d, "mingcheng")->text(), QString("杯子"));
                     QCOMPARE(child<QLineEdit>(d, "lsjia")->text(), QString("0"));
                     QVERIFY(!child<QLabel>(d, "Image1")->pixmap().isNull());
                     QVERIFY(QFile::exists(home.path("picture/" + code + ".bmp"))); // cached when shown
                     QVERIFY(!child<QComboBox>(d, "sfkb")->isEnabled());
                     QVERIFY(!child<QComboBox>(d, "sfjkc")->isEnabled()); // a detail goods
                     User::type(d, "lsjia", "3.5");
                 }();
             }),
             int(QDialog::Accepted));
    // Editing updates the one row in place. The new retail price is written, while cfptsp and the
    // picture bytes stay as they were.
    QCOMPARE(dm->Scalar("select count(*) from sp").toInt(), 1);
    QCOMPARE(dm->Scalar("select lsjia from sp").toDouble(), 3.5);
    QCOMPARE(dm->Scalar("select cfptsp from sp").toString(), QString("是"));
    QCOMPARE(dm->Scalar("select spimage from myole where spid = ?", {code}).toByteArray(), bytes);

    // Saving after RzButton7 deletes the goods' picture row.
    edit([&](QDialog* d) { User::click(d, "RzButton7"); }); // 清除
    QCOMPARE(dm->Scalar("select count(*) from myole").toInt(), 0);
}

void TestGoodsEditor::cacheFailureDoesNotStopTheSave() {
    TestHome home;
    categories();
    // The goods and its picture bytes are still stored even though the cache folder cannot be
    // made. The bytes need not form a valid image.
    QFile blocker(home.path("picture")); // a file where the cache folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList codes = GoodsStore::add({{"mingcheng", "杯子"}, {"leixing", "食品"}, {"spfl", "S4"}},
                                              {}, {}, {"bytes", ".jpg"});
    QCOMPARE(codes.size(), 1);
    QCOMPARE(dm->Scalar("select spimage from myole where spid = ?", {codes[0]}).toByteArray(),
             QByteArray("bytes"));
}

void TestGoodsEditor::copyTakesNewCodeWithoutBarcodeOrPicture() {
    TestHome home;
    categories();
    const QString code = GoodsStore::add({{"mingcheng", "杯子"},
                                          {"leixing", "食品"},
                                          {"spfl", "S4"},
                                          {"tiaoxingma", "123"},
                                          {"lsjia", "8"},
                                          {"danwei", "个"}},
                                         {}, {}, {QByteArray("not really a picture"), ".jpg"})
                             .first();
    // The handler only presses save. CopyMode with GoodsCode makes the editor start from the
    // existing goods.
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Windows::open("spcz_caozuo_frm", nullptr, [&](QDialog* d) {
        auto* e = static_cast<Tspcz_caozuo_frm*>(d);
        e->CopyMode = 1;
        e->GoodsCode = code;
    });
    // The copy is the second row by id. It has a new code, an empty barcode, and the same name,
    // retail price, unit and category.
    const QList<QStringList> saved =
        queryRows("select bianhao, mingcheng, tiaoxingma, lsjia, danwei, spfl from sp order by id");
    QCOMPARE(saved.size(), 2);
    QVERIFY(saved[1][0] != code);
    QCOMPARE(saved[1].mid(1), (QStringList{"杯子", "", "8", "个", "S4"}));
    // The picture count stays at one, the original's, so the copy carries no picture.
    QCOMPARE(dm->Scalar("select count(*) from myole").toInt(), 1);
}

// One colour and one model make one goods of that colour and model; a
// bundle flag chosen before variants is dropped.
void TestGoodsEditor::oneVariantAndSplitGoods() {
    TestHome home;
    categories();
    coloursAndModels();
    chooseValues(home, "spyanse_frm", {1});
    chooseValues(home, "spxinghao_frm", {2});
    // Answers the category window opened by RzButton1 with leaf S2.
    chooseCategory(home, "S2");
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "T恤");
        User::click(d, "RzButton1");
        User::click(d, "RzButton2");
        User::click(d, "RzButton3");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Windows::open("spcz_caozuo_frm");
    // Colour row 1 and model row 2 come out as 蓝 and L in a single goods with sfkb 否.
    QCOMPARE(queryRows("select yanse, xinghao, sfkb from sp"), (QList<QStringList>{{"蓝", "L", "否"}}));
}

void TestGoodsEditor::modelAndColourWindowRules() {
    TestHome home;
    categories();
    coloursAndModels();
    GoodsFixture::goods("SP900", "旧衣", "S2", "上衣");
    // The seeded goods uses model M and colour 红, so M counts as used and the model window must
    // refuse to delete it.
    dm->ExecSQL("update sp set xinghao = 'M', yanse = '红'");
    QStringList chosenAfterDoubleClick;
    int leftAfterRemove = -1;
    // The model entry dialog refuses an empty save with the first message, then saves the typed
    // XL.
    home.prompts.onDialog("spxinghao_caozuo_frm", [](QDialog* d) {
        User::click(d, "RzBitBtn1"); // empty
        User::type(d, "RzEdit1", "XL");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    // The model window in edit mode. XL is added, then deleting M is refused as used and deleting
    // the new XL is allowed. S is added twice through the button, and the second add is refused.
    // After the double-click the list holds two S entries. Confirming with two values is refused
    // while editing. Double-clicking item 1 removes it, leaving 1. RzBitBtn3 then returns without
    // passing the list on.
    home.prompts.onDialog("spxinghao_frm", [&](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        auto* list = child<QListWidget>(d, "ListBox1");
        User::click(d, "RzToolButton1"); // 新增 XL
        grid->selectViewRow(1);
        User::click(d, "RzToolButton2"); // M is used
        grid->selectViewRow(3);
        User::click(d, "RzToolButton2"); // XL is not
        grid->selectViewRow(0);
        User::click(d, "RzBitBtn1");
        User::click(d, "RzBitBtn1"); // twice through the button: refused
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->viewColumn("xinghao")));
        doubleClick(grid->viewport(), cell.center());
        for (int i = 0; i < list->count(); ++i)
            chosenAfterDoubleClick << list->item(i)->text();
        User::click(d, "RzBitBtn2"); // two values while editing: stays open
        doubleClick(list->viewport(), list->visualItemRect(list->item(1)).center());
        leftAfterRemove = list->count();
        grid->selectViewRow(2);
        User::click(d, "RzBitBtn3"); // <<返回 keeps the editor's chosen models
        return d->result();
    });
    // The colour window takes row 0, refuses a second colour while editing, and confirms with
    // RzBitBtn2.
    home.prompts.onDialog("spyanse_frm", [](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        grid->selectViewRow(0);
        User::click(d, "RzBitBtn1");
        grid->selectViewRow(1);
        User::click(d, "RzBitBtn1"); // editing takes one colour only
        User::click(d, "RzBitBtn2");
        return d->result();
    });
    QString model, colour;
    QStringList chosenModels;
    home.prompts.onDialog("spcz_caozuo_frm", [&](QDialog* d) {
        User::click(d, "RzButton3");
        User::click(d, "RzButton2");
        model = child<QComboBox>(d, "xinghao")->currentText();
        colour = child<QComboBox>(d, "yanse")->currentText();
        chosenModels = static_cast<Tspcz_caozuo_frm*>(d)->ChosenModels;
        return int(QDialog::Rejected);
    });
    Windows::open("spcz_caozuo_frm", nullptr, [](QDialog* d) {
        static_cast<Tspcz_caozuo_frm*>(d)->EditMode = 1;
        static_cast<Tspcz_caozuo_frm*>(d)->GoodsCode = "SP900";
    });
    QCOMPARE(home.prompts.texts(),
             (QStringList{"型号不能为空", "这种型号已经使用过了", "不能添加重复的型号选项",
                          "修改只能选填一种型号", "修改只能选填一种颜色"}));
    QCOMPARE(chosenAfterDoubleClick, (QStringList{"S", "S"}));
    QCOMPARE(leftAfterRemove, 1);
    // XL was added and deleted again, so the model table is back to S, M, L.
    QCOMPARE(queryRows("select xinghao from spxh order by id"), (QList<QStringList>{{"S"}, {"M"}, {"L"}}));
    // Returning through RzBitBtn3 leaves ChosenModels empty, so the model combo takes the row
    // highlighted last (row 2, L).
    QCOMPARE(chosenModels, QStringList());
    QCOMPARE(model, QString("L")); // nothing chosen: the highlighted row
    QCOMPARE(colour, QString("红"));
    QCOMPARE(dm->Scalar("select xinghao from sp").toString(), QString("M")); // cancelled: nothing written
}

// The bundle window takes a new bundle goods with no warehouse and "0", the
// goods list standing on the new goods; its price dialog writes the goods.
void TestGoodsEditor::newBundleIsHandedOverAndPriced() {
    TestHome home;
    categories();
    warehouses();
    QStringList handed;
    // Records the values the bundle window opens with: goods code, warehouse text and code,
    // quantity, goods name, and the code the list stands on at that moment.
    home.prompts.onDialog("kbsp_frm", [&](QDialog* d) {
        auto* bundle = static_cast<Tkbsp_frm*>(d);
        handed << bundle->GoodsCode << bundle->ck->text() << Picker::code(bundle->ck)
               << bundle->spshuliang->text() << bundle->spbh->text() << sp_jiben_frm->currentCode();
        return int(QDialog::Rejected);
    });
    // Choosing sfkb 是 and saving is what makes the bundle window open after the save.
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "礼包");
        User::choose(d, "sfkb", "是");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm", [](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->findKey("S4"));
        User::click(d, "RzToolButton1");
        return int(QDialog::Rejected);
    });
    Windows::open("sp_jiben_frm");
    const QString code = dm->Scalar("select bianhao from sp").toString();
    QCOMPARE(handed, (QStringList{code, "", "", "0", "礼包", code}));
    QCOMPARE(dm->Scalar("select sfkb from sp").toString(), QString("是"));

    // The price dialog shows the passed price with two decimals, so 36.5 reads 36.50. Typing 30
    // and confirming makes ask return true and write lsjia 30.
    home.prompts.onDialog("Form1", [](QDialog* d) {
        [&] { QCOMPARE(child<QLineEdit>(d, "RzEdit1")->text(), QString("36.50")); }();
        User::type(d, "RzEdit1", "30");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    Currency price;
    QVERIFY(TForm1::ask(nullptr, code, Currency::parse("36.5"), &price));
    QCOMPARE(price, Currency::fromInt(30));
    QCOMPARE(dm->Scalar("select lsjia from sp").toDouble(), 30.0);
}

void TestGoodsEditor::editKeepsTheSearchCodeUntilTheNameIsLeft_data() {
    QTest::addColumn<QString>("name"); // typed into the name edit; empty: left alone
    QTest::newRow("name untouched") << "";
    QTest::newRow("name typed and left") << "茶杯";
}

// When the name is untouched, the shop's own pinyin bz1 survives the save. A typed name replaces
// it with that name's initials. The retail price is saved either way.
void TestGoodsEditor::editKeepsTheSearchCodeUntilTheNameIsLeft() {
    QFETCH(QString, name);
    TestHome home;
    categories();
    GoodsFixture::goods("SP1", "杯子", "S4", "食品");
    dm->ExecSQL("update sp set pinyin = 'bz1'"); // a search code of the shop's own
    QCOMPARE(editGoods(home, "SP1",
                       [&](QDialog* d) {
                           if (!name.isEmpty()) User::type(d, "mingcheng", name);
                           User::type(d, "lsjia", "6");
                           User::click(d, "RzBitBtn1");
                       }),
             int(QDialog::Accepted));
    const QString expected = name.isEmpty() ? QString("bz1") : dm->PinyinInitials(name);
    QCOMPARE(queryRows("select pinyin, lsjia from sp").value(0), (QStringList{expected, "6"}));
}

void TestGoodsEditor::pictureSaveAsTakesTheChosenFilter_data() {
    QTest::addColumn<QString>("typed");
    // The save dialog answers with filter index 0 or 1.
    QTest::addColumn<int>("filter"); // jpg, bmp
    QTest::addColumn<QString>("written");
    QTest::newRow("jpg") << "copy" << 0 << "copy.jpg";
    QTest::newRow("bmp") << "copy" << 1 << "copy.bmp";
    QTest::newRow("bmp, extension typed") << "copy.bmp" << 1 << "copy.bmp";
    // A name typed with the other filter's extension asks for that type, once.
    QTest::newRow("jpg, other extension typed") << "copy.bmp" << 0 << "copy.bmp";
    // Extensions are matched regardless of case: .JPG under the bmp filter is still written as
    // JPEG.
    QTest::newRow("bmp, other extension typed") << "copy.JPG" << 1 << "copy.JPG";
}

// A 40×30 PNG is stored as the goods' picture. RzButton8 saves it under the queued name with the
// queued filter.
void TestGoodsEditor::pictureSaveAsTakesTheChosenFilter() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    TestHome home;
    categories();
    QFile f(picture(home, "cup.png", Qt::blue));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString code = GoodsStore::add({{"mingcheng", "杯子"}, {"leixing", "食品"}, {"spfl", "S4"}}, {}, {},
                                         {f.readAll(), ".png"})
                             .first();
    QDir().mkpath(home.path("out"));
    home.prompts.files.enqueue(home.path("out/" + typed));
    home.prompts.saveFilters.enqueue(filter);
    editGoods(home, code, [](QDialog* d) { User::click(d, "RzButton8"); }); // 另存为
    // Exactly one file is written, named as the row expects. Its format and size are read back
    // with QImageReader.
    QCOMPARE(QDir(home.path("out")).entryList(QDir::Files), QStringList{written});
    QImageReader reader(home.path("out/" + written));
    QCOMPARE(reader.format(), QByteArray(written.endsWith(".bmp") ? "bmp" : "jpeg"));
    QCOMPARE(reader.size(), QSize(40, 30));
}

// The editor open while another PC's purchase moves the average cost to 31
// and sets the retail price 45: the name changed here keeps both, the cost
// editable as it is; a retail price changed at both PCs is told and not written.
void TestGoodsEditor::editKeepsWhatAnotherPcBooked() {
    TestHome home;
    categories();
    const QString code =
        GoodsStore::add(
            {{"mingcheng", "杯子"}, {"leixing", "食品"}, {"spfl", "S4"}, {"jinjia", "30"}, {"lsjia", "40"}},
            {}, {}, {})
            .first();
    // Reads the current row from the database, so the check sees writes from both PCs.
    auto row = [&] {
        return TestData::queryRows("select mingcheng, avgPrice, lsjia, jinjia from sp where bianhao = ?",
                                   {code})
            .value(0);
    };
    bool costWritable = true;
    QCOMPARE(editGoods(home, code,
                       [&](QDialog* d) {
                           costWritable = !child<QLineEdit>(d, "avgPrice")->isReadOnly();
                           // The other PC writes while the editor is open, before anything is
                           // typed here.
                           OtherPc::exec("update sp set avgPrice = 31, lsjia = 45 where bianhao = ?", {code});
                           User::type(d, "mingcheng", "保温杯");
                           User::click(d, "RzBitBtn1");
                       }),
             int(QDialog::Accepted));
    QVERIFY(costWritable); // written only when changed here
    // No prompt appears: neither avgPrice nor lsjia was changed here, so the other PC's 31 and 45
    // stay, and jinjia keeps 30.
    QVERIFY(home.prompts.shown.isEmpty());
    QCOMPARE(row(), (QStringList{"保温杯", "31", "45", "30"}));

    QStringList shown;
    QCOMPARE(editGoods(home, code,
                       [&](QDialog* d) {
                           // lsjia is now changed at both PCs (50 there, 48 here). The save is
                           // refused with the message naming 零售价, and the editor shows 50 while
                           // keeping the typed 29 for jinjia.
                           OtherPc::exec("update sp set lsjia = 50 where bianhao = ?", {code});
                           User::type(d, "lsjia", "48");
                           User::type(d, "jinjia", "29");
                           User::click(d, "RzBitBtn1");
                           shown << child<QLineEdit>(d, "lsjia")->text()
                                 << child<QLineEdit>(d, "jinjia")->text();
                           // Cancelling after the refusal ends Rejected. The row keeps the other
                           // PC's 50 and the old jinjia 30.
                           User::click(d, "RzBitBtn2");
                       }),
             int(QDialog::Rejected));
    // The price changed at both PCs shows the other PC's, the purchase price keeps the typing.
    QCOMPARE(home.prompts.texts(), QStringList{KeptWork::message(RecordEdit::ChangedText, {"零售价"})});
    QCOMPARE(shown, (QStringList{"50", "29"}));
    QCOMPARE(row(), (QStringList{"保温杯", "31", "50", "30"}));
}

// avgPrice is the value expected after the edit that retypes jinjia 35 as 3.5. Only stock above
// zero keeps 35. A cost typed here wins unless another PC moved it meanwhile. In that case the
// message is shown and nothing from the edit is written.
void TestGoodsEditor::costOfGoodsWithoutStock_data() {
    QTest::addColumn<QString>("stock"); // in one warehouse; empty: no stock row
    QTest::addColumn<QString>("cost");  // typed into 移动平均价; empty: left as shown
    QTest::addColumn<bool>("purchaseMeanwhile");
    QTest::addColumn<QString>("avgPrice");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    QTest::newRow("never in stock: the cost follows") << ""
                                                      << "" << false << "3.5" << none;
    QTest::newRow("sold out: the cost follows") << "0"
                                                << "" << false << "3.5" << none;
    QTest::newRow("sold beyond the stock: the cost follows") << "-2"
                                                             << "" << false << "3.5" << none;
    QTest::newRow("in stock: the cost stays") << "10"
                                              << "" << false << "35" << none;
    QTest::newRow("the cost set in the same save") << ""
                                                   << "4" << false << "4" << none;
    QTest::newRow("a purchase at another PC meanwhile") << ""
                                                        << "" << true << "30" << none;
    QTest::newRow("a purchase at another PC, the cost set here too")
        << ""
        << "4" << true << "30" << QStringList{KeptWork::message(RecordEdit::ChangedText, {"移动平均价"})};
}

// A purchase price mistyped (35 for 3.5) and corrected before any stock: the
// cost follows it, as a purchase onto no stock sets it, unless the cost was
// set here too; once there is stock, only a purchase moves it.
void TestGoodsEditor::costOfGoodsWithoutStock() {
    QFETCH(QString, stock);
    QFETCH(QString, cost);
    QFETCH(bool, purchaseMeanwhile);
    QFETCH(QString, avgPrice);
    QFETCH(QStringList, messages);
    TestHome home;
    categories();
    warehouses();
    home.prompts.onDialog("spcz_caozuo_frm", [](QDialog* d) {
        User::type(d, "mingcheng", "杯子");
        User::type(d, "jinjia", "35");
        User::click(d, "RzBitBtn1");
        return d->result();
    });
    home.prompts.onDialog("sp_jiben_frm", [&](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->findKey("S2"));
        User::click(d, "RzToolButton1"); // 添加
        return int(QDialog::Rejected);
    });
    Windows::open("sp_jiben_frm");
    const QString code = dm->Scalar("select bianhao from sp where mingcheng = '杯子'").toString();
    QCOMPARE(dm->Scalar("select avgPrice from sp where bianhao = ?", {code}).toString(), QString("35"));
    // An empty stock value inserts no stock row. The other values give a row in CK1 with 0, -2 or
    // 10.
    if (!stock.isEmpty())
        dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, ?, 'CK1')",
                    {code, stock.toDouble()});

    editGoods(home, code, [&](QDialog* d) {
        // The other PC books 5 pieces into CK2 and moves the cost to 30 while the editor is open.
        if (purchaseMeanwhile) {
            OtherPc::exec("insert into kc (spbianhao, kcshuliang, ckbianhao) values (?, 5, 'CK2')", {code});
            OtherPc::exec("update sp set avgPrice = 30 where bianhao = ?", {code});
        }
        User::type(d, "jinjia", "3.5");
        if (!cost.isEmpty()) User::type(d, "avgPrice", cost);
        User::click(d, "RzBitBtn1");
        // A refused save leaves the editor visible, so it is cancelled so that the open returns.
        if (d->isVisible()) User::click(d, "RzBitBtn2");
    });
    QCOMPARE(home.prompts.texts(), messages);
    QCOMPARE(dm->Scalar("select avgPrice from sp where bianhao = ?", {code}).toString(), avgPrice);
    // jinjia becomes 3.5 only when the save went through. A save refused with a message leaves the
    // 35.
    QCOMPARE(dm->Scalar("select jinjia from sp where bianhao = ?", {code}).toString(),
             QString(messages.isEmpty() ? "3.5" : "35"));
}

// Generates main() for the test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestGoodsEditor)
#include "tst_goodseditor.moc"
