/*
 * Edits rows of the spdz table, each giving a discount rate for a scheme name and a member level.
 * Scheme names come from those already in the table and levels from djjf in id order. Saving, the
 * row's values and removal are all handed to Discounts. After a save the scheme list is refilled
 * so a new name can be picked.
 */
#include "members/spzk.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "members/cardrules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

Tspzk_frm* spzk_frm = nullptr;

Tspzk_frm::Tspzk_frm(QWidget* parent)
    : CardRulePage(parent, "spzk_frm", "商品折扣类", "-----会员等级打折-----") {
    RzComboBox1 = new QComboBox(RzPanel1);
    RzComboBox1->setObjectName("RzComboBox1");
    RzComboBox1->setEditable(true);
    RzComboBox2 = new QComboBox(RzPanel1);
    RzComboBox2->setObjectName("RzComboBox2");
    // Starts at 1, which by the hint below means no discount.
    sx = new QLineEdit("1", RzPanel1);
    sx->setObjectName("sx");
    InstallNumberKeys(sx, MeasureRule);
    RzLabel5 = new QLabel(RzPanel1);
    RzLabel5->setObjectName("RzLabel5");
    form()->addRow("打折方案：", RzComboBox1);
    form()->addRow("会员等级：", RzComboBox2);
    form()->addRow(QString(), RzLabel5);
    form()->addRow("  折扣率：", sx);
    form()->addRow(QString(), new QLabel("例如 ：0.9为打九折", RzPanel1));
    finishLayout();
    setTable("spdz", {{"id", "打折编号"}, {"mc", "打折名称"}, {"hydj", "会员等级"}, {"dzbl", "折扣率"}});
    // The level's range label updates only on a user's pick, not when takeRow or FormShow selects
    // a level.
    connect(RzComboBox2, &QComboBox::activated, this, &Tspzk_frm::RzComboBox2Change);
}

void Tspzk_frm::FormShow() {
    reload();
    fillDistinct(RzComboBox1, "mc", "spdz");
    // The level shown before the reload is chosen again; if it no longer exists, findText gives -1
    // and no level is selected.
    const QString level = RzComboBox2->currentText();
    RzComboBox2->clear();
    QSqlQuery q = dm->OpenSQL("select hydj from djjf order by id");
    while (q.next())
        RzComboBox2->addItem(q.value(0).toString());
    RzComboBox2->setCurrentIndex(RzComboBox2->findText(level));
}

void Tspzk_frm::RzComboBox2Change() {
    RzLabel5->setText(Discounts::levelRange(RzComboBox2->currentText()));
}

QString Tspzk_frm::saveRow(int id, const RecordEdit::Shown& read) {
    return Discounts::save(RzComboBox1->currentText(), RzComboBox2->currentText(), sx->text(), id, read);
}

RecordEdit::Values Tspzk_frm::rowValues() const {
    return Discounts::values(RzComboBox1->currentText(), RzComboBox2->currentText(), sx->text());
}

void Tspzk_frm::takeRow(const QSqlRecord& r) {
    RzComboBox1->setEditText(r.value("mc").toString());
    RzComboBox2->setCurrentIndex(RzComboBox2->findText(r.value("hydj").toString()));
    // The stored rate is shown in the field's number form.
    sx->setText(floatText(r.value("dzbl").toDouble()));
}

void Tspzk_frm::afterSave(bool) {
    // A newly saved scheme name joins the choices.
    fillDistinct(RzComboBox1, "mc", "spdz");
}

void Tspzk_frm::removeRow(int id) {
    Discounts::remove(id);
}
