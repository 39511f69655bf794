/*
 * Lists suppliers with their payable and owed balances, shows the current one in a side panel, and
 * records payments or a 抵冲 for it. Moving the grid's current row runs showCurrent, which copies
 * that row's name and balances into the label and read-only edits. PartyCode, set through setParty
 * before showing, picks the first supplier in FormShow, and FormShow also fills the hidden gscc
 * with the default fund account that a payment is booked to. 确认打款 collects the tab's fields into a
 * SupplierSettlement::Payment, and 抵冲 calls SupplierSettlement::offset. Both end in reload, which
 * refreshes the grid and moves back to the same supplier. A double click opens that supplier's
 * ledger window modally.
 */
#include "finance/ghswldk.h"

#include "core/data/clock.h"
#include "core/data/dm.h"
#include "core/report/report.h"
#include "core/ui/datagrid.h"
#include "core/ui/dateedit.h"
#include "core/ui/numberkeys.h"
#include "core/ui/picker.h"
#include "core/ui/quickfilter.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "finance/ghshkmx.h"
#include "finance/suppliersettlement.h"
#include "masterdata/ywy_jiben1.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

Tghswldk_frm* ghswldk_frm = nullptr;
static Windows::Register<Tghswldk_frm> reg("ghswldk_frm", ghswldk_frm);
// The settlement window kind is paired with this window and its setParty, so an opener can pass a
// supplier code.
static Windows::Serve settlement(Windows::SupplierSettlement, ghswldk_frm, &Tghswldk_frm::setParty);

namespace {
// Makes a named, read-only edit for the fields that only display values.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}
} // namespace

