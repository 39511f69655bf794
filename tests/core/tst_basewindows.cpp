// The base windows driven through small heirs over real tables: sizing, quick
// search, grid layouts in "code/sys.ini", the edit dialog's Enter, the view's
// 返回, the lookup frames and the picker return.

#include "core/data/clock.h"
#include "core/platform/app.h"
#include "core/ui/b_caozuo.h"
#include "core/ui/b_ck.h"
#include "core/ui/b_jiben.h"
#include "core/ui/b_xx.h"
#include "core/ui/datagrid.h"
#include "core/ui/kh_frame.h"
#include "core/ui/picker.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// A warehouse list as the master lists build theirs.
class Tcktest_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    // The gift warehouse is left out through a bound parameter, so the list shows three of the
    // four warehouses addWarehouses inserts. The captions come from the ini's "ck" section, and
    // the footers put a fixed 合计： under bianhao and a row count under mingcheng.
    explicit Tcktest_frm(QWidget* parent = nullptr) : TB_jiben_frm(parent) {
        // The object name is the key the scripted prompts match in onDialog, and the name
        // LayoutIni checks for the saved layout's section, as the layout tests show for the other
        // windows.
        setObjectName("cktest_frm");
        DBGridEh1->setQuery("select * from ck where mingcheng <> ?", {"赠品仓库"});
        DBGridEh1->setColumns({"bianhao", "mingcheng", "lianxiren", "dianhua"});
        for (const QString& f : DBGridEh1->fields())
            DBGridEh1->setCaptionFromIni(f, "ck");
        DBGridEh1->setFooter("bianhao", DataGrid::FooterKind::Text, "合计：");
        DBGridEh1->setFooter("mingcheng", DataGrid::FooterKind::Count);
    }
};
// Every test here passes this pointer to Windows::showModal or TB_jiben_frm::OpenToChoose. It
// starts null, and no test assigns it directly.
Tcktest_frm* cktest_frm = nullptr;

// A document list over the supplier table.
class Tgytest_ck_frm : public TB_ck_frm {
    Q_OBJECT
  public:
    // Counts RzButton1Click calls. The constructor's own call makes it 1, so
    // documentListQueriesAndSavesLayout expects 2 after one click on 查询.
    int queries = 0;
    explicit Tgytest_ck_frm(QWidget* parent = nullptr) : TB_ck_frm(parent) {
        setObjectName("gytest_ck_frm");
        // The dated query runs once at construction, so the list opens already filtered to the
        // pickers' dates. With the clock fixed to 2024-03-05, only G1 shows.
        RzButton1Click();
    }
    // Filters gy by jdrq between the two pickers' dates, bound as parameters.
    void RzButton1Click() override {
        ++queries;
        DBGridEh1->setQuery("select * from gy where jdrq between ? and ?", {FromDate(), ToDate()});
    }
    // Drops the date filter and lists every supplier.
    void RzBitBtn1Click() override { DBGridEh1->setQuery("select * from gy"); }
};
Tgytest_ck_frm* gytest_ck_frm = nullptr;

// A view over three supplier columns with no filter. viewClosesAndFramesSaveUnderTheirName saves
// its layout and closes it with 返回.
class Tgytest_xx_frm : public TB_xx_frm {
    Q_OBJECT
  public:
    explicit Tgytest_xx_frm(QWidget* parent = nullptr) : TB_xx_frm(parent) {
        setObjectName("gytest_xx_frm");
        DBGridEh1->setQuery("select bianhao, mingcheng, yucunje from gy");
    }
};
Tgytest_xx_frm* gytest_xx_frm = nullptr;

// An edit dialog with two line edits on its first page, b below a, so that Enter in a has a next
// field to move to.
class Tcztest_frm : public Tb_caozuo_frm {
    Q_OBJECT
  public:
    QLineEdit* a;
    QLineEdit* b;
    bool saved = false;
    explicit Tcztest_frm(QWidget* parent = nullptr) : Tb_caozuo_frm(parent) {
        setObjectName("cztest_frm");
        // Both edits are children of TabSheet1, whose tab editDialogEnterMovesFocus reads as 主要信息.
        a = new QLineEdit(TabSheet1);
        a->setObjectName("a");
        b = new QLineEdit(TabSheet1);
        b->setObjectName("b");
        // Moved 30 pixels down so the two edits do not overlap at the page's origin.
        b->move(0, 30);
    }
    // Records that the save ran, then accepts. editDialogEnterMovesFocus checks that Enter in a
    // field never reaches it.
    void RzBitBtn1Click() override {
        saved = true;
        accept();
    }
};
Tcztest_frm* cztest_frm = nullptr;

