/*
 * Implements the member panel of the main window. It holds a search row, the chosen member's data,
 * and the member's purchase history as heads and lines in two grids, with every statement built by
 * MemberPanelData. A search first tries the text as a whole card number, then matches code or
 * name. A single match is chosen at once; several open the floating kh_frame list below the member
 * data. Choosing stores the member's record in qryhy, which memberCode() and the windows opened
 * for the member read. It also puts the member's name and code into RzEdit1 through Picker, and
 * LoadHistory reads that code. After any window that can change a member, the record is read again
 * and shown.
 */
#include "app/memberpanel.h"

#include "core/data/captions.h"
#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/data/quantity.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/kh_frame.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"
#include "core/ui/workwindow.h"
#include "members/hychongzhi.h"
#include "members/jf_xs.h"
#include "members/kh_jiben.h"
#include "members/member.h"
#include "members/ncount_xs.h"
#include "members/ncountchongzhi.h"
#include "sales/xs_xs.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const char* const FormName = "MainFormhy_frm";
const char* const WidthSection = "Main_width";
const char* const WidthKey = "detailwidth";
// Width of the lines panel when the ini file holds no saved width over 120.
const int DesignedLinesWidth = 320;
// Height in pixels of the floating member list.
const int FrameHeight = 220;

// Each head with two looked-up names: czckmc from ck by its ckbianhao and czkhmc from khinfo by
// its khbianhao.
const QString HeadsSql = "select z.*, " + CodeNames::name("ck", "mingcheng", "z.ckbianhao") + " as czckmc, " +
                         CodeNames::name("khinfo", "mingcheng", "z.khbianhao") + " as czkhmc from yewuzhu z";
// Each line with the goods' name, model and colour looked up from sp by spbianhao.
const QString LinesSql = "select c.*, " + CodeNames::name("sp", "mingcheng", "c.spbianhao") + " as czspmc, " +
                         CodeNames::name("sp", "xinghao", "c.spbianhao") + " as czspxh, " +
                         CodeNames::name("sp", "yanse", "c.spbianhao") + " as czspyanse from yewuc c";

QLabel* dataText(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(90);
    return l;
}

// A null value shows as empty text, not as zero; money is shown with two decimals.
QString moneyText(const QVariant& v) {
    return v.isNull() ? QString() : Currency::fromDb(v).toString(2);
}
QString numberText(const QVariant& v) {
    return v.isNull() ? QString() : Quantity::fromDb(v).toString();
}
} // namespace

// --- statements ----------------------------------------------------------------

namespace {
// The member list's columns with no where clause, so byCard can append one.
const QString MemberRows =
    "select bianhao,zbianhao,mingcheng,pinyin,zhengjianlx,shuihao,kehuly,id from khinfo";
const QString MembersSql = MemberRows + " order by id";
} // namespace

MemberPanelData::Query MemberPanelData::search(const QString& text) {
    // An empty search lists every member in id order.
    if (text.isEmpty()) return {MembersSql, {}};
    // QuickSearchSql matches the text on zbianhao and mingcheng and returns the statement with its
    // parameters.
    const QuickSearch s = QuickSearchSql(MembersSql, {}, {"zbianhao", "mingcheng"}, text);
    return {s.sql, s.params};
}

MemberPanelData::Query MemberPanelData::byCard(const QString& card) {
    // Exact card-number match with a bound parameter.
    return {MemberRows + " where zbianhao = ? order by id", {card}};
}

MemberPanelData::Query MemberPanelData::heads(const QString& memberCode, const QDate& from, const QDate& to) {
    // By date, then by the document's serial, its key.
    if (memberCode.isEmpty()) return {HeadsSql + " where 1 = 2 order by z.riqi, z.liushuihao", {}};
    // Dates are bound as Clock::dateText strings, and between includes both ends, so 1 March to 31
    // March also takes documents of those two days.
    return {HeadsSql + " where z.khbianhao = ? and z.riqi between ? and ? order by z.riqi, z.liushuihao",
            {memberCode, Clock::dateText(from), Clock::dateText(to)}};
}