Tghswldk_frm::Tghswldk_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("ghswldk_frm");
    setWindowTitle("供货商往来打款");
    // This window keeps this starting size, because its FormShow does not call SizeAndCentre.
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Banner(this));

    auto* search = new QHBoxLayout;
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName("RzEdit1");
    RzButton1 = NamedButton(this, "RzButton1", "查找");
    RzButton2 = NamedButton(this, "RzButton2", "全部");
    search->addWidget(new QLabel("查找：", this));
    search->addWidget(RzEdit1);
    search->addWidget(RzButton1);
    search->addWidget(RzButton2);
    search->addStretch(1);
    layout->addLayout(search);

    auto* body = new QHBoxLayout;
    DBGridEh1 = new DataGrid(this);
    body->addWidget(DBGridEh1, 3);

    auto* side = new QVBoxLayout;
    khmc = new QLabel(this);
    khmc->setObjectName("khmc");
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel("当前客户：", this));
    current->addWidget(khmc, 1);
    side->addLayout(current);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* view = new QFormLayout(TabSheet1);
    yucunje = readOnlyEdit(TabSheet1, "yucunje");
    qiankuanje = readOnlyEdit(TabSheet1, "qiankuanje");
    view->addRow("应付：", yucunje);
    view->addRow("欠款：", qiankuanje);
    view->addRow(new QLabel("应付金额为（公司欠供货商的金额）", TabSheet1));
    view->addRow(new QLabel("应收欠款为（供货商欠公司的金额）", TabSheet1));
    RzPageControl1->addTab(TabSheet1, "查看应收应付");

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* pay = new QFormLayout(TabSheet2);
    dkqiankuanje = readOnlyEdit(TabSheet2, "dkqiankuanje");
    hkje = new QLineEdit(TabSheet2);
    hkje->setObjectName("hkje");
    InstallNumberKeys(hkje);
    RzRadioGroup1 = new QGroupBox("往来类型：", TabSheet2);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    RzRadioGroup1->setToolTip("减应付公司给供货商打款，减欠款供货商给公司打款");
    auto* kinds = new QHBoxLayout(RzRadioGroup1);
    // Each radio text comes from SupplierSettlement::kindText for its direction, so the labels and
    // the direction chosen in RzBitBtn2Click stay paired: _0 is SupplierPaysCompany and _1 is
    // CompanyPaysSupplier.
    RzRadioGroup1_0 = new QRadioButton(
        SupplierSettlement::kindText(FundMovement::Direction::SupplierPaysCompany), RzRadioGroup1);
    RzRadioGroup1_0->setObjectName("RzRadioGroup1_0");
    RzRadioGroup1_1 = new QRadioButton(
        SupplierSettlement::kindText(FundMovement::Direction::CompanyPaysSupplier), RzRadioGroup1);
    RzRadioGroup1_1->setObjectName("RzRadioGroup1_1");
    // SupplierPaysCompany is the starting direction.
    RzRadioGroup1_0->setChecked(true);
    kinds->addWidget(RzRadioGroup1_0);
    kinds->addWidget(RzRadioGroup1_1);
    ywy = readOnlyEdit(TabSheet2, "ywy");
    SpeedButton1 = NamedButton(TabSheet2, "SpeedButton1", "...");
    SpeedButton1->setMaximumWidth(32);
    auto* staff = new QHBoxLayout;
    staff->addWidget(ywy, 1);
    staff->addWidget(SpeedButton1);
    bz = new QLineEdit(TabSheet2);
    bz->setObjectName("bz");
    DateTimePicker1 = NamedDatePicker(TabSheet2, "DateTimePicker1");
    gscc = readOnlyEdit(TabSheet2, "gscc");
    gscc->hide(); // the account is always the default one
    RzBitBtn2 = NamedButton(TabSheet2, "RzBitBtn2", "确认打款");
    RzBitBtn3 = NamedButton(TabSheet2, "RzBitBtn3", "抵冲");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RzBitBtn2);
    buttons->addWidget(RzBitBtn3);
    pay->addRow("欠款金额：", dkqiankuanje);
    pay->addRow("本次还款：", hkje);
    pay->addRow(RzRadioGroup1);
    pay->addRow("经办人：", staff);
    pay->addRow("备注：", bz);
    pay->addRow("还款日期：", DateTimePicker1);
    pay->addRow(buttons);
    RzPageControl1->addTab(TabSheet2, "打款");
    side->addWidget(RzPageControl1, 1);

    RzBitBtn1 = NamedButton(this, "RzBitBtn1", "关闭");
    side->addWidget(RzBitBtn1, 0, Qt::AlignRight);
    body->addLayout(side, 2);
    layout->addLayout(body, 1);

    // bianhao and id are selected but not shown. CurrentCode and SelectSupplier read bianhao from
    // the current row.
    DBGridEh1->setQuery("select bianhao, mingcheng, yucunje, qiankuanje, id from gy order by id");
    DBGridEh1->setColumns({"mingcheng", "yucunje", "qiankuanje"});
    DBGridEh1->setCaption("mingcheng", "供货商姓名");
    DBGridEh1->setCaption("yucunje", "应付金额");
    DBGridEh1->setCaption("qiankuanje", "应收欠款");

    connect(RzButton1, &QPushButton::clicked, this, &Tghswldk_frm::RzButton1Click);
    connect(RzEdit1, &QLineEdit::returnPressed, this, &Tghswldk_frm::RzButton1Click);
    connect(RzButton2, &QPushButton::clicked, this, &Tghswldk_frm::RzButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tghswldk_frm::ywyClick);
    // Clicking the read-only staff edit opens the same picker as the ... button.
    Picker::openOnClick(ywy, [this] { ywyClick(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] {
        // A payment is made only when the typed date is not refused.
        if (!DateEdit::Refused(this)) RzBitBtn2Click();
    });
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tghswldk_frm::RzBitBtn3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &Tghswldk_frm::DBGridEh1DblClick);
    // Every change of current row refreshes the side panel.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tghswldk_frm::showCurrent);
}

QString Tghswldk_frm::CurrentCode() const {
    return DBGridEh1->currentValue("bianhao").toString();
}

bool Tghswldk_frm::SelectSupplier(const QString& code) {
    // The whole model is searched for the code. When the code is not found, the current row is not
    // moved.
    DBGridEh1->fetchAll();
    const int row =
        SupplierSettlement::rowOfCode(*DBGridEh1->model(), DBGridEh1->viewColumn("bianhao"), code);
    if (row < 0) return false;
    // showCurrent is called directly because setting an index on the row that is already current
    // emits no currentRowChanged.
    DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(row, DBGridEh1->viewColumn("mingcheng")));
    showCurrent();
    return true;
}

// The list starts on its first row, as the edits beside it show that row.
void Tghswldk_frm::showCurrent() {
    // Making row 0 current emits currentRowChanged, which runs showCurrent once more before this
    // call goes on.
    if (!DBGridEh1->currentIndex().isValid() && DBGridEh1->model()->rowCount() > 0)
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, DBGridEh1->viewColumn("mingcheng")));
    const auto money = [this](const char* field) {
        const QVariant v = DBGridEh1->currentValue(field);
        // With no current row the value is invalid, so the panel is emptied rather than showing 0.
        return v.isValid() ? Currency::fromDb(v).toString() : QString();
    };
    khmc->setText(DBGridEh1->currentValue("mingcheng").toString());
    yucunje->setText(money("yucunje"));
    qiankuanje->setText(money("qiankuanje"));
    // The pay tab's 欠款金额 shows the same owed balance as the view tab.
    dkqiankuanje->setText(money("qiankuanje"));
}

