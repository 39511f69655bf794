/*
 * Builds the staff commission window: a staff tree on the left and four tabbed grids on the right,
 * one for the per-staff totals and one for each source behind them. Each query builder in
 * StaffCommission binds the range as two date texts and can narrow to one staff code. Every
 * trigger (the query button, a tab change, a tree click or a card-kind action) ends in loadPage,
 * which reads the dates, the selected staff node and the current tab. Page 0 fills an in-window
 * model from totals(), cached per range; the other pages hand a statement to their grid.
 */
#include "finance/reports/ywy_tcck.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

Tywy_tcck_frm* ywy_tcck_frm = nullptr;
static Windows::Register<Tywy_tcck_frm> reg("ywy_tcck_frm", ywy_tcck_frm);

namespace StaffCommission {

const char* const Introduction = "业务员介绍客户";

namespace {
// Both dates go in as Clock::dateText, so each `between ? and ?` takes this pair in from-then-to
// order.
QVariantList range(const QDate& from, const QDate& to) {
    return {Clock::dateText(from), Clock::dateText(to)};
}

// The staff member's rows only, when one is chosen.
void narrow(ReportLines::Statement& s, const QString& column, const QString& staff) {
    // An empty code is the tree root "全部", so nothing is added and every staff member's rows stay.
    if (staff.isEmpty()) return;
    // Must run before "order by" is appended, since the clause is added to the end of the
    // statement.
    s.sql += " and " + column + " = ?";
    s.params << staff;
}
} // namespace

QList<Total> totals(const QDate& from, const QDate& to) {
    // The pair is bound three times, once per source, and `intro` twice, in the order the
    // placeholders appear: dates, kind <>, dates, kind =, dates.
    const QVariantList r = range(from, to);
    // Introduction rows add to `introduce`; every other introducemember kind adds to `credit`.
    // Sales lines add |quantity| × tcds to `xscount`, so the sign comes from tcds: quantity -2
    // with tcds -3 gives -6.
    const QString intro = Introduction;
    // One statement over the three sources, read into this window's own rows:
    // no shared work table, so another workstation's range never shows here.
    QSqlQuery q = dm->OpenSQL(
        "select t.ywy, y.mingcheng, sum(t.introduce), sum(t.credit), sum(t.xscount) from ("
        "select ywybianhao as ywy, coalesce(sum(abs(shuliang) * tcds), 0) as xscount, 0 as credit, "
        "0 as introduce from yewuc where xsrq between ? and ? group by ywybianhao "
        "union all select ywy, 0, coalesce(sum(ncount), 0), 0 from introducemember "
        "where kind <> ? and riqi between ? and ? group by ywy "
        "union all select ywy, 0, 0, coalesce(sum(ncount), 0) from introducemember "
        "where kind = ? and riqi between ? and ? group by ywy) t "
        "join (select bianhao, max(mingcheng) as mingcheng from yewuyuan group by bianhao) y "
        "on y.bianhao = t.ywy group by t.ywy, y.mingcheng order by t.ywy",
        r + QVariantList{intro} + r + QVariantList{intro} + r);
    // Each row's columns map to Total as ywy, name, introduce, credit, xscount. The names come
    // from yewuyuan grouped by bianhao, so a duplicated code cannot double a total. The inner join
    // leaves out codes with no yewuyuan row.
    QList<Total> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                    q.value(3).toDouble(), q.value(4).toDouble()});
    return out;
}

// Rows with zero commission are skipped. The kind parameter comes first, matching its place before
// the dates in the where clause.
ReportLines::Statement introductions(const QDate& from, const QDate& to, const QString& staff) {
    ReportLines::Statement s{"select i.hymc, i.hycard, i.hykind, i.ncount, i.ywy, i.kind, i.riqi, i.id, " +
                                 CodeNames::name("yewuyuan", "mingcheng", "i.ywy") +
                                 " as czywy from introducemember i where i.ncount <> 0 and i.kind = ? and "
                                 "i.riqi between ? and ?",
                             QVariantList{QString(Introduction)} + range(from, to)};
    narrow(s, "i.ywy", staff);
    s.sql += " order by i.riqi, i.id";
    return s;
}