class TestBaseWindows : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void sizeAndCentre_data();
    void sizeAndCentre();
    void bannerPictureOnceAcrossTheWidth();
    void quickSearchAndAll();
    void layoutRestoredUntilSaved();
    void layoutSaveFailureIsReported();
    void toolbarBackground();
    void documentListQueriesAndSavesLayout();
    void typedDatesKeepWhatWasTyped_data();
    void typedDatesKeepWhatWasTyped();
    void viewClosesAndFramesSaveUnderTheirName();
    void editDialogEnterMovesFocus();
    void pickerReturnsToItsOpener();
    void enterOnQuestionTakesTheDefault_data();
    void enterOnQuestionTakesTheDefault();

  private:
    // Inserts four warehouses: one named with a quote, and the gift warehouse that Tcktest_frm
    // leaves out.
    void addWarehouses();
};

// Each test sees a fixed 1024x738 work area at the origin unless it sets its own, so window sizes
// do not depend on the screen the tests run on.
void TestBaseWindows::init() {
    WorkArea::setSource([] { return QRect(0, 0, 1024, 738); });
}

// Clears the source set by init or by a test, so no fixed area outlives its test.
void TestBaseWindows::cleanup() {
    WorkArea::setSource({});
}

void TestBaseWindows::addWarehouses() {
    // CK3's name holds a quote, to show that the search treats it as text. CK4 is the excluded
    // gift warehouse, with an empty contact and phone.
    const QList<QStringList> rows = {{"CK1", "北区仓库", "张三", "111"},
                                     {"CK2", "南区仓库", "李四", "222"},
                                     {"CK3", "O'Neil 仓", "王五", "333"},
                                     {"CK4", "赠品仓库", "", ""}};
    // The values go in as bound parameters, so the quote in O'Neil needs no escaping here.
    for (const QStringList& r : rows)
        dm->ExecSQL("insert into ck (bianhao, mingcheng, lianxiren, dianhua) values (?, ?, ?, ?)",
                    {r[0], r[1], r[2], r[3]});
}

// The offset row keeps the first row's size and shifts by the area's origin: 51+60 gives 111, and
// 55+30 gives 85.
void TestBaseWindows::sizeAndCentre_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // The expected rectangles match 90% of the width and 85% of the height, rounded down and
    // centred. 1024*0.9=921.6 gives 921, and (1024-921)/2 gives 51. 738*0.85=627.3 gives 627, and
    // (738-627)/2 gives 55.
    QTest::newRow("1024x738") << QRect(0, 0, 1024, 738) << QRect(51, 55, 921, 627);
    // For the wider, shorter area, 1366*0.9=1229.4 gives 1229, and (1366-1229)/2 gives 68.
    // 728*0.85=618.8 gives 618, and (728-618)/2 gives 55.
    QTest::newRow("1366x728") << QRect(0, 0, 1366, 728) << QRect(68, 55, 1229, 618);
    // A task bar on the left or top: centred in the work area itself.
    QTest::newRow("offset") << QRect(60, 30, 1024, 738) << QRect(111, 85, 921, 627);
}

// The list and the document window must both take the expected rectangle. Each handler records its
// dialog's geometry while the dialog is shown, then rejects it at once.
void TestBaseWindows::sizeAndCentre() {
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    TestHome home;
    // Replaces the area set by init with this row's area before either window opens.
    WorkArea::setSource([area] { return area; });
    QRect list, docs;
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        list = QRect(d->pos(), d->size());
        return int(QDialog::Rejected);
    });
    home.prompts.onDialog("gytest_ck_frm", [&](QDialog* d) {
        docs = QRect(d->pos(), d->size());
        return int(QDialog::Rejected);
    });
    Windows::showModal(cktest_frm);
    Windows::showModal(gytest_ck_frm);
    QCOMPARE(list, expected);
    QCOMPARE(docs, expected);
}