void Tghswldk_frm::FormShow() {
    const SupplierSettlement::Account account = SupplierSettlement::defaultAccount();
    // gscc keeps the account text and code, and RzBitBtn2Click reads the code back from it.
    Picker::setChoice(gscc, account.text, account.code);
    // With no PartyCode, or a code that is not listed, the list starts on its first row.
    if (PartyCode.isEmpty() || !SelectSupplier(PartyCode)) showCurrent();
}

void Tghswldk_frm::RzButton1Click() {
    // The filter can hide the current row, so the panel is refreshed afterwards.
    ApplyQuickFilter(DBGridEh1->filterModel(), RzEdit1->text());
    showCurrent();
}

void Tghswldk_frm::RzButton2Click() {
    // An empty search text shows every supplier again.
    DBGridEh1->filterModel()->setSearchText({});
    showCurrent();
}

void Tghswldk_frm::ywyClick() {
    // The chosen staff member is written into ywy, with the name as its text and the code kept by
    // Picker.
    Tywy_jiben_frm1::choose(this, {Picker::into(ywy)});
}

// The grid shows the new balances and stays on the same supplier.
void Tghswldk_frm::reload() {
    // The code is read before refresh so the same supplier can be found in the reloaded rows.
    const QString code = CurrentCode();
    DBGridEh1->refresh();
    // If the supplier is gone from the list, the panel falls back to the first row.
    if (!SelectSupplier(code)) showCurrent();
}

void Tghswldk_frm::RzBitBtn2Click() {
    SupplierSettlement::Payment p;
    p.supplier = CurrentCode();
    p.account = Picker::code(gscc);
    p.amountText = hkje->text();
    // Only the two radio buttons decide the direction; when _1 is unchecked, the direction is
    // SupplierPaysCompany.
    p.direction = RzRadioGroup1_1->isChecked() ? FundMovement::Direction::CompanyPaysSupplier
                                               : FundMovement::Direction::SupplierPaysCompany;
    p.staff = {Picker::code(ywy), ywy->text()};
    p.note = bz->text();
    p.date = DateTimePicker1->date();
    // Every check of the entered values happens in SupplierSettlement::pay. On failure the warning
    // shows and all fields keep what was typed.
    const SupplierSettlement::Result r = SupplierSettlement::pay(p);
    if (!r.ok()) {
        Prompt::warning(r.error);
        return;
    }
    // The grid is reloaded before the print question, so the new balances show whatever the answer
    // is.
    reload();
    if (Prompt::confirm("是否打印单据", "提示")) PrintSettlement(r.ledgerId);
    // The success message comes after the optional print preview.
    Prompt::message("打款成功");
}

void Tghswldk_frm::RzBitBtn3Click() {
    const QString code = CurrentCode();
    // With no supplier listed, nothing happens.
    if (code.isEmpty()) return;
    // An empty string means success. The grid is reloaded in both cases, since a failed 抵冲 still
    // shows the current balances.
    const QString error = SupplierSettlement::offset(code);
    if (!error.isEmpty()) Prompt::error(error);
    reload();
}

void Tghswldk_frm::DBGridEh1DblClick() {
    const QString code = CurrentCode();
    if (code.isEmpty()) return;
    // The callback sets the supplier on the ledger window before it is shown, and that window's
    // FormShow queries by that supplier.
    Windows::showModal(ghshkmx_frm, this,
                       std::function<void(Tghshkmx_frm*)>([code](Tghshkmx_frm* w) { w->setParty(code); }));
}

// The printout "ghs往来打款" over the new ledger row (dataset "frxDBDataset1").
void Tghswldk_frm::PrintSettlement(qint64 ledgerId) {
    const QHash<QString, QVariant> variables = SupplierSettlement::printVariables(ledgerId);
    // The dataset holds exactly the one ledger row with that id, and the report variables come
    // from SupplierSettlement.
    QSqlQuery rows = dm->OpenSQL("select * from gyhk where id = ?", {ledgerId});
    Report report("ghs往来打款");
    report.setCompanyAndStaff();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        report.setVariable(it.key(), it.value());
    report.setDataset("frxDBDataset1", ReportDataset::fromQuery(rows));
    report.preview(this);
}
