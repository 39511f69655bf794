/*
 * Shows recharges in two tabs: stored-value recharges from hycz, with a derived bonus column, and
 * count-card recharges from jchycz. makePage builds each tab the same way, and the shared query
 * helper binds the card and the dates. Both 查询 buttons lead to one slot that picks the tab by page
 * index, while each 全部 has its own slot. The grids share one pop-up menu whose 保存布局 saves the
 * visible grid's layout under a section per grid. FormActivate restores both grids from those
 * sections.
 */
#include "members/chongzhi_ck.h"

#include "core/data/clock.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tchongzhi_ck_frm* chongzhi_ck_frm = nullptr;
static Windows::Register<Tchongzhi_ck_frm> reg("chongzhi_ck_frm", chongzhi_ck_frm);

namespace {
using Columns = QList<QPair<QString, QString>>;

// One page: dates, card number, 查询, 全部 over its grid.
QWidget* makePage(QWidget* parent, const char* from, const char* to, QDateEdit*& fromEdit, QDateEdit*& toEdit,
                  const char* cardName, QLineEdit*& card, const char* queryName, QPushButton*& query,
                  const char* allName, QPushButton*& all, const char* gridName, DataGrid*& grid) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    fromEdit = NamedDatePicker(page, from);
    toEdit = NamedDatePicker(page, to);
    // The range runs from a month ago.
    fromEdit->setDate(Clock::today().addMonths(-1));
    card = new QLineEdit(page);
    card->setObjectName(cardName);
    query = NamedButton(page, queryName, "查询");
    all = NamedButton(page, allName, "全部");
    for (QWidget* w : QList<QWidget*>{new QLabel("从：", page), fromEdit, new QLabel("到：", page), toEdit,
                                      new QLabel("会员卡号：", page), card, query, all})
        top->addWidget(w);
    top->addStretch(1);
    layout->addLayout(top);
    grid = new DataGrid(page);
    grid->setObjectName(gridName);
    layout->addWidget(grid, 1);
    return page;
}

void setUpGrid(DataGrid* grid, const Columns& columns, const QStringList& sums) {
    // Both journals have a mingcheng column, so the 合计： label lands in the same field on either
    // page.
    grid->setTitledColumns(columns);
    grid->setFooter("mingcheng", DataGrid::FooterKind::Text, "合计：");
    for (const QString& f : sums)
        grid->setFooter(f, DataGrid::FooterKind::Sum);
}

// The journal's rows, with the card number when one is typed (blanks kept) and the range when dated.
void query(DataGrid* grid, const QString& select, const QLineEdit* card, bool dated, const QDateEdit* from,
           const QDateEdit* to) {
    QStringList where;
    QVariantList params;
    // An empty edit means all cards; the text is bound as typed, without trimming.
    if (!card->text().isEmpty()) {
        where << "hycard = ?";
        params << card->text();
    }
    if (dated) {
        where << "riqi between ? and ?";
        // The dates are bound as Clock::dateText strings, so riqi is compared with values in that
        // text form.
        params << Clock::dateText(from->date()) << Clock::dateText(to->date());
    }
    const QString sql =
        select + (where.isEmpty() ? QString() : " where " + where.join(" and ")) + " order by riqi, id";
    QString error;
    if (!grid->setQuery(sql, params, &error)) Prompt::error(error);
}
} // namespace