// The banner's picture, with its logo at the right end, is stretched once over
// a wide window; tiled, the logo would come again under the centred heading.
void TestBaseWindows::bannerPictureOnceAcrossTheWidth() {
    TestHome home;
    QImage picture(100, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int x = 90; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // the "logo"
    // Saved at quality 100 so that the JPEG keeps the red and the blue close enough for the
    // thresholds in isLogo.
    QVERIFY(picture.save(home.path("data/image/top.jpg"), "JPG", 100));
    QWidget window;
    QLabel* banner = Banner(&window, {});
    // The banner is four times the picture's width. Stretched once, the red band covers x 360 to
    // 399; tiled, it would also appear at 90-99, 190-199 and 290-299.
    banner->resize(400, 40);
    const QImage shown = banner->grab().toImage();
    // Samples the middle row of the grabbed banner. Red above 200 with blue below 60 allows for
    // JPEG and scaling blur at the band's edges.
    auto isLogo = [&](int x) { return qRed(shown.pixel(x, 20)) > 200 && qBlue(shown.pixel(x, 20)) < 60; };
    QVERIFY(isLogo(395));  // at the right end
    // 195 and 295 fall inside the bands a tiled picture would repeat.
    QVERIFY(!isLogo(195)); // and nowhere else
    QVERIFY(!isLogo(295));
}

void TestBaseWindows::quickSearchAndAll() {
    TestHome home;
    addWarehouses();
    bool checked = false;
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        auto* w = static_cast<Tcktest_frm*>(d);
        auto* edit = d->findChild<QLineEdit*>("RzEdit1");
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // QCOMPARE and QVERIFY return from the function they fail in. Wrapped in this lambda, a
        // failure ends only these checks: the handler still rejects the dialog, and `checked`
        // stays false, which fails the test after showModal.
        [&] {
            QCOMPARE(grid->rowCountShown(), 3); // the gift warehouse is left out
            // The caption must be whatever the ini's ck section gives for mingcheng, with the
            // field name itself as the default.
            QCOMPARE(grid->caption("mingcheng"),
                     dm->RzRegIniFile1.readString("ck", "mingcheng", "mingcheng"));

            // Enter in the search box searches and leaves the window open.
            User::typeKeys(edit, "北区");
            // Enter in the search box runs the search instead of closing the dialog, so the dialog
            // is still visible afterwards.
            User::key(edit, Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(grid->rowCountShown(), 1);
            QCOMPARE(grid->value(0, "bianhao").toString(), QString("CK1"));
            // The count footer follows the filter: one row shown, one counted.
            QCOMPARE(grid->footerText("mingcheng"), QString("1"));

            // A quote is only text.
            User::type(edit, "o'neil");
            // RzBitBtn1 searches the edit's text. The lower-case o'neil still finds CK3, so the
            // match ignores case and the quote does not break the query.
            User::click(d, "RzBitBtn1");
            QCOMPARE(grid->rowCountShown(), 1);
            QCOMPARE(grid->value(0, "bianhao").toString(), QString("CK3"));

            // RzBitBtn2 empties the edit, stops filtering and brings back the three rows. The text
            // footer under bianhao stays as it was set.
            User::click(d, "RzBitBtn2");
            QCOMPARE(edit->text(), QString());
            QVERIFY(!w->DBGridEh1->filterModel()->isFiltering());
            QCOMPARE(grid->rowCountShown(), 3);
            QCOMPARE(grid->footerText("mingcheng"), QString("3"));
            QCOMPARE(grid->footerText("bianhao"), QString("合计："));
            checked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::showModal(cktest_frm);
    QVERIFY(checked);
    // None of these steps raised a message box.
    QVERIFY(home.prompts.shown.isEmpty());
}

void TestBaseWindows::layoutRestoredUntilSaved() {
    TestHome home;
    addWarehouses();
    const QString ini = home.path("code/sys.ini");
    // Removing the ini first makes the first opening start with no saved layout.
    QFile::remove(ini);
    // Sends the event a window gets when it becomes active again. The checks show that it reloads
    // the last saved layout, or the default one if nothing was saved.
    auto activate = [](QDialog* d) {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(d, &e);
    };
    // A click on a cell of the column, then 隐藏选中列.
    auto hideColumn = [](QDialog* d, const QString& field) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        // Checks that the grid can be reached, so the real mouse click below lands on it.
        QVERIFY(User::reachable(grid));
        // Row 0 in the column where the field is shown; viewColumn maps a field name to its grid
        // column.
        const QModelIndex cell = grid->model()->index(0, grid->viewColumn(field));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        // The click must make that cell current, because the hide acts on the selected column.
        QCOMPARE(grid->currentIndex(), cell);
        User::trigger(d, "N1");
    };
    // Clicks the middle of a column's header section, using the section's position within the
    // header's viewport.
    auto clickTitle = [](DataGrid* grid, const QString& field) {
        QHeaderView* h = grid->horizontalHeader();
        QVERIFY(User::reachable(h));
        const int c = grid->viewColumn(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    };
    bool checked = false;
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        [&] {
            QVERIFY(grid->isFieldVisible("dianhua"));
            hideColumn(d, "dianhua");
            QVERIFY(!grid->isFieldVisible("dianhua"));
            activate(d); // not saved: it comes back
            QVERIFY(grid->isFieldVisible("dianhua"));

            hideColumn(d, "dianhua");
            // Width, order, sort and the hidden column all change before the save, so that the
            // second opening can check each one came back.
            grid->horizontalHeader()->resizeSection(grid->viewColumn("mingcheng"), 217);
            // Moves lianxiren to the first visual place; fields() later lists it first.
            grid->horizontalHeader()->moveSection(
                grid->horizontalHeader()->visualIndex(grid->viewColumn("lianxiren")), 0);
            // Two clicks on the same title: the first sorts ascending, the second descending.
            clickTitle(grid, "bianhao");
            clickTitle(grid, "bianhao"); // descending
            QCOMPARE(grid->sortOrder(), Qt::DescendingOrder);
            // N3 saves the column state to code/sys.ini, which was removed at the start and must
            // exist now.
            User::trigger(d, "N3");
            QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
            QVERIFY(QFile::exists(ini));

            User::trigger(d, "N2"); // 显示全部列
            QVERIFY(grid->isFieldVisible("dianhua"));
            // Activation now brings back the saved layout, with dianhua hidden, over the 显示全部列
            // just done.
            activate(d);
            QVERIFY(!grid->isFieldVisible("dianhua"));
            checked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::showModal(cktest_frm);
    QVERIFY(checked);

    // The next opening starts from the saved layout.
    checked = false;
    // A new opening of the same window, so the saved layout is the only way the earlier changes
    // can reach it.
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        [&] {
            QVERIFY(!grid->isFieldVisible("dianhua"));
            QCOMPARE(grid->columnWidth(grid->viewColumn("mingcheng")), 217);
            QCOMPARE(grid->sortOrder(), Qt::DescendingOrder);
            // Sorted by bianhao descending, CK3 comes first among CK1 to CK3.
            QCOMPARE(grid->value(0, "bianhao").toString(), QString("CK3"));
            // fields() gives the view order, with the moved column first, and still lists the
            // hidden dianhua.
            QCOMPARE(grid->fields(), (QStringList{"lianxiren", "bianhao", "mingcheng", "dianhua"}));
            checked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::showModal(cktest_frm);
    QVERIFY(checked);
}

void TestBaseWindows::layoutSaveFailureIsReported() {
    TestHome home;
    QFile::remove(home.path("code/sys.ini"));
    // A folder at the ini's path makes the save fail.
    QVERIFY(QDir().mkpath(home.path("code/sys.ini"))); // a folder where the file should be
    home.prompts.onDialog("cktest_frm", [](QDialog* d) {
        User::trigger(d, "N3");
        return int(QDialog::Rejected);
    });
    Windows::showModal(cktest_frm);
    // The failure message is the only one shown; no success text appears with it.
    QCOMPARE(home.prompts.texts(), QStringList{"列状态保存失败!"});
}

void TestBaseWindows::toolbarBackground() {
    TestHome home;
    const QString bmp = home.path("data/image/top.bmp");
    // With top.bmp removed, the toolbar gets no filled background and no message is raised.
    QFile::remove(bmp);
    // Starts true, so that the first check shows the handler really set it to false.
    bool filled = true;
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        filled = d->findChild<QToolBar*>("RzToolbar1")->autoFillBackground();
        return int(QDialog::Accepted);
    });
    // The handler accepts, so the comparison checks that showModal passes the dialog's result
    // through.
    QCOMPARE(Windows::showModal(cktest_frm), int(QDialog::Accepted)); // opens without the picture
    QVERIFY(!filled);
    QVERIFY(home.prompts.shown.isEmpty());

    // Any image at data/image/top.bmp will do. With it present, the next opening fills the
    // toolbar's background.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(bmp, "BMP"));
    Windows::showModal(cktest_frm);
    QVERIFY(filled);
}

void TestBaseWindows::documentListQueriesAndSavesLayout() {
    TestHome home;
    // With the fixed clock, the pickers start at 2024-03-05: G1 falls in the range, and G2, a year
    // earlier, does not.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    dm->ExecSQL("insert into gy (bianhao, mingcheng, jdrq) values ('G1', '今天', '2024-03-05')");
    dm->ExecSQL("insert into gy (bianhao, mingcheng, jdrq) values ('G2', '去年', '2023-03-05')");
    bool checked = false;
    home.prompts.onDialog("gytest_ck_frm", [&](QDialog* d) {
        auto* w = static_cast<Tgytest_ck_frm*>(d);
        [&] {
            QCOMPARE(w->DateTimePicker1->date(), QDate(2024, 3, 5));
            QCOMPARE(w->DBGridEh1->rowCountShown(), 1);
            // A year back: the arrow key on the year section.
            User::key(w->DateTimePicker1, Qt::Key_Home);
            User::key(w->DateTimePicker1, Qt::Key_Down);
            QCOMPARE(w->DateTimePicker1->date(), QDate(2023, 3, 5));
            User::click(d, "RzBitBtn3"); // 查询
            // Two queries: one from the constructor and one from the 查询 button.
            QCOMPARE(w->queries, 2);
            // G1 and G2 both fall between 2023-03-05 and 2024-03-05.
            QCOMPARE(w->DBGridEh1->rowCountShown(), 2);
            User::trigger(d, "N3");
            QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
            // The layout is saved under the window's object name in LayoutIni.
            QVERIFY(dm->LayoutIni.sectionExists("gytest_ck_frm"));
            checked = true;
        }();
        return int(QDialog::Rejected);
    });
    Windows::showModal(gytest_ck_frm);
    QVERIFY(checked);
}

void TestBaseWindows::typedDatesKeepWhatWasTyped_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("taken");
    // `unchanged` is the date the test's fixed clock gives the field at the start; every refused
    // text must leave the field on it.
    const QDate typed(1990, 5, 17), unchanged(2024, 3, 5);
    QTest::newRow("dashes") << "type"
                            << "1990-05-17" << typed;
    QTest::newRow("slashes") << "type"
                             << "1990/5/17" << typed;
    QTest::newRow("digits") << "type"
                            << "19900517" << typed;
    // Dots are read as separators too, along with a one-digit day.
    QTest::newRow("dots, day of one digit") << "type"
                                            << "1990.5.7" << QDate(1990, 5, 7);
    QTest::newRow("dashes after Tab") << "tab"
                                      << "1990-05-17" << typed;
    QTest::newRow("month of one digit after Tab") << "tab"
                                                  << "1990-1-17" << QDate(1990, 1, 17);
    // Part by part, Tab after each: the year and a month that cannot grow
    // move on by themselves, and their Tab stays on the next part.
    QTest::newRow("parts by Tab") << "tab"
                                  << "2023\t7\t9" << QDate(2023, 7, 9);
    QTest::newRow("parts by Tab, two digits each") << "tab"
                                                   << "2023\t12\t25" << QDate(2023, 12, 25);
    QTest::newRow("parts by Tab, a month that could grow") << "tab"
                                                           << "2023\t1\t5" << QDate(2023, 1, 5);
    // The year alone: month and day keep the start's 03-05, giving 2023-03-05.
    QTest::newRow("parts by Tab, the year alone") << "tab"
                                                  << "2023\t" << QDate(2023, 3, 5);
    QTest::newRow("pasted slashes") << "paste"
                                    << "1990/5/17" << typed;
    QTest::newRow("pasted digits") << "paste"
                                   << "19900517" << typed;
    QTest::newRow("pasted first of the month") << "paste"
                                               << "2025-12-01" << QDate(2025, 12, 1);
    // A month or day out of range leaves the start date.
    QTest::newRow("no thirteenth month") << "type"
                                         << "1990-13-45" << unchanged;
    QTest::newRow("no February 30") << "type"
                                    << "1990-2-30" << unchanged;
    QTest::newRow("no February 30, parts by Tab") << "tab"
                                                  << "2023\t2\t30" << unchanged;
    QTest::newRow("no February 29 in 2023") << "tab"
                                            << "2023\t2\t29" << unchanged;
    QTest::newRow("February 29 in 2024") << "tab"
                                         << "2024\t2\t29" << QDate(2024, 2, 29);
    QTest::newRow("no thirteenth month, parts by Tab") << "tab"
                                                       << "1990\t13\t1" << unchanged;
    // A two-digit year is taken in the 2000s here: 23 gives 2023.
    QTest::newRow("year of two digits") << "type"
                                        << "23-7-9" << QDate(2023, 7, 9);
    QTest::newRow("year of two digits, parts by Tab") << "tab"
                                                      << "23\t7\t9" << QDate(2023, 7, 9);
    // Three digits are not read as a year.
    QTest::newRow("year of three digits") << "type"
                                          << "199-5-17" << unchanged;
    QTest::newRow("digits that make no date") << "type"
                                              << "20230230" << unchanged;
    // Text with Chinese month and day marks is refused.
    QTest::newRow("pasted text") << "paste"
                                 << "5月17日" << unchanged;
    QTest::newRow("pasted February 30") << "paste"
                                        << "2023-02-30" << unchanged;
    QTest::newRow("pasted year of two digits") << "paste"
                                               << "23-7-9" << QDate(2023, 7, 9);
    // After a click into a part ("2024-03-05": the year is 0-3, the month 5-6, the day 8-9).
    QTest::newRow("click on the year, dashes") << "click 2"
                                               << "1990-05-17" << typed;
    // Position 0 is before the year's first digit; the whole typed date still replaces the field's
    // date.
    QTest::newRow("click at the year's start, dashes") << "click 0"
                                                       << "1990-05-17" << typed;
    QTest::newRow("click on the month, dashes") << "click 6"
                                                << "1990-05-17" << typed;
    QTest::newRow("click on the day, slashes") << "click 9"
                                               << "1990/5/17" << typed;
    // Position 4 is the dash after the year in "2024-03-05".
    QTest::newRow("click on a dash, digits") << "click 4"
                                             << "19900517" << typed;
    // Position 10 is past the end of "2024-03-05".
    QTest::newRow("click after the day, digits") << "click 10"
                                                 << "19900517" << typed;
    QTest::newRow("click on the month, first of the month") << "click 5"
                                                            << "2025-12-01" << QDate(2025, 12, 1);
    // A lone year typed after a click on the year part keeps the month and day, giving 2025-03-05.
    QTest::newRow("click on the year, year alone") << "click 1"
                                                   << "2025" << QDate(2025, 3, 5);
    // A lone 11 typed after a click on the month part changes only the month.
    QTest::newRow("click on the month, month alone") << "click 6"
                                                     << "11" << QDate(2024, 11, 5);
    // A lone 7 typed after a click on the day part changes only the day.
    QTest::newRow("click on the day, day of one digit") << "click 9"
                                                        << "7" << QDate(2024, 3, 7);
    // The press row clicks the QDateEdit itself, not its inner line edit, 8 pixels into the text.
    QTest::newRow("press on the field at the year, dashes") << "press"
                                                            << "1990-05-17" << typed;
    QTest::newRow("click on the year, no February 30") << "click 2"
                                                       << "1990-2-30" << unchanged;
    QTest::newRow("click on the year, parts by Tab") << "click 2"
                                                     << "2023\t7\t9" << QDate(2023, 7, 9);
}

// A date typed or pasted into a date field is the date typed; one that is no
// date leaves the field's date as it was and is refused in words, naming the
// field.
void TestBaseWindows::typedDatesKeepWhatWasTyped() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QDate, taken);
    TestHome home;
    // The fixed clock gives both pickers 2024-03-05, the date every refused row expects.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    QDate from, to;
    // Whether Tab moved focus out of the date field. Only the click and press rows set it.
    bool left = false;
    home.prompts.onDialog("gytest_ck_frm", [&](QDialog* d) {
        auto* w = static_cast<Tgytest_ck_frm*>(d);
        if (how == "type") {
            User::type(w->DateTimePicker1, text);
        } else if (how == "paste") {
            User::paste(w->DateTimePicker1, text);
        } else if (how.startsWith("click")) {
            // The mouse into a part, the keys, then Tab out of the field.
            User::clickText(w->DateTimePicker1, how.mid(6).toInt());
            User::keyboard(text);
            User::keyboard(Qt::Key_Tab);
            left = !w->DateTimePicker1->hasFocus();
        } else if (how == "press") {
            // A click sent to the field itself at its year lands on the text.
            QDateEdit* field = w->DateTimePicker1;
            // The inner line edit's geometry, in the field's own coordinates, so that the click
            // lands 8 pixels into its text at the year.
            const QRect edit = field->findChild<QLineEdit*>()->geometry();
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(edit.left() + 8, edit.center().y()));
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
            left = !field->hasFocus();
        } else {
            // The tab rows: focus arrives as if by Tab, then the tab characters inside the text
            // move from part to part.
            w->DateTimePicker1->setFocus(Qt::TabFocusReason);
            User::keyboard(text);
        }
        // 查询 comes after the typing, so the dates read next are the ones the field holds after any
        // refusal.
        User::click(d, "RzBitBtn3"); // 查询
        from = w->DateTimePicker1->date();
        // The second picker is never touched, so it keeps the fixed date.
        to = w->DateTimePicker2->date();
        return int(QDialog::Rejected);
    });
    Windows::showModal(gytest_ck_frm);
    QCOMPARE(from, taken);
    QCOMPARE(to, QDate(2024, 3, 5));
    // Every row whose expected date is 2024-03-05 is a refusal; no row that is accepted lands on
    // that date.
    if (taken == QDate(2024, 3, 5)) {
        // Told on leaving the field, and again at 查询 when it was left before.
        QVERIFY(!home.prompts.shown.isEmpty());
        for (const auto& box : home.prompts.shown)
            QVERIFY2(box.text.startsWith("起始日期“") && box.text.contains("不是正确的日期"),
                     qPrintable(box.text));
    } else {
        QVERIFY(home.prompts.shown.isEmpty());
    }
    // Tab after a whole date, or after the last part, left the field.
    const bool whole = text.contains('-') || text.contains('/') || text.size() == 8 || text.count('\t') == 2;
    // `left` means something only for the click and press rows; no other row sets it.
    if ((how.startsWith("click") || how == "press") && whole) QVERIFY(left);
}