MemberPanelData::Query MemberPanelData::lines(const QString& serial) {
    // None (at start, before a database of an older version is brought up
    // to date): ordered by a column every version of the table has.
    if (serial.isEmpty()) return {LinesSql + " where 1 = 2 order by c.liushuihao", {}};
    // Lines of one document by its serial, in id order.
    return {LinesSql + " where c.liushuihao = ? order by c.id", {serial}};
}

// --- the panel -------------------------------------------------------------------

TMemberPanel::TMemberPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("memberPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);

    // Search.
    RzGroupBox2 = new QGroupBox(this);
    RzGroupBox2->setObjectName("RzGroupBox2");
    auto* searchRow = new QHBoxLayout(RzGroupBox2);
    searchRow->addWidget(new QLabel("请输入会员编号或姓名：", RzGroupBox2));
    RzEdit1 = new QLineEdit(RzGroupBox2);
    RzEdit1->setObjectName("RzEdit1");
    searchRow->addWidget(RzEdit1, 1);
    RzBitBtn1 = NamedButton(RzGroupBox2, "RzBitBtn1", "查找");
    RzBitBtn2 = NamedButton(RzGroupBox2, "RzBitBtn2", "添加会员");
    RzBitBtn3 = NamedButton(RzGroupBox2, "RzBitBtn3", "清除会员");
    for (QPushButton* b : {RzBitBtn1, RzBitBtn2, RzBitBtn3})
        searchRow->addWidget(b);
    column->addWidget(RzGroupBox2);

    // Member data.
    RzGroupBox1 = new QGroupBox("会员信息", this);
    RzGroupBox1->setObjectName("RzGroupBox1");
    auto* data = new QGridLayout(RzGroupBox1);
    // A caption and its data text in row `row`, pair `col` of the grid.
    auto put = [&](int row, int col, const QString& caption, QLabel*& text, const char* name,
                   QGridLayout* grid, QWidget* parentWidget) {
        auto* label = new QLabel(caption, parentWidget);
        // Pair col fills grid columns 2·col and 2·col+1, so pair 3 uses columns 6 and 7.
        grid->addWidget(label, row, col * 2, Qt::AlignRight);
        // The text label's object name is the record field it shows; ShowMember reads each field
        // by that name.
        text = dataText(parentWidget, name);
        grid->addWidget(text, row, col * 2 + 1);
        return label;
    };
    put(0, 0, "会员卡号：", zbianhao, "zbianhao", data, RzGroupBox1);
    put(0, 1, "会员姓名：", mingcheng, "mingcheng", data, RzGroupBox1);
    put(0, 2, "会员卡类型：", shuihao, "shuihao", data, RzGroupBox1);
    put(0, 3, "会员卡级别：", zhuangtai, "zhuangtai", data, RzGroupBox1);
    put(1, 0, "可用积分：", xuqiu, "xuqiu", data, RzGroupBox1);
    put(1, 1, "会员卡状态：", kehuly, "kehuly", data, RzGroupBox1);
    // The two captions are kept because ShowMember switches them between money and counts by card
    // type.
    kindCaption1 = put(1, 2, "累计金额", kindValue1, "kindValue1", data, RzGroupBox1);
    kindCaption1->setObjectName("kindCaption1");
    kindCaption2 = put(1, 3, "可用余额", kindValue2, "kindValue2", data, RzGroupBox1);
    kindCaption2->setObjectName("kindCaption2");
    RzLabel6 = new QLabel("查看详细信息", RzGroupBox1);
    RzLabel6->setObjectName("RzLabel6");
    RzLabel6->setCursor(Qt::PointingHandCursor);
    RzLabel6->setStyleSheet("color: #1f5fae; text-decoration: underline;");
    // Row 2, column 7: under the last data column, right-aligned.
    data->addWidget(RzLabel6, 2, 7, Qt::AlignRight);
    RzGroupBox4 = new QGroupBox("会员其它信息", RzGroupBox1);
    RzGroupBox4->setObjectName("RzGroupBox4");
    auto* other = new QGridLayout(RzGroupBox4);
    put(0, 0, "证件类型：", zhengjianlx, "zhengjianlx", other, RzGroupBox4);
    put(0, 1, "证件号：", zhengjianhao, "zhengjianhao", other, RzGroupBox4);
    put(0, 2, "联系电话：", dianhua, "dianhua", other, RzGroupBox4);
    put(1, 0, "手机：", shouji, "shouji", other, RzGroupBox4);
    put(1, 1, "联系地址：", dizhi, "dizhi", other, RzGroupBox4);
    put(1, 2, "其他描述：", qitams, "qitams", other, RzGroupBox4);
    // The other data spans all eight columns of row 3 and starts hidden; a click on RzLabel6
    // toggles it.
    data->addWidget(RzGroupBox4, 3, 0, 1, 8);
    RzGroupBox4->hide();
    column->addWidget(RzGroupBox1);

    // Purchase history.
    RzGroupBox3 = new QGroupBox("客户购买商品记录", this);
    RzGroupBox3->setObjectName("RzGroupBox3");
    auto* history = new QVBoxLayout(RzGroupBox3);
    auto* historyRow = new QHBoxLayout;
    AddDateRange(RzGroupBox3, historyRow, DateTimePicker1, DateTimePicker2);
    // The history range defaults to the last month up to today, by Clock's date.
    DateTimePicker1->setDate(Clock::now().date().addMonths(-1));
    DateTimePicker2->setDate(Clock::now().date());
    RzBitBtn7 = NamedButton(RzGroupBox3, "RzBitBtn7", "查找");
    historyRow->addWidget(RzBitBtn7);
    historyRow->addStretch(1);
    RzBitBtn4 = NamedButton(RzGroupBox3, "RzBitBtn4", "储值卡会员充值");
    RzBitBtn5 = NamedButton(RzGroupBox3, "RzBitBtn5", "兑换商品");
    RzBitBtn6 = NamedButton(RzGroupBox3, "RzBitBtn6", "计次卡充值");
    for (QPushButton* b : {RzBitBtn4, RzBitBtn5, RzBitBtn6})
        historyRow->addWidget(b);
    history->addLayout(historyRow);
    splitter = new QSplitter(Qt::Horizontal, RzGroupBox3);
    splitter->setObjectName("Splitter1");
    DBGridEh1 = new DataGrid(splitter);
    DBGridEh1->setObjectName("DBGridEh1");
    RzPanel9 = new QWidget(splitter);
    RzPanel9->setObjectName("RzPanel9");
    auto* linesBox = new QVBoxLayout(RzPanel9);
    linesBox->setContentsMargins(0, 0, 0, 0);
    DBGridEh2 = new DataGrid(RzPanel9);
    DBGridEh2->setObjectName("DBGridEh2");
    linesBox->addWidget(DBGridEh2);
    splitter->addWidget(DBGridEh1);
    splitter->addWidget(RzPanel9);
    // Factors 1 and 0 make the heads grid take any width the splitter gains, while the lines panel
    // keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    history->addWidget(splitter, 1);
    column->addWidget(RzGroupBox3, 1);

    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N16 = NamedAction(PopupMenu1, "N16", "保存布局");
    PopupMenu2 = GridPopupMenu(this, DBGridEh2);
    PopupMenu2->setObjectName("PopupMenu2");
    N17 = NamedAction(PopupMenu2, "N17", "保存布局");
    N18 = NamedAction(PopupMenu2, "N18", "保存整体宽度");

    // The floating list of matching members, just below the member data.
    kh_frame_frm1 = new Tkh_frame_frm(this);
    kh_frame_frm1->setObjectName("kh_frame_frm1");
    kh_frame_frm1->DBGridEh1->setColumns({"bianhao", "zbianhao", "mingcheng", "shuihao", "kehuly"});
    kh_frame_frm1->hide();

    // The grids, their titles and footers, and their saved layouts.
    const int saved = dm->RzRegIniFile1.readInteger(WidthSection, WidthKey, 0);
    // A saved width of 120 or less, or no saved width (read as 0), falls back to 320: a saved 400
    // is used, a saved 100 is not.
    m_linesWidth = saved > 120 ? saved : DesignedLinesWidth;
    // Both grids start on their empty queries so the columns exist for the titles, footers and
    // saved layouts set below.
    const MemberPanelData::Query noHeads = MemberPanelData::heads({}, {}, {});
    DBGridEh1->setQuery(noHeads.sql, noHeads.params);
    DBGridEh1->setTitledColumns({{"liushuihao", "流水号"},
                                 {"zddanjuhao", "自定单据号"},
                                 {"zshuliang", "数量"},
                                 {"yfjine", "结算金额"},
                                 {"jifen", "积分"},
                                 {"czckmc", "仓库名称"},
                                 {"czkhmc", "客户名称"},
                                 {"riqi", "日期"}});
    // Footers: 合计： under the serial column, and the sums of amount and points.
    DBGridEh1->setFooter("liushuihao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("yfjine", DataGrid::FooterKind::Sum);
    DBGridEh1->setFooter("jifen", DataGrid::FooterKind::Sum);
    const MemberPanelData::Query noLines = MemberPanelData::lines({});
    DBGridEh2->setQuery(noLines.sql, noLines.params);
    // Model and colour beside the name tell the variants of one goods apart.
    DBGridEh2->setTitledColumns({{"czspmc", "商品名称"},
                                 {"czspxh", Captions::read("sp", "xinghao", "商品型号")},
                                 {"czspyanse", Captions::read("sp", "yanse", "商品颜色")},
                                 {"danjia", "单价"},
                                 {"shuliang", "数量"},
                                 {"zhekou", "折扣"},
                                 {"xjjine", "小计金额"}});
    DBGridEh2->setFooter("czspmc", DataGrid::FooterKind::Text, "合计：");
    DBGridEh2->setFooter("shuliang", DataGrid::FooterKind::Sum);
    DBGridEh2->setFooter("xjjine", DataGrid::FooterKind::Sum);
    // Layouts are restored after columns and footers exist, under keys of form name plus grid
    // name, the same keys N16 and N17 save under.
    GridLayout::restore(DBGridEh1, QString(FormName) + "DBGridEh1");
    GridLayout::restore(DBGridEh2, QString(FormName) + "DBGridEh2");
    // With qryhy still empty, ShowMember clears every data text and shows the money captions.
    ShowMember();

    connect(RzBitBtn1, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn3Click);
    connect(RzBitBtn7, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn7Click(); // never a query of a date other than the one typed
    });
    connect(RzBitBtn4, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn4Click);
    connect(RzBitBtn5, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn5Click);
    connect(RzBitBtn6, &QPushButton::clicked, this, &TMemberPanel::RzBitBtn6Click);
    // Only a click on the heads grid reloads the lines.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, &TMemberPanel::DBGridEh1CellClick);
    connect(N16, &QAction::triggered, this, &TMemberPanel::N16Click);
    connect(N17, &QAction::triggered, this, &TMemberPanel::N17Click);
    connect(N18, &QAction::triggered, this, &TMemberPanel::N18Click);
    connect(kh_frame_frm1->RzButton1, &QPushButton::clicked, this,
            &TMemberPanel::kh_frame_frm1RzButton1Click);
    connect(kh_frame_frm1->RzButton2, &QPushButton::clicked, this,
            &TMemberPanel::kh_frame_frm1RzButton2Click);
    // A double-click in the member list chooses the member as RzButton1 does.
    connect(kh_frame_frm1->DBGridEh1, &QAbstractItemView::doubleClicked, this,
            &TMemberPanel::kh_frame_frm1RzButton1Click);
    // The filter handles Enter and the arrow keys in the edit and the list, the click on RzLabel6,
    // and presses, moves and resizes on the group boxes.
    for (QObject* o : std::initializer_list<QObject*>{RzEdit1, RzLabel6, RzGroupBox1, RzGroupBox2,
                                                      RzGroupBox3, kh_frame_frm1->DBGridEh1})
        o->installEventFilter(this);
}