Tchongzhi_ck_frm::Tchongzhi_ck_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("chongzhi_ck_frm");
    setWindowTitle("会员充值查询");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----会员充值查询-----", "Image1"));
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    RzPageControl1->addTab(makePage(RzPageControl1, "DateTimePicker1", "DateTimePicker2", DateTimePicker1,
                                    DateTimePicker2, "edtdiscount", edtdiscount, "RzBitBtn1", RzBitBtn1,
                                    "RzBitBtn2", RzBitBtn2, "DBGridEh1", DBGridEh1),
                           "折扣卡");
    RzPageControl1->addTab(makePage(RzPageControl1, "DateTimePicker3", "DateTimePicker4", DateTimePicker3,
                                    DateTimePicker4, "edtnumcount", edtnumcount, "RzBitBtn3", RzBitBtn3,
                                    "RzBitBtn4", RzBitBtn4, "DBGridEh2", DBGridEh2),
                           "计次卡");
    layout->addWidget(RzPageControl1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    DBGridEh2->setPopupMenu(PopupMenu1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tchongzhi_ck_frm::RzBitBtn1Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tchongzhi_ck_frm::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tchongzhi_ck_frm::RzBitBtn2Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &Tchongzhi_ck_frm::RzBitBtn4Click);
    connect(N1, &QAction::triggered, this, &Tchongzhi_ck_frm::N1Click);

    // Both grids are filled, dated, before their columns are titled and their footers set.
    queryDiscount(true);
    queryCount(true);
    setUpGrid(DBGridEh1,
              {{"mingcheng", "会员名称"},
               {"hycard", "会员卡号"},
               {"riqi", "充值日期"},
               {"sfmoney", "充值金额"},
               {"xdy", "实际储值"},
               {"youhui", "优惠金额"},
               {"yhfs", "充值规则"}},
              {"sfmoney", "xdy", "youhui"});
    setUpGrid(DBGridEh2,
              {{"mingcheng", "会员名称"},
               {"hycard", "会员卡号"},
               {"riqi", "充值日期"},
               {"sfmoney", "充值金额"},
               {"czcs", "可用次数"},
               {"beizhu", "备注"},
               {"ckind", "计次类型"}},
              {"sfmoney", "czcs"});
    for (const char* money : {"sfmoney", "xdy", "youhui"})
        DBGridEh1->setDecimals(money, 2);
    // Only the money columns get two decimals; czcs is a count of uses and keeps its own format.
    DBGridEh2->setDecimals("sfmoney", 2);
}

void Tchongzhi_ck_frm::FormShow() {
    SizeAndCentre(this);
}

QString Tchongzhi_ck_frm::layoutSection(const DataGrid* grid) const {
    // For example, DBGridEh1 saves under "chongzhi_ck_frm1"; any other grid falls to the "2"
    // section.
    return objectName() + (grid == DBGridEh1 ? "1" : "2");
}

void Tchongzhi_ck_frm::FormActivate() {
    // Both grids are restored, not just the visible one, since either page can be shown next.
    for (DataGrid* grid : {DBGridEh1, DBGridEh2})
        GridLayout::restore(grid, layoutSection(grid));
}

DataGrid* Tchongzhi_ck_frm::activeGrid() const {
    // Index 0 is the 折扣卡 page; any other index means the 计次卡 grid.
    return RzPageControl1->currentIndex() == 0 ? DBGridEh1 : DBGridEh2;
}

// The bonus beyond the amount paid comes with each recharge.
void Tchongzhi_ck_frm::queryDiscount(bool dated) {
    // The bonus is what was stored beyond what was paid: paying 100 and storing 120 gives youhui
    // 20.
    query(DBGridEh1, "select hycz.*, xdy - sfmoney as youhui from hycz", edtdiscount, dated, DateTimePicker1,
          DateTimePicker2);
}

void Tchongzhi_ck_frm::queryCount(bool dated) {
    query(DBGridEh2, "select * from jchycz", edtnumcount, dated, DateTimePicker3, DateTimePicker4);
}

void Tchongzhi_ck_frm::RzBitBtn1Click() {
    // RzBitBtn1 and RzBitBtn3 share this slot; each sits on its own page, so the clicked button's
    // page is the current one.
    if (activeGrid() == DBGridEh1)
        queryDiscount(true);
    else
        queryCount(true);
}

void Tchongzhi_ck_frm::RzBitBtn2Click() {
    queryDiscount(false);
}

void Tchongzhi_ck_frm::RzBitBtn4Click() {
    queryCount(false);
}

void Tchongzhi_ck_frm::N1Click() {
    // Saves under the same section that FormActivate restores from, so each grid keeps its own
    // layout.
    GridLayout::save(activeGrid(), layoutSection(activeGrid()));
}