void TestBaseWindows::viewClosesAndFramesSaveUnderTheirName() {
    TestHome home;
    home.prompts.onDialog("gytest_xx_frm", [](QDialog* d) {
        User::trigger(d, "N1");
        User::click(d, "RzBitBtn2"); // 返回
        // 99 marks a dialog still visible after 返回, which the comparison below would catch.
        // Otherwise the handler returns the dialog's own result.
        return d->isVisible() ? 99 : d->result();
    });
    QCOMPARE(Windows::showModal(gytest_xx_frm), int(QDialog::Rejected));
    // N1 in the view saved its layout under the view's object name.
    QVERIFY(dm->LayoutIni.sectionExists("gytest_xx_frm"));

    // The frame is embedded in a plain widget instead of being opened as a window.
    QWidget host;
    Tkh_frame_frm frame(&host);
    // The frame's layout section takes this object name.
    frame.setObjectName("kh_frame_frm1");
    frame.DBGridEh1->setQuery("select bianhao, mingcheng from khinfo");
    frame.RestoreLayout();
    frame.DBGridEh1->setFieldVisible("bianhao", false);
    // In the frame, N1 saves the layout, whereas in the list window N1 hides the selected column.
    User::trigger(&frame, "N1");
    QCOMPARE(home.prompts.lastText(), QString("列状态保存成功!"));
    QVERIFY(dm->LayoutIni.sectionExists("kh_frame_frm1"));
    frame.DBGridEh1->setFieldVisible("bianhao", true);
    // The column is shown again in code, and RestoreLayout then hides it again from the saved
    // section.
    frame.RestoreLayout();
    QVERIFY(!frame.DBGridEh1->isFieldVisible("bianhao"));
}

