/*
 * Edits the count-card packages in numcountrule: each row holds a family name, a price and the
 * uses that price buys. CardRulePage runs the row list and the edit cycle. This page supplies the
 * editors and sends saving, reading and removing rows to Packages. The name combo offers the names
 * already in the table and also accepts new ones.
 */
#include "members/numcount.h"

#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "members/cardrules.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tnumcount_frm* numcount_frm = nullptr;

namespace {
// An edit between its caption and its unit.
QLineEdit* withUnit(QFormLayout* form, QWidget* parent, const char* name, const QString& caption,
                    const QString& unit) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Both amount edits take keys by MeasureRule, and the unit label sits to the right of the
    // edit.
    InstallNumberKeys(e, MeasureRule);
    auto* row = new QHBoxLayout;
    row->addWidget(e);
    row->addWidget(new QLabel(unit, parent));
    form->addRow(caption, row);
    return e;
}
} // namespace

Tnumcount_frm::Tnumcount_frm(QWidget* parent)
    : CardRulePage(parent, "numcount_frm", "计次卡设置", "-----计次卡设置-----") {
    rulemc = new QComboBox(RzPanel1);
    rulemc->setObjectName("rulemc");
    rulemc->setEditable(true);
    form()->addRow("优惠名称：", rulemc);
    fjine = withUnit(form(), RzPanel1, "fjine", "储值：", "元");
    ocount = withUnit(form(), RzPanel1, "ocount", "可消费：", "次");
    finishLayout();

    RzBitBtn2 = NamedButton(this, "RzBitBtn2", "取消");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(RzBitBtn2);
    static_cast<QBoxLayout*>(layout())->addLayout(bottom);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tnumcount_frm::RzBitBtn2Click);

    setTable("numcountrule",
             {{"id", "编号"}, {"rulemc", "优惠名称"}, {"fjine", "储值"}, {"ocount", "可消费次数"}});
    fillDistinct(rulemc, "rulemc", "numcountrule");
    // After the names are loaded the editable text is emptied, so the page starts with no family
    // chosen.
    rulemc->setEditText({});
}

void Tnumcount_frm::RzBitBtn2Click() {
    hide();
}

QString Tnumcount_frm::saveRow(int id, const RecordEdit::Shown& read) {
    return Packages::save(rulemc->currentText(), fjine->text(), ocount->text(), id, read);
}

RecordEdit::Values Tnumcount_frm::rowValues() const {
    return Packages::values(rulemc->currentText(), fjine->text(), ocount->text());
}

void Tnumcount_frm::takeRow(const QSqlRecord& r) {
    rulemc->setEditText(r.value("rulemc").toString());
    // Stored amounts are shown through floatText rather than as the raw database value.
    fjine->setText(floatText(r.value("fjine").toDouble()));
    ocount->setText(floatText(r.value("ocount").toDouble()));
}

void Tnumcount_frm::afterSave(bool added) {
    // After an update nothing is reset. After an add, the name list is refilled because a new name
    // may have been typed, and the amounts are cleared for the next package while the name stays
    // for more packages of the same family.
    if (!added) return;
    fillDistinct(rulemc, "rulemc", "numcountrule");
    fjine->clear();
    ocount->clear();
}

void Tnumcount_frm::removeRow(int id) {
    Packages::remove(id);
}