QString TMemberPanel::memberCode() const {
    // Empty when no member is open, since an empty record has no bianhao value.
    return qryhy.value("bianhao").toString();
}

// --- search ----------------------------------------------------------------------

void TMemberPanel::RzBitBtn1Click() {
    SearchMember(RzEdit1->text());
}

void TMemberPanel::SearchMember(const QString& text) {
    DataGrid* grid = kh_frame_frm1->DBGridEh1;
    QString error;
    // A whole card number (a card read at the counter) is found by its index.
    if (!text.isEmpty()) {
        const MemberPanelData::Query card = MemberPanelData::byCard(text);
        // The card query runs on the list's own grid; a query error is shown and the search stops.
        if (!grid->setQuery(card.sql, card.params, &error)) {
            Prompt::error(error);
            return;
        }
        // Exactly one row chooses that member; no rows or several fall through to the general
        // search, which replaces the grid's query.
        if (grid->rowCountShown() == 1) {
            ChooseMember(grid->value(0, "bianhao").toString());
            return;
        }
    }
    const MemberPanelData::Query q = MemberPanelData::search(text);
    if (!grid->setQuery(q.sql, q.params, &error)) {
        Prompt::error(error);
        return;
    }
    // The first page tells one match from several; the rest is read as the list scrolls.
    if (grid->rowCountShown() == 1) {
        ChooseMember(grid->value(0, "bianhao").toString());
        return;
    }
    // The list is set up and placed only when it was hidden; if already shown, only its rows
    // change.
    if (kh_frame_frm1->isHidden()) {
        kh_frame_frm1->RestoreLayout();
        // Each column caption is set from the ini file's sjk entries, with the present caption
        // passed along.
        for (const QString& f : grid->fields())
            grid->setCaptionFromIni(f, "sjk", grid->caption(f));
        placeFrame();
        kh_frame_frm1->show();
        kh_frame_frm1->raise();
    }
    // The first row is selected so kh_frame_frm1RzButton1Click always has a current row.
    if (!grid->isEmpty()) grid->selectViewRow(0);
}