void TestBaseWindows::editDialogEnterMovesFocus() {
    TestHome home;
    bool checked = false;
    home.prompts.onDialog("cztest_frm", [&](QDialog* d) {
        auto* w = static_cast<Tcztest_frm*>(d);
        [&] {
            QCOMPARE(w->RzPageControl1->tabText(0), QString("主要信息"));
            // Enter in a moves focus to b, without saving or closing the dialog.
            User::key(w->a, Qt::Key_Return);
            QVERIFY(w->b->hasFocus());
            QVERIFY(d->isVisible());
            QVERIFY(!w->saved);
            checked = true;
        }();
        // RzBitBtn2 rejects, so showModal returns Rejected.
        User::click(d, "RzBitBtn2"); // 取消
        return d->result();
    });
    QCOMPARE(Windows::showModal(cztest_frm), int(QDialog::Rejected));
    QVERIFY(checked);
}

// An opener names a window by its kind and hands it a value of the kind's
// type; anything else does not build.
template <class K, class A>
concept Opens = requires(K kind, A arg) {
    // The concept holds only if this call compiles. Each kind takes one argument type, so a wrong
    // type is refused at compile time, not at run time.
    Windows::open(kind, nullptr, arg);
};
// SupplierSettlement takes a QString; a QStringList does not compile.
static_assert(Opens<decltype(Windows::SupplierSettlement), QString>);
static_assert(!Opens<decltype(Windows::SupplierSettlement), QStringList>);
// Staff takes a request for Take but not for TakeRecord, and Warehouse does not take a Take
// request at all.
static_assert(Opens<decltype(Picker::Staff), Picker::Request<Picker::Take>>);
static_assert(!Opens<decltype(Picker::Staff), Picker::Request<Picker::TakeRecord>>);
static_assert(!Opens<decltype(Picker::Warehouse), Picker::Request<Picker::Take>>);