ReportLines::Statement cardBusiness(const QDate& from, const QDate& to, const QString& staff,
                                    const QString& kind) {
    // Parameters run kind, dates, then the optional staff code and kind, in the order their
    // clauses are appended.
    ReportLines::Statement s{
        "select i.hymc, i.hycard, i.hykind, i.ncount, i.ywy, i.kind, i.riqi, i.contmoney, i.id, " +
            CodeNames::name("yewuyuan", "mingcheng", "i.ywy") +
            " as czywy from introducemember i where i.ncount <> 0 and i.kind <> ? and i.riqi between ? and ?",
        QVariantList{QString(Introduction)} + range(from, to)};
    narrow(s, "i.ywy", staff);
    // An empty kind means 显示全部: no kind clause, so every kind except Introduction is shown.
    if (!kind.isEmpty()) {
        s.sql += " and i.kind = ?";
        s.params << kind;
    }
    s.sql += " order by i.riqi, i.id";
    return s;
}

ReportLines::Statement salesLines(const QDate& from, const QDate& to, const QString& staff) {
    // ncount here is |tcds| × quantity, so the sign comes from the quantity. For quantity -2 and
    // tcds -3 that gives 3 × -2 = -6, the same figure totals() counts.
    ReportLines::Statement s{
        "select l.khbianhao, l.spbianhao, l.danjia, l.shuliang, l.zhekou, l.xjjine, l.ywybianhao, l.xsrq, "
        "l.tcds, abs(l.tcds) * l.shuliang as ncount, l.liushuihao, l.id, " +
            CodeNames::name("yewuyuan", "mingcheng", "l.ywybianhao") + " as czywy, " +
            CodeNames::name("khinfo", "mingcheng", "l.khbianhao") + " as czkhmc, " +
            CodeNames::name("sp", "mingcheng", "l.spbianhao") +
            " as czspmc from yewuc l where l.tcds <> 0 and l.xsrq between ? and ?",
        range(from, to)};
    narrow(s, "l.ywybianhao", staff);
    s.sql += " order by l.xsrq, l.liushuihao, l.id";
    return s;
}

} // namespace StaffCommission

namespace {
// Column order of the totals model and of the values loadTotals appends per row. `ncount` is
// computed by Total::ncount rather than read from the database.
const QStringList TotalFields{"ywy", "ywymc", "introduce", "credit", "xscount", "ncount"};

struct Col {
    const char* field;
    const char* caption;
};

// Columns and titles; the staff code first and hidden, "合计：" under it, the
// sums under `sums`.
void setUpGrid(DataGrid* grid, const QList<Col>& cols, const QStringList& sums) {
    // `cols` must not be empty, since the first field is hidden and carries the footer text.
    QStringList fields;
    for (const Col& c : cols) {
        fields << c.field;
        grid->setCaption(c.field, c.caption);
    }
    grid->setColumns(fields);
    grid->setHiddenByDefault(fields.first());
    grid->setFooter(fields.first(), DataGrid::FooterKind::Text, "合计：");
    for (const QString& f : sums)
        grid->setFooter(f, DataGrid::FooterKind::Sum);
}
} // namespace