void TMemberPanel::kh_frame_frm1RzButton1Click() {
    DataGrid* grid = kh_frame_frm1->DBGridEh1;
    // An empty list clears the edit and the open member and hides the list.
    if (grid->rowCountShown() == 0) {
        Picker::clear(RzEdit1);
        OpenMember({});
        kh_frame_frm1->hide();
        return;
    }
    // Without a current row the first row is selected, so the first match is the one chosen.
    if (grid->currentSourceRow() < 0) grid->selectViewRow(0);
    ChooseMember(grid->currentValue("bianhao").toString());
}

void TMemberPanel::ChooseMember(const QString& code) {
    OpenMember(code);
    // The name and code come from qryhy, just read by OpenMember; the code stays in the edit for
    // Picker::code.
    Picker::setChoice(RzEdit1, qryhy.value("mingcheng").toString(), memberCode());
    // History loads after the choice is stored in the edit, because LoadHistory reads the code
    // from there.
    LoadHistory();
    kh_frame_frm1->hide();
}

void TMemberPanel::kh_frame_frm1RzButton2Click() {
    const QString code = Picker::code(RzEdit1);
    // Giving up the list restores the edit: cleared when no member was chosen, otherwise the
    // chosen member's name read again.
    if (code.isEmpty())
        Picker::clear(RzEdit1);
    else
        RzEdit1->setText(Members::find(code).value("mingcheng").toString());
    kh_frame_frm1->hide();
}

