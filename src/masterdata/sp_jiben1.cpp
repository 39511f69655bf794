/*
 * Builds the goods picker on top of the goods list. `choose()` opens it modally and stores the
 * caller rule before `SetUpCaller` applies it. The constructor hides most list tools and adds a
 * quantity edit, the 显示进价 box, a lower grid for the caller's lines and 确定 / 取消. `SetUpCaller`
 * binds the caller's `LineModel` to that grid and records its row count in `LinesAtOpen`, which 取消
 * later truncates back to. `ShowCallerGoods` lists the rule's goods on show and after 全部, while 添加
 * and Alt+Right list every goods.
 */
#include "masterdata/sp_jiben1.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/linemodel.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_jiben_frm1* sp_jiben_frm1 = nullptr;
static Windows::Register<Tsp_jiben_frm1> reg("sp_jiben_frm1", sp_jiben_frm1);

int Tsp_jiben_frm1::choose(QWidget* parent, const CallerRule& rule) {
    // The lambda runs on the window before it is shown modally, so the rule is already in `m_rule`
    // (a copy) when `FormShow` asks it for the goods to list.
    return Windows::showModal<Tsp_jiben_frm1>(sp_jiben_frm1, parent, [&rule](Tsp_jiben_frm1* w) {
        w->m_rule = rule;
        w->SetUpCaller();
    });
}

Tsp_jiben_frm1::Tsp_jiben_frm1(QWidget* parent) : Tsp_jiben_frm(parent) {
    setObjectName("sp_jiben_frm1");
    // Of the goods list's toolbar only 添加 and 删除 remain, and only for the callers that want them.
    for (QWidget* w : std::initializer_list<QWidget*>{RzToolButton3, RzToolButton4, RzToolButton5, RzBitBtn5})
        SetToolVisible(w, false);
    // The purchase price shows only through 显示进价.
    DBGridEh1->setHiddenByDefault("jinjia");

    auto* qtyLabel = new QLabel("数量：", RzToolbar1);
    RzToolbar1->addWidget(qtyLabel);
    // The quantity starts at "1" and takes only the keys `MeasureRule` allows.
    RzEdit2 = new QLineEdit("1", RzToolbar1);
    RzEdit2->setObjectName("RzEdit2");
    RzEdit2->setMaximumWidth(80);
    InstallNumberKeys(RzEdit2, MeasureRule);
    RzToolbar1->addWidget(RzEdit2);
    RzCheckBox1 = new QCheckBox("显示进价", RzToolbar1);
    RzCheckBox1->setObjectName("RzCheckBox1");
    RzToolbar1->addWidget(RzCheckBox1);

    // The lower panel gets stretch factor 1, so it grows with the window.
    auto* main = static_cast<QVBoxLayout*>(layout());
    RzPanel4 = new QWidget(this);
    RzPanel4->setObjectName("RzPanel4");
    auto* lower = new QVBoxLayout(RzPanel4);
    lower->setContentsMargins(0, 0, 0, 0);
    DBGridEh2 = new DataGrid(RzPanel4);
    DBGridEh2->setObjectName("DBGridEh2");
    lower->addWidget(DBGridEh2);
    RzStatusPane2 = new QLabel("隐藏列", RzPanel4);
    RzStatusPane2->setObjectName("RzStatusPane2");
    GridLayout::hideColumnOnDoubleClick(RzStatusPane2, DBGridEh2);
    lower->addWidget(RzStatusPane2);
    main->addWidget(RzPanel4, 1);

    RzPanel5 = new QWidget(this);
    RzPanel5->setObjectName("RzPanel5");
    auto* buttons = new QHBoxLayout(RzPanel5);
    buttons->addStretch(1);
    RzBitBtn3 = NamedButton(RzPanel5, "RzBitBtn3", "确定");
    RzBitBtn4 = NamedButton(RzPanel5, "RzBitBtn4", "取消");
    buttons->addWidget(RzBitBtn3);
    buttons->addWidget(RzBitBtn4);
    main->addWidget(RzPanel5);

    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(RzCheckBox1, &QCheckBox::clicked, this, [this] { RzCheckBox1Click(); });
}

// Set up for the opener's rule, also again after 添加.
void Tsp_jiben_frm1::SetUpCaller() {
    // 添加 and 删除 are shown only for a rule with `showsAddAndDelete`, and hidden otherwise.
    SetToolVisible(RzToolButton1, m_rule.showsAddAndDelete);
    SetToolVisible(RzToolButton2, m_rule.showsAddAndDelete);
    // Panels are only hidden here: a later call with `hidesLines` false does not show them again.
    if (m_rule.hidesLines) {
        RzPanel4->hide();
        RzPanel5->hide();
    }
    // `lines()` is asked again on each call, so the current model is used. With no function, or a
    // null model, nothing is bound and the lower grid stays empty.
    const auto [lines, menu] = m_rule.lines ? m_rule.lines() : QPair<LineModel*, QMenu*>();
    if (!lines) return;
    // Running again after 添加 makes lines added up to then count as present at opening. For
    // example, 3 lines at opening plus 2 added gives 5.
    LinesAtOpen = lines->count();
    dstemp = lines;
    lines->bindGrid(DBGridEh2);
    DBGridEh2->setPopupMenu(menu);
    DBGridEh2->clearFooters();
    if (m_rule.linesColumns) m_rule.linesColumns(DBGridEh2);
    GridLayout::restore(DBGridEh2, m_rule.linesSection);
    // `UniqueConnection` keeps repeated calls from connecting twice, so each change resizes the
    // columns once.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(lines, signal, this, &Tsp_jiben_frm1::SizeLinesColumns, Qt::UniqueConnection);
    connect(lines, &QAbstractItemModel::dataChanged, this, &Tsp_jiben_frm1::SizeLinesColumns,
            Qt::UniqueConnection);
}

