/*
 * Searches the fund journal gsccmx by date range and, optionally, by handling staff member, and
 * opens the document behind a row on a double click. The constructor already runs a date-range
 * query and then titles the columns and sets the footers. FormShow only sizes the window.
 * FormActivate restores the grid layout stored under the form's object name on every activation,
 * and the 保存布局 menu action saves it under the same key. The staff edit is filled by the picker,
 * cleared by the 清除 button or the Left key, and RzBitBtn2Click reads it. viewOf maps a row's gl
 * source to a view kind.
 */
#include "finance/gsccmx.h"

#include "core/data/clock.h"
#include "core/data/codenames.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "masterdata/ywy_jiben1.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Tgsccmx_frm* gsccmx_frm = nullptr;
static Windows::Register<Tgsccmx_frm> reg("gsccmx_frm", gsccmx_frm);

Tgsccmx_frm::Tgsccmx_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("gsccmx_frm");
    setWindowTitle("财务往来查询");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "-----财务往来查询-----"));

    auto* top = new QHBoxLayout;
    AddDateRange(this, top, DateTimePicker1, DateTimePicker2);
    ywy = new QLineEdit(this);
    ywy->setObjectName("ywy");
    ywy->setReadOnly(true);
    SpeedButton2 = NamedButton(this, "SpeedButton2", "...");
    SpeedButton2->setMaximumWidth(32);
    SpeedButton1 = NamedButton(this, "SpeedButton1", "清除");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "查找");
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "全部");
    top->addWidget(new QLabel("经办人：", this));
    top->addWidget(ywy);
    top->addWidget(SpeedButton2);
    top->addWidget(SpeedButton1);
    top->addWidget(RzBitBtn2);
    top->addWidget(RzBitBtn3);
    top->addStretch(1);
    layout->addLayout(top);

    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    // The grid's popup menu holds the 保存布局 action.
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    connect(RzBitBtn2, &QPushButton::clicked, this, [this] {
        if (!DateEdit::Refused(this)) RzBitBtn2Click(); // never a query of a date other than the one typed
    });
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tgsccmx_frm::RzBitBtn3Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tgsccmx_frm::ywyClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tgsccmx_frm::SpeedButton1Click);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &Tgsccmx_frm::DBGridEh1DblClick);
    connect(N1, &QAction::triggered, this, &Tgsccmx_frm::N1Click);
    Picker::openOnClick(ywy, [this] { ywyClick(); });
    // Key presses in the staff edit reach eventFilter below.
    ywy->installEventFilter(this);

    // It opens on today's movements.
    RzBitBtn2Click();
    // Only these seven columns get titles. The footers count rows under lsh and sum jine.
    DBGridEh1->setTitledColumns({{"kahao", "财务"},
                                 {"lsh", "业务流水号"},
                                 {"jine", "金额"},
                                 {"mx", "明细"},
                                 {"khmc", "往来单位"},
                                 {"czywy", "经办人"},
                                 {"rq", "日期"}});
    DBGridEh1->setFooter("kahao", DataGrid::FooterKind::Text, "合计：");
    DBGridEh1->setFooter("lsh", DataGrid::FooterKind::Count);
    DBGridEh1->setFooter("jine", DataGrid::FooterKind::Sum);
}

void Tgsccmx_frm::FormShow() {
    SizeAndCentre(this);
}

void Tgsccmx_frm::FormActivate() {
    // Layouts are keyed by object name, the same key N1Click saves under, so a saved layout
    // returns on each activation.
    GridLayout::restore(DBGridEh1, objectName());
}

void Tgsccmx_frm::runQuery(const QString& where, const QVariantList& params) {
    // The staff name comes with each row; a subquery, so that a staff code
    // kept twice never doubles a movement.
    const QString sql = "select m.*, " + CodeNames::name("yewuyuan", "mingcheng", "m.ywybianhao") +
                        " as czywy from gsccmx m" + where + " order by m.rq, m.\"编号\"";
    // An empty where lists every movement. Rows are ordered by date and then by 编号.
    QString error;
    if (!DBGridEh1->setQuery(sql, params, &error)) Prompt::error(error);
}

void Tgsccmx_frm::RzBitBtn2Click() {
    const QString from = Clock::dateText(DateTimePicker1->date());
    const QString to = Clock::dateText(DateTimePicker2->date());
    // The staff filter depends on the edit's text, not on the code. With a staff member chosen,
    // the parameters are [code, from, to], in placeholder order.
    const QString staff = Picker::code(ywy);
    if (!ywy->text().isEmpty())
        runQuery(" where m.ywybianhao = ? and m.rq between ? and ?", {staff, from, to});
    else
        runQuery(" where m.rq between ? and ?", {from, to});
}

void Tgsccmx_frm::RzBitBtn3Click() {
    // 全部 drops both the date and the staff filter.
    runQuery({}, {});
}

void Tgsccmx_frm::ywyClick() {
    Tywy_jiben_frm1::choose(this, {Picker::into(ywy)});
}

void Tgsccmx_frm::SpeedButton1Click() {
    // Clears both the shown name and the code that Picker keeps.
    Picker::clear(ywy);
}

// Left arrow in the staff edit clears it, as the clear button does.
bool Tgsccmx_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ywy && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Left) {
        SpeedButton1Click();
        // Returning true consumes the Left key, so the cursor does not move.
        return true;
    }
    // All other events go on to the base handling.
    return WorkWindow::eventFilter(watched, e);
}

std::optional<Windows::Kind<QString>> Tgsccmx_frm::viewOf(const QString& gl) {
    // Four gl sources have a view; any other value gives nullopt, and a double click on such a row
    // does nothing.
    if (gl == "yewuzhu") return Windows::SaleView;
    if (gl == "th") return Windows::CustomerReturnView;
    if (gl == "jh") return Windows::PurchaseView;
    if (gl == "gsth") return Windows::SupplierReturnView;
    return std::nullopt;
}

// A movement of a document opens the view of that document.
void Tgsccmx_frm::DBGridEh1DblClick() {
    // A negative value means no row is current.
    if (DBGridEh1->currentSourceRow() < 0) return;
    const auto view = viewOf(DBGridEh1->currentValue("gl").toString());
    if (!view) return;
    // The row's lsh is passed as the serial of the document to open.
    Windows::open(*view, this, DBGridEh1->currentValue("lsh").toString());
}

void Tgsccmx_frm::N1Click() {
    // Saved under the object name, which FormActivate restores from.
    GridLayout::save(DBGridEh1, objectName());
}
