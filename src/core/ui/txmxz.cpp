/*
 * Lists the goods that share one barcode in a grid and hands back the one the user picks. Take
 * looks the barcode up first and opens the modal window only when two or more goods match.
 * setBarcode fills the grid; once the choice is accepted, currentGoods reads the whole row again
 * by its id. 确定, Enter and a double-click in the grid all go through RzBitBtn1Click.
 */
#include "core/ui/txmxz.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/windows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

Ttxmxz_frm* txmxz_frm = nullptr;

Ttxmxz_frm::Ttxmxz_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("txmxz_frm");
    setWindowTitle("条形码相同项选择");
    auto* layout = new QVBoxLayout(this);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { RzBitBtn1Click(); });
    DBGridEh1->installEventFilter(this);
    resize(600, 300);
}

void Ttxmxz_frm::setBarcode(const QString& barcode, const GoodsLookup::Scope& scope) {
    const GoodsLookup::Statement s =
        GoodsLookup::byBarcode(barcode, scope, "id, mingcheng, yanse, xinghao, tiaoxingma, bianhao");
    DBGridEh1->setQuery(s.sql, s.params);
    DBGridEh1->setColumns({"mingcheng", "yanse", "xinghao", "tiaoxingma", "bianhao"});
    const QList<QPair<QString, QString>> titles = {{"mingcheng", "商品名称"},
                                                   {"yanse", "商品颜色"},
                                                   {"xinghao", "商品型号"},
                                                   {"tiaoxingma", "条形码"},
                                                   {"bianhao", "商品编号"}};
    for (const auto& [field, title] : titles)
        DBGridEh1->setCaptionFromIni(field, "sp", title);
    // Selects the first row so that 确定 or Enter at once takes a goods.
    if (!DBGridEh1->isEmpty()) DBGridEh1->selectRow(0);
}

QSqlRecord Ttxmxz_frm::currentGoods() const {
    // The grid's statement selects id for this lookup, though id is not a shown column; with no
    // current row the id is invalid and the record empty.
    const QVariant id = DBGridEh1->currentValue("id");
    if (!id.isValid()) return {};
    QSqlQuery q = dm->OpenSQL("select * from sp where id = ?", {id});
    return q.next() ? q.record() : QSqlRecord();
}

Ttxmxz_frm::Taken Ttxmxz_frm::Take(QWidget* window, const QString& barcode, const GoodsLookup::Scope& scope) {
    const QList<QSqlRecord> found = GoodsLookup::findByBarcode(barcode, scope);
    // No choice is needed for zero or one match: none gives found false with an empty record, one
    // gives found true with that record.
    if (found.size() < 2) return {!found.isEmpty(), found.value(0)};
    Taken taken{true, {}};
    Windows::showModal<Ttxmxz_frm>(txmxz_frm, window, [&](Ttxmxz_frm* w) {
        w->setBarcode(barcode, scope);
        // Only acceptance fills goods, so a cancelled choice leaves it empty while found stays
        // true.
        connect(w, &QDialog::accepted, w, [&taken, w] { taken.goods = w->currentGoods(); });
    });
    return taken;
}

void Ttxmxz_frm::RzBitBtn1Click() {
    GoodsCode = currentGoods().value("bianhao").toString();
    accept();
}

void Ttxmxz_frm::RzBitBtn2Click() {
    reject();
}

bool Ttxmxz_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGridEh1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RzBitBtn1Click();
            // Consumed, so the grid does not also act on Enter.
            return true;
        }
    }
    return WorkWindow::eventFilter(watched, e);
}