void TMemberPanel::RzBitBtn3Click() {
    Picker::clear(RzEdit1);
    OpenMember({});
    kh_frame_frm1->hide();
}

void TMemberPanel::RzBitBtn2Click() {
    Tkh_jiben_frm::AddMember(this);
}

// --- the current member ------------------------------------------------------------

void TMemberPanel::OpenMember(const QString& code) {
    // An empty code gives an empty record, which ShowMember shows as blank texts.
    qryhy = code.isEmpty() ? QSqlRecord() : Members::find(code);
    ShowMember();
}

void TMemberPanel::ShowMember() {
    const QSqlRecord& m = qryhy;
    // Eleven labels show their field as plain text, each read by the label's object name.
    for (QLabel* l : {zbianhao, mingcheng, shuihao, zhuangtai, kehuly, zhengjianlx, zhengjianhao, dianhua,
                      shouji, dizhi, qitams})
        l->setText(m.value(l->objectName()).toString());
    xuqiu->setText(numberText(m.value("xuqiu")));
    // A count card (shuihao equal to CardKind2) shows counts from kaihuhang and qiankuanje; any
    // other type, or no member, shows money from jiesuanje and yucunje.
    const bool countCard = !m.isEmpty() && m.value("shuihao").toString() == CardKind2;
    kindCaption1->setText(countCard ? "累计次数" : "累计金额");
    kindCaption2->setText(countCard ? "剩余次数" : "可用余额");
    kindValue1->setText(countCard ? numberText(m.value("kaihuhang")) : moneyText(m.value("jiesuanje")));
    kindValue2->setText(countCard ? numberText(m.value("qiankuanje")) : moneyText(m.value("yucunje")));
}