// Builds every widget, wires the triggers, then loads the first tab and restores saved grid
// layouts.
Tywy_tcck_frm::Tywy_tcck_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("ywy_tcck_frm");
    setWindowTitle("员工提成");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----员工提成-----"));

    auto* top = new QHBoxLayout;
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    // The range opens one month back from today.
    DateTimePicker1->setDate(Clock::today().addMonths(-1));
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "查询");
    top->addWidget(RzBitBtn1);
    top->addStretch(1);
    layout->addLayout(top);

    auto* split = new QSplitter(this);
    RzTreeView1 = NamedTree(split, "RzTreeView1");
    // The root has no UserRole data and no parent, which is how staffCode tells "全部" apart from a
    // staff node.
    auto* root = new QTreeWidgetItem(RzTreeView1, {"全部"});
    // Each staff node shows the name and keeps the code in Qt::UserRole for staffCode.
    QSqlQuery staff = dm->OpenSQL("select bianhao, mingcheng from yewuyuan order by id");
    while (staff.next()) {
        auto* node = new QTreeWidgetItem(root, {staff.value(1).toString()});
        node->setData(0, Qt::UserRole, staff.value(0).toString());
    }
    RzTreeView1->expandAll();

    RzPageControl1 = new QTabWidget(split);
    RzPageControl1->setObjectName("RzPageControl1");
    const char* const pages[] = {"员工总提成", "介绍会员提成", "会员充值员工提成", "销售提成"};
    // Pointers to the four members, so the loop can create each grid and store it in its own
    // field.
    DataGrid** grids[] = {&DBGridEh1, &DBGridEh2, &DBGridEh3, &DBGridEh4};
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    for (int i = 0; i < 4; ++i) {
        auto* grid = new DataGrid(RzPageControl1);
        grid->setObjectName(QString("DBGridEh%1").arg(i + 1));
        // All four grids share one popup menu; N1 acts on whichever tab is current.
        grid->setPopupMenu(PopupMenu1);
        RzPageControl1->addTab(grid, pages[i]);
        *grids[i] = grid;
    }
    split->addWidget(RzTreeView1);
    split->addWidget(RzPageControl1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    N1 = NamedAction(PopupMenu1, "N1", "保存布局");
    N2 = NamedAction(PopupMenu1, "N2", "显示计次卡");
    N3 = NamedAction(PopupMenu1, "N3", "显示折扣卡");
    N4 = NamedAction(PopupMenu1, "N4", "显示全部");

    // Page 0 is filled by hand from m_totals rather than by a query. The header labels are the
    // same field names setUpGrid uses for this grid.
    m_totalsModel = new QStandardItemModel(0, int(TotalFields.size()), this);
    m_totalsModel->setHorizontalHeaderLabels(TotalFields);
    DBGridEh1->setSourceModel(m_totalsModel);

    setUpGrid(DBGridEh1,
              {{"ywy", "员工编号"},
               {"ywymc", "员工姓名"},
               {"introduce", "介绍新会员提成"},
               {"credit", "会员充值提成"},
               {"xscount", "会员销售提成"},
               {"ncount", "合计"}},
              {"ncount"});
    setUpGrid(DBGridEh2,
              {{"ywy", "员工编号"},
               {"czywy", "员工姓名"},
               {"hymc", "会员姓名"},
               {"hycard", "会员卡号"},
               {"hykind", "会员类型"},
               {"ncount", "提成"},
               {"riqi", "日期"}},
              {"ncount"});
    setUpGrid(DBGridEh3,
              {{"ywy", "员工编号"},
               {"czywy", "员工姓名"},
               {"hymc", "会员姓名"},
               {"hycard", "会员卡号"},
               {"hykind", "会员类型"},
               {"contmoney", "充值金额"},
               {"ncount", "提成"},
               {"kind", "充值类型"},
               {"riqi", "日期"}},
              {"contmoney", "ncount"});
    setUpGrid(DBGridEh4,
              {{"ywybianhao", "员工编号"},
               {"czywy", "员工姓名"},
               {"czkhmc", "会员姓名"},
               {"czspmc", "商品名称"},
               {"danjia", "单价"},
               {"shuliang", "数量"},
               {"zhekou", "折扣"},
               {"xjjine", "小计金额"},
               {"ncount", "员工提成"},
               {"xsrq", "销售日期"}},
              {"xjjine", "ncount"});

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn1Click(); // never a query of a date other than the one typed
    });
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &Tywy_tcck_frm::RzTreeView1Click);
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &Tywy_tcck_frm::RzPageControl1Change);
    connect(N1, &QAction::triggered, this, &Tywy_tcck_frm::N1Click);
    connect(N2, &QAction::triggered, this, &Tywy_tcck_frm::N2Click);
    connect(N3, &QAction::triggered, this, &Tywy_tcck_frm::N3Click);
    connect(N4, &QAction::triggered, this, &Tywy_tcck_frm::N4Click);

    // Sets the card-action visibility for tab 0 and loads the totals once with the default range.
    RzPageControl1Change();
    FormActivate();
}

// qBound clamps the index, so -1 (no current tab) gives DBGridEh1 and anything above 3 gives
// DBGridEh4.
DataGrid* Tywy_tcck_frm::grid(int page) const {
    DataGrid* const grids[] = {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4};
    return grids[qBound(0, page, 3)];
}

