/*
 * Builds and runs the goods editor dialog. Each control named after an `sp` column is registered
 * in `m_fields`, so `showFields` (loading) and `values` (saving) walk the same list. `FormShow`
 * fills the combo lists once. It then loads the row for editing (`EditMode` 1), or builds the
 * opening stock entries and, when copying, loads the source goods. Saving checks
 * `GoodsStore::missing`, then either adds (with the chosen colours, models and picture) or
 * updates. After that it stands the opening list on the saved goods and, for a new single bundle
 * goods, calls the registered bundle window. The picture buttons keep `Picture` and
 * `m_pictureChanged`, which decides whether an update writes the picture.
 */
#include "masterdata/spcz_caozuo.h"

#include "core/data/codenames.h"
#include "core/data/currency.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/fill.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "masterdata/h_sp_fenlei.h"
#include "masterdata/sp_chushikc.h"
#include "masterdata/sp_jiben.h"
#include "masterdata/sptp.h"
#include "masterdata/spxinghao.h"
#include "masterdata/spyanse.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

Tspcz_caozuo_frm* spcz_caozuo_frm = nullptr;
static Windows::Register<Tspcz_caozuo_frm> reg("spcz_caozuo_frm", spcz_caozuo_frm);

namespace {
// A caption label: [sp] key = the label's name from the third character on.
QLabel* caption(QWidget* parent, const QString& column, const QString& designed) {
    // The stored caption wins, and the designed text is used only when the `ini` file has none.
    auto* l = new QLabel(dm->RzRegIniFile1.readString("sp", column, designed), parent);
    l->setObjectName("Rz" + column);
    return l;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

QString textOf(const QWidget* w) {
    // Only line edits and combos give text; any other widget gives an empty string.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

void setTextOf(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An editable combo takes any text. A fixed list gets an unknown, non-empty value appended
        // so the stored value still shows. Empty text not in the list gives index -1, leaving
        // nothing selected.
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            int i = c->findText(text);
            if (i < 0 && !text.isEmpty()) {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    }
}

// A stored value as the edit shows it: numbers without trailing zeros.
QString shown(const QVariant& v) {
    // A null value shows as an empty edit rather than "0". Doubles go through `shortText`, and
    // every other type through `toString`.
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::Double) return shortText(v.toDouble());
    return v.toString();
}
} // namespace

Tspcz_caozuo_frm::Tspcz_caozuo_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("spcz_caozuo_frm");
    setWindowTitle("商品操作信息");
    // With the tab bar hidden, the pages are never reached by the user, and only the first page is
    // on screen.
    RzPageControl1->tabBar()->hide();

    // The object name doubles as the column key, so a new field shows and saves once it is created
    // through this lambda.
    auto line = [this](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        m_fields << qMakePair(QString(name), static_cast<QWidget*>(e));
        return e;
    };
    // Combos are registered under their object name, which `combo()` sets to the column name.
    auto field = [this](QComboBox* c) {
        m_fields << qMakePair(c->objectName(), static_cast<QWidget*>(c));
        return c;
    };
    auto button = [this](QWidget* parent, const char* name, const QString& text) {
        auto* b = NamedButton(parent, name, text);
        return b;
    };