void TMemberPanel::RzLabel6Click() {
    // Hidden becomes shown and shown becomes hidden.
    RzGroupBox4->setVisible(RzGroupBox4->isHidden());
}

// --- purchase history ----------------------------------------------------------------

void TMemberPanel::RzBitBtn7Click() {
    LoadHistory();
}

void TMemberPanel::LoadHistory() {
    // The code comes from the edit's Picker choice, not from qryhy. With no choice, both grids are
    // left as they are.
    const QString code = Picker::code(RzEdit1);
    if (code.isEmpty()) return;
    const MemberPanelData::Query q =
        MemberPanelData::heads(code, DateTimePicker1->date(), DateTimePicker2->date());
    QString error;
    if (!DBGridEh1->setQuery(q.sql, q.params, &error)) {
        Prompt::error(error);
        return;
    }
    // The first head is selected so LoadLines shows its lines; with no heads, LoadLines empties
    // the lines grid.
    if (!DBGridEh1->isEmpty()) DBGridEh1->selectViewRow(0);
    LoadLines();
}

void TMemberPanel::DBGridEh1CellClick() {
    LoadLines();
}

// The lines of the selected head; none without heads.
void TMemberPanel::LoadLines() {
    // With no heads the serial is empty, which gives the where 1 = 2 query and an empty lines
    // grid.
    const QString serial =
        DBGridEh1->isEmpty() ? QString() : DBGridEh1->currentValue("liushuihao").toString();
    const MemberPanelData::Query q = MemberPanelData::lines(serial);
    QString error;
    if (!DBGridEh2->setQuery(q.sql, q.params, &error)) Prompt::error(error);
}

void TMemberPanel::N16Click() {
    GridLayout::save(DBGridEh1, QString(FormName) + "DBGridEh1");
}

void TMemberPanel::N17Click() {
    GridLayout::save(DBGridEh2, QString(FormName) + "DBGridEh2");
}

void TMemberPanel::N18Click() {
    // The constructor uses this saved width on the next start only if it is over 120.
    dm->RzRegIniFile1.writeInteger(WidthSection, WidthKey, RzPanel9->width());
    Prompt::message("保存宽度布局成功");
}

// --- windows opened for the member ----------------------------------------------------

void TMemberPanel::OpenSalesWindow(const QString& form, bool maximized) {
    const QString code = memberCode();
    // The member is read again by code rather than taken from qryhy, so the sale gets the stored
    // balances.
    const QSqlRecord m = code.isEmpty() ? QSqlRecord() : Members::find(code);
    Windows::open(form, this, [&m, maximized](QDialog* d) {
        // Both the sales document and the point of sale (its heir) take the member.
        if (auto* sale = qobject_cast<Txs_xs_frm*>(d); sale && !m.isEmpty()) sale->setCustomer(m);
        // Adds the maximised state to whatever state the dialog already has.
        if (maximized) d->setWindowState(d->windowState() | Qt::WindowMaximized);
    });
    // The sale changed the balances, the points and perhaps the level.
    LoadHistory();
    OpenMember(code);
}

void TMemberPanel::UseCountCard() {
    const QString code = memberCode();
    // With no member open nothing happens and no refusal is shown, since the member check comes
    // before the right test.
    if (code.isEmpty() || !dm->CheckRight("ncount_xs_frm", "没有权限")) return;
    const QSqlRecord m = Members::find(code);
    // Only a count-card member opens the window, preset with the record; for any other type
    // nothing opens, but the record is still read again.
    if (m.value("shuihao").toString() == CardKind2)
        Windows::open("ncount_xs_frm", this, [&m](QDialog* d) {
            if (auto* use = qobject_cast<Tncount_xs_frm*>(d)) use->Preset(m);
        });
    OpenMember(code);
}