// A list opened for choosing hands the row to its opener's receiver alone; a
// refusal keeps it open; a kind opens what its window serves.
void TestBaseWindows::pickerReturnsToItsOpener() {
    TestHome home;
    dm->ExecSQL("insert into ck (bianhao, mingcheng) values ('CK1', '北区仓库'), ('CK2', '南区仓库')");
    // Two openers, each with its own edit, to show that the row goes only to the opener that asked
    // for it.
    QDialog first, second;
    auto* e1 = new QLineEdit(&first);
    auto* e2 = new QLineEdit(&second);
    // row and open are shared with the handler: row selects the row Enter chooses, and open
    // records whether the list stayed on screen.
    int row = 0;
    bool open = false;
    home.prompts.onDialog("cktest_frm", [&](QDialog* d) {
        auto* grid = d->findChild<DataGrid*>("DBGridEh1");
        grid->selectViewRow(row);
        // Enter on the grid is what chooses the selected row.
        QTest::keyClick(grid, Qt::Key_Return);
        open = d->isVisible();
        return d->result();
    });
    // Opened as a list: Enter hands nothing to anybody.
    Windows::showModal(cktest_frm);
    // Opened by showModal with no receiver, Enter neither closes the list nor fills either edit.
    QVERIFY(open);
    QVERIFY(e1->text().isEmpty() && e2->text().isEmpty());

    // Opened by `second`: only its edit takes the row.
    row = 1;
    // Picker::into(e2) puts the chosen row's name into e2 and keeps its code, which Picker::code
    // reads back.
    QCOMPARE(TB_jiben_frm::OpenToChoose(cktest_frm, &second, {Picker::taking(Picker::into(e2))}),
             int(QDialog::Accepted));
    QVERIFY(!open);
    QCOMPARE(e2->text(), QString("南区仓库"));
    QCOMPARE(Picker::code(e2), QString("CK2"));
    QVERIFY(e1->text().isEmpty());

    // A receiver that refuses keeps the list open and says why.
    row = 0;
    // A receiver that returns text refuses the row. The text is shown as a message and the list
    // stays open.
    TB_jiben_frm::OpenToChoose(cktest_frm, &first,
                               {[](const QString&, const QString& code) { return "不能选择" + code; }});
    QVERIFY(open);
    // The refusal names the code of row 0, CK1.
    QCOMPARE(home.prompts.texts(), QStringList{"不能选择CK1"});
    QVERIFY(e1->text().isEmpty());

    // A kind opens the window that serves it, with the value handed over.
    constexpr Windows::Kind<QString> kind{"kindtest_frm"};
    // open returns -1 when no function serves the kind.
    QCOMPARE(Windows::open(kind, &first, "X"), -1); // nobody serves it yet
    QString handed;
    // serve registers the function; open then passes the value through and returns the function's
    // result, 7.
    Windows::serve(kind, [&](QWidget*, const QString& value) {
        handed = value;
        return 7;
    });
    QCOMPARE(Windows::open(kind, &first, "GHS1"), 7);
    QCOMPARE(handed, QString("GHS1"));
    // clear empties both the edit's text and the code Picker keeps for it.
    Picker::clear(e2);
    QVERIFY(e2->text().isEmpty() && Picker::code(e2).isEmpty());
}