QString Tywy_tcck_frm::staffCode() const {
    const QTreeWidgetItem* node = RzTreeView1->currentItem();
    return node && node->parent() ? node->data(0, Qt::UserRole).toString() : QString();
}

void Tywy_tcck_frm::FormShow() {
    SizeAndCentre(this);
}

void Tywy_tcck_frm::FormActivate() {
    // Layout keys are the object name plus 1 to 4, matching the keys N1Click saves under for tab
    // index 0 to 3.
    for (int i = 0; i < 4; ++i)
        GridLayout::restore(grid(i), objectName() + QString::number(i + 1));
}

void Tywy_tcck_frm::RzBitBtn1Click() {
    loadPage();
}

void Tywy_tcck_frm::RzPageControl1Change() {
    // The three card-kind actions only apply to tab 2. m_cardKind is kept when switching away and
    // back.
    const bool cards = RzPageControl1->currentIndex() == 2;
    N2->setVisible(cards);
    N3->setVisible(cards);
    N4->setVisible(cards);
    loadPage();
}

void Tywy_tcck_frm::RzTreeView1Click() {
    loadPage();
}

void Tywy_tcck_frm::loadTotals(const QDate& from, const QDate& to) {
    // Rebuilt only for a new range: querying again with the same range shows
    // the figures of the last rebuild.
    if (m_builtFrom.isNull() || from != m_builtFrom || to != m_builtTo) {
        m_totals = StaffCommission::totals(from, to);
        m_builtFrom = from;
        m_builtTo = to;
    }
    // The staff filter is applied to the cached list, so clicking another tree node with the same
    // range does not query again.
    const QString staff = staffCode();
    // Every row is cleared before refilling; a staff code with no commission leaves the grid
    // empty.
    m_totalsModel->removeRows(0, m_totalsModel->rowCount());
    for (const StaffCommission::Total& t : m_totals) {
        if (!staff.isEmpty() && t.ywy != staff) continue;
        QList<QStandardItem*> row;
        for (const QVariant& v : QVariantList{t.ywy, t.ywymc, t.introduce, t.credit, t.xscount, t.ncount()}) {
            auto* item = new QStandardItem;
            // Values go in as QVariants (numbers stay numeric), which the grid's Sum footer on
            // ncount adds up.
            item->setData(v, Qt::EditRole);
            row << item;
        }
        m_totalsModel->appendRow(row);
    }
}

void Tywy_tcck_frm::loadPage() {
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    const QString staff = staffCode();
    const int page = RzPageControl1->currentIndex();
    // Tab 0 goes through the in-window model. Tab 1 gets introductions, tab 2 card business with
    // the kept kind, and any other index gets sales lines.
    try {
        if (page == 0) {
            loadTotals(from, to);
            return;
        }
        const ReportLines::Statement s = page == 1 ? StaffCommission::introductions(from, to, staff)
                                         : page == 2
                                             ? StaffCommission::cardBusiness(from, to, staff, m_cardKind)
                                             : StaffCommission::salesLines(from, to, staff);
        QString error;
        // A statement the grid rejects reports through `error`; a DbError thrown from either path
        // is caught below. Both show a message instead of aborting the load.
        if (!grid(page)->setQuery(s.sql, s.params, &error)) Prompt::error(error);
    } catch (const DbError& e) {
        Prompt::error(e.reason());
    }
}

void Tywy_tcck_frm::setCardKind(const QString& kind) {
    // Stored before reloading, so the kind stays in force for later queries on tab 2 until another
    // action changes it.
    m_cardKind = kind;
    loadPage();
}

void Tywy_tcck_frm::N1Click() {
    // Saves only the current tab's layout, under the same key FormActivate restores from.
    const int page = RzPageControl1->currentIndex();
    GridLayout::save(grid(page), objectName() + QString::number(page + 1));
}

void Tywy_tcck_frm::N2Click() {
    // Narrows tab 2 to the kind CardKind2 followed by "客户充值".
    setCardKind(CardKind2 + "客户充值");
}

void Tywy_tcck_frm::N3Click() {
    // Narrows tab 2 to the kind CardKind1 followed by "客户充值".
    setCardKind(CardKind1 + "客户充值");
}

void Tywy_tcck_frm::N4Click() {
    // An empty kind lifts the narrowing, so cardBusiness shows every kind except Introduction.
    setCardKind({});
}