void TMemberPanel::RechargeCard(const QString& kind,
                                const std::function<int(QWidget*, const QString&)>& open) {
    // Tests in order the right kh_jiben_frm, a chosen member, and a card type equal to kind. A
    // stored-value member under the count-card button gets 请选择 + CardKind2 + 会员进行充值.
    if (!dm->CheckRight("kh_jiben_frm", "您没有权限")) return;
    const QString code = memberCode();
    if (code.isEmpty()) {
        Prompt::message("请选择需要充值的会员");
        return;
    }
    // The card type is read from qryhy as shown, not from the database.
    if (qryhy.value("shuihao").toString() != kind) {
        Prompt::message("请选择" + kind + "会员进行充值");
        return;
    }
    // open gets the panel and the code; afterwards the record is read again, since the recharge
    // can change the balance or the count.
    open(this, code);
    OpenMember(code);
}

void TMemberPanel::RzBitBtn4Click() {
    RechargeCard(CardKind1, CardMoneyWindow::OpenerOf(hychongzhi_frm));
}

void TMemberPanel::RzBitBtn6Click() {
    RechargeCard(CardKind2, CardMoneyWindow::OpenerOf(ncountchongzhi_frm));
}

void TMemberPanel::RzBitBtn5Click() {
    if (!dm->CheckRight("jf_xs_frm", "没有权限")) return;
    const QString code = memberCode();
    // Without a member the window opens with none set; the member is read again afterwards only
    // when there was one.
    const QSqlRecord m = code.isEmpty() ? QSqlRecord() : Members::find(code);
    Windows::open("jf_xs_frm", this, [&m](QDialog* d) {
        if (auto* points = qobject_cast<Tjf_xs_frm*>(d); points && !m.isEmpty()) points->setMember(m);
    });
    if (!code.isEmpty()) OpenMember(code); // the exchange spent points
}

// --- keys and clicks -------------------------------------------------------------------

void TMemberPanel::placeFrame() {
    const QRect g = RzGroupBox1->geometry();
    // The list is laid over the panel just below the member-data box, as wide as that box and 220
    // px high. A box from y 60 to bottom 159 puts the list's top at 160.
    kh_frame_frm1->setGeometry(g.left(), g.bottom() + 1, g.width(), FrameHeight);
}

// The lines panel takes its width once the splitter has one.
void TMemberPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Applied once: set to 0 after the first show, so later shows keep the sizes the user dragged.
    if (m_linesWidth <= 0) return;
    // The heads grid gets the rest: a 900 px splitter with a 5 px handle and 320 px lines gives
    // 575 and 320. qMax stops a negative size on a narrow splitter.
    splitter->setSizes({qMax(0, splitter->width() - splitter->handleWidth() - m_linesWidth), m_linesWidth});
    m_linesWidth = 0;
}

void TMemberPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The list follows the panel's size.
    placeFrame();
}

bool TMemberPanel::eventFilter(QObject* watched, QEvent* e) {
    const bool frameShown = kh_frame_frm1->isVisible();
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // When the list is open, Enter in the edit first chooses its current row, then searches on
        // the edit's text as it is then; the key is consumed.
        if (watched == RzEdit1 && enter) {
            if (frameShown) kh_frame_frm1RzButton1Click();
            SearchMember(RzEdit1->text());
            return true;
        }
        // Up and Down move the list's selection without leaving the edit and stop at the ends:
        // from row 0, Up gives -1 and nothing moves.
        if (watched == RzEdit1 && frameShown && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            DataGrid* grid = kh_frame_frm1->DBGridEh1;
            const int row = grid->currentIndex().row() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < grid->rowCountShown()) grid->selectViewRow(row);
            return true;
        }
        // Enter in the list chooses its current row, as a double-click does.
        if (watched == kh_frame_frm1->DBGridEh1 && enter) {
            kh_frame_frm1RzButton1Click();
            return true;
        }
    }
    // RzLabel6 works as a link, on the left button's release.
    if (e->type() == QEvent::MouseButtonRelease && watched == RzLabel6 &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        RzLabel6Click();
        return true;
    }
    // A click anywhere else in the panel gives up the list as 取消 does.
    if (e->type() == QEvent::MouseButtonPress && frameShown &&
        (watched == RzGroupBox1 || watched == RzGroupBox2 || watched == RzGroupBox3))
        kh_frame_frm1RzButton2Click();
    // The list follows the member-data box when it moves or changes size.
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move) && watched == RzGroupBox1) placeFrame();
    // Events handled above without returning, such as the press that gave up the list, still pass
    // on here.
    return QWidget::eventFilter(watched, e);
}