    auto* page = new QVBoxLayout(TabSheet1);
    auto* main = new QGroupBox("主要信息", TabSheet1);
    main->setObjectName("RzGroupBox1");
    auto* g = new QGridLayout(main);
    g->addWidget(caption(main, "mingcheng", "名    称："), 0, 0);
    g->addWidget(mingcheng = line(main, "mingcheng"), 0, 1);
    g->addWidget(caption(main, "tiaoxingma", "条 形 码："), 0, 2);
    g->addWidget(tiaoxingma = line(main, "tiaoxingma"), 0, 3);
    g->addWidget(caption(main, "danwei", "单    位："), 1, 0);
    g->addWidget(danwei = field(combo(main, "danwei", {}, true)), 1, 1);
    g->addWidget(caption(main, "guige", "规    格："), 1, 2);
    g->addWidget(guige = line(main, "guige"), 1, 3);
    g->addWidget(caption(main, "leixing", "类    型："), 2, 0);
    auto* cat = new QHBoxLayout;
    // The category edit is read-only and changes only through the `RzButton1` picker. Its text is
    // saved as `leixing`, and its code as `spfl`.
    cat->addWidget(leixing = line(main, "leixing"), 1);
    leixing->setReadOnly(true);
    cat->addWidget(RzButton1 = button(main, "RzButton1", "..."));
    g->addLayout(cat, 2, 1);
    g->addWidget(caption(main, "sfkb", "是否捆绑："), 2, 2);
    g->addWidget(sfkb = field(combo(main, "sfkb", {"否", "是"}, false)), 2, 3);
    const QString hint = "Backspace,或者Delete键←清除";
    g->addWidget(caption(main, "yanse", "颜    色："), 3, 0);
    g->addWidget(yanse = field(combo(main, "yanse", {}, true)), 3, 1);
    g->addWidget(caption(main, "xinghao", "型    号："), 3, 2);
    g->addWidget(xinghao = field(combo(main, "xinghao", {}, true)), 3, 3);
    // Both line edits are read-only. Colour and model change through the 选填 buttons and are
    // cleared by Backspace or Delete in `eventFilter`.
    for (QComboBox* c : {yanse, xinghao}) {
        c->lineEdit()->setReadOnly(true);
        c->setToolTip(hint); // keys reach eventFilter through the dialog's own filter
    }
    auto* choose = new QHBoxLayout;
    // The configured caption is used with its spaces removed, so "颜    色" becomes 选填颜色.
    choose->addWidget(RzButton2 =
                          button(main, "RzButton2",
                                 "选填" + dm->RzRegIniFile1.readString("sp", "yanse", "颜色").remove(' ')));
    choose->addWidget(RzButton3 =
                          button(main, "RzButton3",
                                 "选填" + dm->RzRegIniFile1.readString("sp", "xinghao", "型号").remove(' ')));
    choose->addWidget(RzButton4 = button(main, "RzButton4", "查看捆绑"));
    // The 查看捆绑 button stays hidden until `loadRow` shows it for a stored bundle goods.
    RzButton4->hide();
    g->addLayout(choose, 4, 1, 1, 3);
    g->addWidget(caption(main, "sfjkc", "是否计库存："), 5, 0);
    g->addWidget(sfjkc = field(combo(main, "sfjkc", {"是", "否"}, false)), 5, 1);
    g->addWidget(caption(main, "zbianhao", "自 编 号："), 5, 2);
    g->addWidget(zbianhao = line(main, "zbianhao"), 5, 3);
    g->addWidget(caption(main, "xianxian", "库存下限："), 6, 0);
    g->addWidget(xianxian = line(main, "xianxian"), 6, 1);
    g->addWidget(caption(main, "shangxian", "库存上线："), 6, 2);
    g->addWidget(shangxian = line(main, "shangxian"), 6, 3);
    page->addWidget(main);

    auto* other = new QGroupBox("其它信息", TabSheet1);
    other->setObjectName("RzGroupBox2");
    auto* o = new QGridLayout(other);
    // Fixed: the shipped [sp] caption of mc names the column in other lists and
    // would read as the category here.
    auto* mcCaption = new QLabel("打折类型：", other);
    mcCaption->setObjectName("Rzmc");
    o->addWidget(mcCaption, 0, 0);
    auto* type = new QHBoxLayout;
    // This combo is a fixed list, filled from `spdz` names in `FormShow`.
    type->addWidget(mc = field(combo(other, "mc", {}, false)), 1);
    type->addWidget(RzButton5 = button(other, "RzButton5", "查看"));
    o->addLayout(type, 0, 1);
    o->addWidget(caption(other, "lsjia", "零 售 价："), 1, 0);
    o->addWidget(lsjia = line(other, "lsjia"), 1, 1);
    o->addWidget(caption(other, "jifen", "会员积分："), 2, 0);
    o->addWidget(jifen = line(other, "jifen"), 2, 1);
    o->addWidget(caption(other, "jinjia", "进    价："), 3, 0);
    o->addWidget(jinjia = line(other, "jinjia"), 3, 1);
    o->addWidget(caption(other, "ygtc", "员工提成："), 4, 0);
    o->addWidget(ygtc = line(other, "ygtc"), 4, 1);
    o->addWidget(caption(other, "avgPrice", "移动平均价："), 5, 0);
    o->addWidget(avgPrice = line(other, "avgPrice"), 5, 1);
    Image1 = new QLabel(other);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(160, 160);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    // The picture spans rows 0 to 4 of the third column, with its buttons under it in row 5.
    o->addWidget(Image1, 0, 2, 5, 1);
    auto* pic = new QHBoxLayout;
    pic->addWidget(RzButton6 = button(other, "RzButton6", "载入"));
    pic->addWidget(RzButton7 = button(other, "RzButton7", "清除"));
    pic->addWidget(RzButton8 = button(other, "RzButton8", "另存为"));
    pic->addWidget(RzButton9 = button(other, "RzButton9", "查看原图"));
    o->addLayout(pic, 5, 2);
    page->addWidget(other);