void Tsp_jiben_frm1::ShowCallerGoods() {
    // With no `listSql`, every goods is listed by id with no parameters.
    const QPair<QString, QVariantList> sql =
        m_rule.listSql ? m_rule.listSql() : QPair<QString, QVariantList>{"select * from sp order by id", {}};
    RefreshGoods(sql.first, sql.second);
}

void Tsp_jiben_frm1::FormShow() {
    // The caller's goods are listed before the base show runs, and the line columns are sized
    // last.
    ShowCallerGoods();
    Tsp_jiben_frm::FormShow();
    SizeLinesColumns();
}

void Tsp_jiben_frm1::SizeLinesColumns() {
    // While the grid is hidden (`hidesLines`, or not yet on screen), no resizing happens.
    if (DBGridEh2->isVisible()) DBGridEh2->resizeColumnsToContents();
}

void Tsp_jiben_frm1::FormActivate() {
    Tsp_jiben_frm::FormActivate();
    // After the base activation, the purchase price column follows the checkbox again.
    DBGridEh1->setFieldVisible("jinjia", RzCheckBox1->isChecked());
}

QString Tsp_jiben_frm1::Quantity() const {
    return RzEdit2->text().trimmed();
}

QSqlRecord Tsp_jiben_frm1::currentGoods() const {
    // With no current row, the id is invalid and the result is an empty record.
    const QVariant id = DBGridEh1->currentValue("id");
    if (!id.isValid()) return {};
    // The goods is read afresh by id. If the row is gone, `next()` fails and an empty record
    // results.
    QSqlQuery q = dm->OpenSQL("select * from sp where id = ?", {id});
    return q.next() ? q.record() : QSqlRecord();
}

void Tsp_jiben_frm1::DBGridEh1DblClick() {
    if (!HasCurrentRow()) return;
    const QSqlRecord goods = currentGoods();
    // The list shows the goods as it read them: another PC may have deleted this one since.
    if (goods.isEmpty()) return Prompt::message(RecordEdit::GoneText);
    // A rule without `choose` makes a double-click do nothing.
    if (m_rule.choose) m_rule.choose(this, goods);
}

void Tsp_jiben_frm1::RzBitBtn3Click() {
    accept();
}

void Tsp_jiben_frm1::RzBitBtn4Click() {
    // The caller keeps exactly the lines it had when the picker opened.
    if (LineModel* lines = m_rule.lines ? m_rule.lines().first : nullptr) lines->truncate(LinesAtOpen);
    reject();
}

void Tsp_jiben_frm1::RzCheckBox1Click() {
    // Showing the purchase price needs this right. Without it, the box is unchecked again and
    // stays off.
    if (!dm->HasRight("xs_xs_frm_price")) {
        RzCheckBox1->setChecked(false);
        Prompt::message("您没有权限");
        return;
    }
    // The column's default hiding follows the box: checked shows `jinjia`, unchecked hides it.
    DBGridEh1->setHiddenByDefault("jinjia", !RzCheckBox1->isChecked());
}

void Tsp_jiben_frm1::RzBitBtn2Click() {
    // After the base 全部, the list goes back to the rule's goods, which need not be every goods.
    TB_jiben_frm::RzBitBtn2Click();
    ShowCallerGoods();
}

void Tsp_jiben_frm1::RzToolButton1Click() {
    // The goods list's add; the list then shows every goods, standing on the
    // goods just added, and the lines added so far count as present at opening.
    Tsp_jiben_frm::RzToolButton1Click();
    // The editor's save stands the list on the new goods, so its code is read before the refresh
    // moves the current row.
    const QString code = currentCode();
    SetUpCaller();
    RefreshGoods();
    // The full list is then positioned by code (`bianhao`) on that goods.
    DBGridEh1->locate("bianhao", code);
}

void Tsp_jiben_frm1::ShowAllGoods() {
    RefreshGoods();
}

void Tsp_jiben_frm1::keyReleaseEvent(QKeyEvent* e) {
    // Only Alt+Right is handled here, and every other key release goes to the goods list.
    if (e->key() == Qt::Key_Right && (e->modifiers() & Qt::AltModifier)) {
        ShowAllGoods();
        return;
    }
    Tsp_jiben_frm::keyReleaseEvent(e);
}
