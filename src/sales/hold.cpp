/*
 * Lists this PC's held bills in a grid, one row per hold number with its visible number, quantity
 * and amount, queried through HeldBills on the POS connection each time the window is shown.
 * Choose returns the holdno of the row taken by 确定 or Enter, and 取消 or Esc rejects.
 */
#include "sales/hold.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "sales/pos/heldbills.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

Thold_frm* hold_frm = nullptr;
static Windows::Register<Thold_frm> reg("hold_frm", hold_frm);

Thold_frm::Thold_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("hold_frm");
    setWindowTitle("解挂单据");
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    DBGridEh1 = new DataGrid(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    // The filter consumes Enter and Esc, so the grid never handles them itself.
    DBGridEh1->installEventFilter(this);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

bool Thold_frm::Choose(QWidget* parent, int* holdNo) {
    Windows::Slot<Thold_frm> slot(hold_frm, new Thold_frm(parent));
    if (Prompt::exec(hold_frm) != QDialog::Accepted) return false;
    // holdno is read from the current row although setColumns does not list it among the shown
    // columns.
    if (holdNo) *holdNo = hold_frm->DBGridEh1->currentValue("holdno").toInt();
    return true;
}

void Thold_frm::FormShow() {
    QString error;
    if (!DBGridEh1->setQuery(HeldBills::groupSql(), HeldBills::groupParams(), &error, Tdm::PosConnection))
        Prompt::error(error);
    DBGridEh1->setColumns({"liushuihao", "sl", "je"});
    DBGridEh1->setCaption("liushuihao", "流水号");
    DBGridEh1->setCaption("sl", "数量");
    DBGridEh1->setCaption("je", "金额");
    // The query orders by hold number, and hold numbers grow, so the first row is the earliest
    // hold still listed and Enter takes it at once.
    DBGridEh1->selectViewRow(0);
    DBGridEh1->setFocus();
}

void Thold_frm::RzBitBtn1Click() {
    // Nothing chosen, nothing to resume.
    if (DBGridEh1->currentSourceRow() < 0) return;
    accept();
}

void Thold_frm::RzBitBtn2Click() {
    reject();
}

// In the grid Enter chooses and Esc gives up.
bool Thold_frm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGridEh1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RzBitBtn1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            RzBitBtn2Click();
            return true;
        }
    }
    return WorkWindow::eventFilter(watched, e);
}