    // The page that is never shown: its values are loaded and saved as they are.
    auto* TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* h = new QGridLayout(TabSheet2);
    int row = 0;
    // Each entry goes through `line()`, so it is registered in `m_fields` for both loading and
    // saving. The pointers are then fetched by object name.
    for (auto [name, text] :
         std::initializer_list<std::pair<const char*, const char*>>{{"miaoshu", "描述："},
                                                                    {"pfjia", "批发价1："},
                                                                    {"pfjia2", "批发价2："},
                                                                    {"pfjia3", "批发价3："},
                                                                    {"pfjia4", "批发价4："},
                                                                    {"pinyin", "拼音码："}}) {
        h->addWidget(caption(TabSheet2, name, text), row, 0);
        h->addWidget(line(TabSheet2, name), row++, 1);
    }
    miaoshu = TabSheet2->findChild<QLineEdit*>("miaoshu");
    pfjia = TabSheet2->findChild<QLineEdit*>("pfjia");
    pfjia2 = TabSheet2->findChild<QLineEdit*>("pfjia2");
    pfjia3 = TabSheet2->findChild<QLineEdit*>("pfjia3");
    pfjia4 = TabSheet2->findChild<QLineEdit*>("pfjia4");
    pinyin = TabSheet2->findChild<QLineEdit*>("pinyin");
    // The pinyin code is never typed: `mingchengExit` derives it from the name.
    pinyin->setReadOnly(true);
    h->addWidget(caption(TabSheet2, "scchangjia", "厂家："), row, 0);
    h->addWidget(scchangjia = field(combo(TabSheet2, "scchangjia", {}, true)), row++, 1);
    h->addWidget(caption(TabSheet2, "candi", "产地："), row, 0);
    h->addWidget(candi = field(combo(TabSheet2, "candi", {}, true)), row++, 1);
    RzPageControl1->addTab(TabSheet2, "其它");
    auto* TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    RzPageControl1->addTab(TabSheet3, "初始库存");

    // The note is always shown under the pages.
    RzStatusBar1 = new QLabel("多颜色型号的商品不能添加初始库存", this);
    RzStatusBar1->setObjectName("RzStatusBar1");
    layout()->addWidget(RzStatusBar1);

    // Prices, stock limits, commission and points accept only the keys `MeasureRule` allows.
    for (QLineEdit* e :
         {jinjia, lsjia, pfjia, pfjia2, pfjia3, pfjia4, avgPrice, xianxian, shangxian, ygtc, jifen})
        InstallNumberKeys(e, MeasureRule);