// Enter on a question of the running program takes its default button; where
// none is named, the harmless one (Cancel when offered, else No), never Yes.
// The tests' Enter answer does the same.
void TestBaseWindows::enterOnQuestionTakesTheDefault_data() {
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("taken");
    QTest::newRow("Yes named as the default") << false << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("No named as the default") << false << int(QMessageBox::No) << int(QMessageBox::No);
    // With Yes and No and no default named, Enter gives No.
    QTest::newRow("Yes/No, none named") << false << int(QMessageBox::NoButton) << int(QMessageBox::No);
    QTest::newRow("Yes/No/Cancel, none named")
        << true << int(QMessageBox::NoButton) << int(QMessageBox::Cancel);
}

void TestBaseWindows::enterOnQuestionTakesTheDefault() {
    QFETCH(bool, withCancel);
    QFETCH(int, defaultButton);
    QFETCH(int, taken);
    TestHome home;
    // The same question is asked twice: once through a real message box and once through the
    // scripted prompts.
    const auto ask = [withCancel, defaultButton] {
        const Prompt::Buttons buttons =
            QMessageBox::Yes | QMessageBox::No | (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
        return int(Prompt::question("此单尚未结账，是否放弃此单并退出?", "提示", buttons,
                                    Prompt::Button(defaultButton)));
    };
    // setHandler returns the handler in place, which is kept so it can be put back. With null, the
    // question appears as a real QMessageBox, which the timer below finds.
    Prompt::Handler* scripted = Prompt::setHandler(nullptr);
    QTimer enter;
    // Every 20 ms, the timer sends Enter to whatever message box is the active modal widget,
    // because question blocks until it is answered.
    QObject::connect(&enter, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start(20);
    const int real = ask();
    // The timer stops before the scripted handler comes back, so no stray Enter reaches later
    // dialogs.
    enter.stop();
    Prompt::setHandler(scripted);
    QCOMPARE(real, taken);
    // ScriptedPrompts::Enter answers as Enter would, and must give the same button as the real box
    // did.
    home.prompts.answers.enqueue(ScriptedPrompts::Enter);
    QCOMPARE(ask(), taken);
    // The shown record carries the default the question ended up with, which is the button Enter
    // took.
    QCOMPARE(int(home.prompts.shown.last().defaultButton), taken);
    // The yes/no question of every caller says No to Enter.
    if (!withCancel && defaultButton == QMessageBox::NoButton) {
        // confirm is asked as a Yes/No question with no default named, so Enter answers No and it
        // returns false.
        home.prompts.answers.enqueue(ScriptedPrompts::Enter);
        QVERIFY(!Prompt::confirm("库存数量不足是否继续添加?"));
    }
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot, each between
// init and cleanup.
QTEST_MAIN(TestBaseWindows)
#include "tst_basewindows.moc"
