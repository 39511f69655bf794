/*
 * Shows the stock-alarm window: a grid of goods outside their stock limits, with buttons that list
 * both limits or one, print, design the printout and export. Opening the window refreshes the
 * alarm data through StockAlarm::refill and then lists both limits. A database error during the
 * refresh is only prompted. AlarmDelegate asks the window for each row's colour through TextColor,
 * which reads the grid's stock and upper limit, so the colours follow whatever rows the current
 * query shows.
 */
#include "stock/warning.h"

#include "core/data/dberror.h"
#include "core/data/quantity.h"
#include "core/ui/datagrid.h"
#include "core/ui/gridreport.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

Twarning_frm* warning_frm = nullptr;
static Windows::Register<Twarning_frm> reg("warning_frm", warning_frm);

namespace {
// The template name shared by the print and print-design buttons.
const char* const Template = "report/库存报警";

// Paints every cell in its row's alarm colour, selected cells on light yellow.
class AlarmDelegate : public QStyledItemDelegate {
  public:
    explicit AlarmDelegate(Twarning_frm* window) : QStyledItemDelegate(window), m_window(window) {}

  protected:
    // Text and highlighted text get the same colour, so a selected row keeps its red or blue. Only
    // the highlight turns light yellow, and the plain background is forced to white.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor text = m_window->TextColor(index.row());
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::HighlightedText, text);
        option->palette.setColor(QPalette::Highlight, Twarning_frm::SelectedColor());
        option->backgroundBrush = QBrush(Qt::white);
    }

  private:
    Twarning_frm* m_window;
};
} // namespace

Twarning_frm::Twarning_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("warning_frm");
    setWindowTitle("库存报警");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this, "库存报警", "Image1"));
    auto* top = new QHBoxLayout;
    RzBitBtn3 = NamedButton(this, "RzBitBtn3", "全部");
    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "仅上限");
    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "仅下限");
    RzBitBtn5 = NamedButton(this, "RzBitBtn5", "打印");
    RzBitBtn4 = NamedButton(this, "RzBitBtn4", "打印设计");
    RzBitBtn6 = NamedButton(this, "RzBitBtn6", "导出xls");
    for (QPushButton* b : {RzBitBtn3, RzBitBtn1, RzBitBtn2})
        top->addWidget(b);
    top->addStretch(1);
    for (QPushButton* b : {RzBitBtn5, RzBitBtn4, RzBitBtn6})
        top->addWidget(b);
    layout->addLayout(top);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName("DBGridEh1");
    // The delegate is parented to the window and keeps a pointer to it, so it lives exactly as
    // long as the window it reads.
    DBGridEh1->setItemDelegate(new AlarmDelegate(this));
    layout->addWidget(DBGridEh1, 1);
    PopupMenu1 = GridPopupMenu(this, DBGridEh1);
    N1 = NamedAction(PopupMenu1, "N1", "保存布局");

    // A failed refill only prompts; the window still opens and lists whatever the alarm statement
    // returns.
    try {
        StockAlarm::refill();
    } catch (const DbError& e) {
        Prompt::error(e.reason());
    }
    // Both limits are listed first, as the 全部 button does. Then the visible columns are chosen and
    // gysmingcheng gets the caption 最近供货商.
    RzBitBtn3Click();
    DBGridEh1->setColumns({"商品编号", "商品名称", "商品型号", "商品颜色", "商品规格", "库存数量", "库存上限",
                           "库存下限", "gysmingcheng"});
    DBGridEh1->setCaption("gysmingcheng", "最近供货商");

    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { AlarmReport().preview(this); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { AlarmReport().design(this); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { GridExport::ask(DBGridEh1); });
    // The layout saved here under the window's object name is the one FormActivate restores.
    connect(N1, &QAction::triggered, this, [this] { GridLayout::save(DBGridEh1, objectName()); });
}

void Twarning_frm::FormShow() {
    SizeAndCentre(this);
}

void Twarning_frm::FormActivate() {
    GridLayout::restore(DBGridEh1, objectName());
}

void Twarning_frm::list(StockAlarm::Limits limits) {
    QString error;
    // A statement the grid cannot run is reported by prompt with the grid's error text.
    if (!DBGridEh1->setQuery(StockAlarm::statement(limits), {}, &error)) Prompt::error(error);
}

void Twarning_frm::RzBitBtn3Click() {
    list(StockAlarm::Limits::Both);
}

void Twarning_frm::RzBitBtn1Click() {
    list(StockAlarm::Limits::Upper);
}

void Twarning_frm::RzBitBtn2Click() {
    list(StockAlarm::Limits::Lower);
}

// A null upper limit means no upper alarm, so the row is blue. Otherwise only stock strictly above
// the limit is red: 12 against 10 is red, 10 against 10 is blue. Both values compare as Quantity,
// not double.
QColor Twarning_frm::TextColor(int viewRow) const {
    const QVariant upper = DBGridEh1->value(viewRow, "库存上限");
    const bool above =
        !upper.isNull() && Quantity::fromDb(DBGridEh1->value(viewRow, "库存数量")) > Quantity::fromDb(upper);
    return above ? QColor(Qt::red) : QColor(Qt::blue);
}

// The report is built from the grid on each click, so it lists the rows the grid currently shows.
Report Twarning_frm::AlarmReport() {
    return GridReport::listReport(Template, DBGridEh1);
}