    connect(mingcheng, &QLineEdit::editingFinished, this, [this] { mingchengExit(); });
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(RzButton2, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    connect(RzButton3, &QPushButton::clicked, this, [this] { RzButton3Click(); });
    connect(RzButton4, &QPushButton::clicked, this, [this] { RzButton4Click(); });
    connect(RzButton5, &QPushButton::clicked, this, [this] { RzButton5Click(); });
    connect(RzButton6, &QPushButton::clicked, this, [this] { RzButton6Click(); });
    connect(RzButton7, &QPushButton::clicked, this, [this] { RzButton7Click(); });
    connect(RzButton8, &QPushButton::clicked, this, [this] { RzButton8Click(); });
    connect(RzButton9, &QPushButton::clicked, this, [this] { RzButton9Click(); });
    // `m_built` is set last, so `eventFilter` does not touch `yanse` or `xinghao` while they are
    // still being created.
    m_built = true;
}

QStringList& Tspcz_caozuo_frm::chosen(const QString& column) {
    // Any column other than `"yanse"` maps to the models list.
    return column == "yanse" ? ChosenColours : ChosenModels;
}

void Tspcz_caozuo_frm::setChosenText(const QString& column, const QString& text) {
    (column == "yanse" ? yanse : xinghao)->setEditText(text);
}

void Tspcz_caozuo_frm::FormShow() {
    Tb_caozuo_frm::FormShow();
    // `m_shown` makes the filling and loading below run only on the first show.
    if (m_shown) return;
    m_shown = true;
    for (QComboBox* c : {danwei, scchangjia, candi}) {
        // Filling replaces the combo items, so the typed or loaded text is put back afterwards.
        const QString kept = c->currentText();
        Fill::distinctValues(c, "sp");
        c->setEditText(kept);
    }
    Fill::distinctValues(mc, "spdz");
    // No discount type is selected until a loaded row sets one.
    mc->setCurrentIndex(-1);
    // Editing loads the row (with its picture) and builds no stock entries. Adding and copying
    // build them on `widget(2)`.
    if (EditMode == 1) {
        loadRow(false);
        return;
    }
    StockEntries = WarehouseEntries::build(RzPageControl1->widget(2));
    if (CopyMode == 1) loadRow(true);
    // The picture is cleared after a copy has loaded, so neither a new nor a copied goods starts
    // with a picture.
    PicturePath.clear();
    Picture = {};
}

// Edit: every control named after a column shows the stored value; copy: the
// same without barcode and picture, into a new goods.
void Tspcz_caozuo_frm::loadRow(bool copying) {
    // The goods is read by `bianhao` = `GoodsCode`. If no row is found, the controls stay as they
    // are.
    const QSqlRecord r = RecordEdit::read("sp", "bianhao", GoodsCode);
    if (r.isEmpty()) return;
    // A copy only fills the fields, with no locked bundle flag, 查看捆绑 button or picture.
    if (copying) return showFields(r, true);
    LoadRecord(r);
    // An existing goods cannot change its bundle flag, and one with `cfptsp` 是 cannot change stock
    // counting either.
    sfkb->setEnabled(false);
    RzButton4->setVisible(r.value("sfkb").toString() == "是");
    if (r.value("cfptsp").toString() == "是") {
        sfkb->setEnabled(false);
        sfjkc->setEnabled(false);
    }
    // A stored picture is cached to a file and kept in `Picture`. With `m_pictureChanged` still
    // false, an update leaves it as stored.
    const GoodsPicture::Stored stored = GoodsPicture::read(GoodsCode);
    if (!stored.isNull()) {
        PicturePath = GoodsPicture::writeCache(GoodsCode, stored);
        Picture = {stored.bytes, stored.ext};
        showPicture(stored.bytes);
    }
}

void Tspcz_caozuo_frm::ShowRecord(const QSqlRecord& r) {
    showFields(r, false);
}

void Tspcz_caozuo_frm::showFields(const QSqlRecord& r, bool copying) {
    for (const auto& [column, w] : m_fields) {
        // The barcode is not copied, so the new goods starts without the source's barcode.
        if (copying && column == "tiaoxingma") continue;
        // Columns absent from the record leave their control untouched.
        if (r.indexOf(column) >= 0) setTextOf(w, shown(r.value(column)));
    }
    leixing->setToolTip(r.value("spfl").toString());
}

void Tspcz_caozuo_frm::showPicture(const QByteArray& bytes) {
    m_pixmap = QPixmap();
    // Empty or undecodable bytes leave `m_pixmap` null and clear the label, which is how
    // `RzButton7Click` clears it.
    m_pixmap.loadFromData(bytes);
    if (m_pixmap.isNull())
        Image1->clear();
    else
        Image1->setPixmap(m_pixmap.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Tspcz_caozuo_frm::mingchengExit() {
    // The pinyin initials follow the name each time editing of the name finishes.
    pinyin->setText(dm->PinyinInitials(mingcheng->text()));
}

GoodsStore::Values Tspcz_caozuo_frm::values() const {
    GoodsStore::Values v;
    for (const auto& [column, w] : m_fields)
        v.insert(column, textOf(w));
    // `spfl` takes the picker's code, stored next to the category text under `leixing`.
    v.insert("spfl", Picker::code(leixing));
    return v;
}

RecordEdit::Values Tspcz_caozuo_frm::FieldValues() const {
    return GoodsStore::fields(values());
}

void Tspcz_caozuo_frm::RzBitBtn1Click() {
    // `m_saved` becomes true only after a successful save.
    if (m_saved) return; // a second press while closing writes nothing more
    const GoodsStore::Values v = values();
    // A non-empty result is the message naming what is missing. It is shown, and the dialog stays
    // open.
    const QString missing = GoodsStore::missing(v, Read);
    if (!missing.isEmpty()) {
        Prompt::message(missing);
        return;
    }
    // Only `EditMode` 1 updates; every other mode, including copy, adds a goods.
    const bool adding = EditMode != 1;
    // If `SaveRecord` reports failure, the dialog stays open and `m_saved` stays false, so another
    // press tries again.
    if (!SaveRecord([&] {
            if (adding) {
                // One add can store several goods, one per colour and model chosen.
                SavedCodes = GoodsStore::add(v, ChosenColours, ChosenModels, Picture);
            } else {
                GoodsStore::update(GoodsCode, v, Read,
                                   m_pictureChanged ? std::optional(Picture) : std::nullopt);
                SavedCodes = {GoodsCode};
            }
        }))
        return;
    m_saved = true;
    // For example, two colours with one model make variants, so no bundle hand-over happens.
    const bool variants = adding && (ChosenColours.size() > 1 || ChosenModels.size() > 1);
    // The list that opened the editor (the goods list or the goods picker) stands on the goods.
    auto* list = qobject_cast<Tsp_jiben_frm*>(parentWidget());
    if (!list) list = sp_jiben_frm;
    if (list) list->showSaved(SavedCodes.last());
    // Only a newly added single goods marked 是 is handed to the bundle window.
    if (adding && !variants && v.value("sfkb") == "是") handOverBundle(SavedCodes.last());
    accept();
}

namespace {
Tspcz_caozuo_frm::OpenBundle& bundleWindow() {
    // One callback serves every editor, and it is empty until `setBundleWindow` sets it.
    static Tspcz_caozuo_frm::OpenBundle open;
    return open;
}
} // namespace

void Tspcz_caozuo_frm::setBundleWindow(const OpenBundle& open) {
    bundleWindow() = open;
}

// A new bundle goods gets its parts in the bundle window, with the goods list
// standing on it.
void Tspcz_caozuo_frm::handOverBundle(const QString& code) {
    // With no bundle window registered, saving a bundle goods does nothing more.
    if (!bundleWindow()) return;
    NewBundle bundle{.goods = code, .name = mingcheng->text()};
    // The first non-empty stock entry names the warehouse, and every non-empty entry adds to the
    // quantity. For example, entries "5", "" and "3" give the first warehouse and 8.
    for (QLineEdit* e : StockEntries) {
        if (e->text().trimmed().isEmpty()) continue;
        if (bundle.warehouse.isEmpty()) {
            bundle.warehouse = e->objectName();
            bundle.warehouseName = CodeNames::of("ck", bundle.warehouse);
        }
        bundle.quantity += numberOr(e->text(), 0);
    }
    bundleWindow()(this, bundle);
}

void Tspcz_caozuo_frm::RzButton1Click() {
    QString key, name;
    // Nothing changes when the choice is cancelled. Otherwise the edit shows the name and keeps
    // the key for `Picker::code`.
    if (Th_sp_fenlei::choose(this, "商品分类", "选择商品分类", &key, &name))
        Picker::setChoice(leixing, name, key);
}

void Tspcz_caozuo_frm::RzButton2Click() {
    // After the colour window closes, more than one chosen colour turns the bundle flag off.
    Windows::showModal(spyanse_frm, this);
    leaveVariantCombo();
}

void Tspcz_caozuo_frm::RzButton3Click() {
    Windows::showModal(spxinghao_frm, this);
    leaveVariantCombo();
}

// Variants are never bundles.
void Tspcz_caozuo_frm::leaveVariantCombo() {
    // Bundle is set to 否 as soon as either list holds more than one entry.
    if (ChosenColours.size() > 1 || ChosenModels.size() > 1) sfkb->setCurrentIndex(sfkb->findText("否"));
}

void Tspcz_caozuo_frm::RzButton4Click() {
    // The parts window opens only while the combo reads 是, including a value not yet saved.
    if (sfkb->currentText() != "是") {
        Prompt::message("请选择打包商品为是");
        return;
    }
    Windows::open(Windows::BundleParts, this, GoodsCode);
}

void Tspcz_caozuo_frm::RzButton5Click() {
    const QString type = mc->currentText().trimmed();
    if (type.isEmpty()) {
        Prompt::message("等级位空不能查询");
        return;
    }
    // Each row lists the type, member level and discount, four spaces apart, one row per line.
    QSqlQuery q = dm->OpenSQL("select mc, hydj, dzbl from spdz where mc = ?", {type});
    QString text;
    while (q.next())
        text += q.value(0).toString() + "    " + q.value(1).toString() + "    " + shown(q.value(2)) + "\r";
    Prompt::message(text);
}

void Tspcz_caozuo_frm::RzButton6Click() {
    const QString file = Prompt::openFile("载入", {}, "jpg (*.jpg);;bmp (*.bmp)");
    if (file.isEmpty()) return;
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    // The file must be non-empty and decode as an image. If not, the current picture stays.
    if (bytes.isEmpty() || QPixmap().loadFromData(bytes) == false) {
        Prompt::message("无法读取图片文件：" + file);
        return;
    }
    PicturePath = file;
    // The bytes are kept with the file's extension and marked changed, so the next save writes
    // them.
    Picture = {bytes, GoodsPicture::extensionOf(file)};
    m_pictureChanged = true;
    showPicture(bytes);
}

void Tspcz_caozuo_frm::RzButton7Click() {
    PicturePath.clear();
    // An empty `Picture` marked changed makes an update clear the stored picture.
    Picture = {};
    m_pictureChanged = true;
    showPicture({});
}

void Tspcz_caozuo_frm::RzButton8Click() {
    if (m_pixmap.isNull()) return;
    int chosen = 0;
    const QString file = Prompt::saveFileAs("另存为", {}, "jpg (*.jpg);;bmp (*.bmp)", &chosen);
    if (file.isEmpty()) return;
    // The second filter (bmp) saves as BMP, and any other choice saves as JPG.
    if (!m_pixmap.save(file, chosen == 1 ? "BMP" : "JPG")) Prompt::message("图片保存失败：" + file);
}

void Tspcz_caozuo_frm::RzButton9Click() {
    // The full-size pixmap is shown, not the scaled copy in `Image1`.
    if (!m_pixmap.isNull()) Tsptp_frm::showPicture(this, m_pixmap);
}

// Backspace or Delete empties a colour or model with its chosen list; leaving
// either makes a goods with variants no bundle.
bool Tspcz_caozuo_frm::eventFilter(QObject* watched, QEvent* e) {
    // Before construction ends, the combos may not exist yet, so every event goes to the base.
    if (!m_built) return Tb_caozuo_frm::eventFilter(watched, e);
    for (QComboBox* c : {yanse, xinghao}) {
        // Keys can arrive at the combo or at its line edit, so both count.
        if (watched != c && watched != c->lineEdit()) continue;
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
                c->setEditText({});
                chosen(c == yanse ? "yanse" : "xinghao").clear();
                // Returning true consumes the key, so the read-only edit never sees it.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving either combo applies the no-bundle rule for variants.
            leaveVariantCombo();
        }
    }
    // Every other event, and each case above that is not consumed, goes on to the base filter.
    return Tb_caozuo_frm::eventFilter(watched, e);
}
