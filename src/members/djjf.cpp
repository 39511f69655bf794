/*
 * The member level page of the card settings. It lays out edits for the level name, the lower and
 * upper point bounds and the recharge ratio on CardRulePage's panel. Its overrides pass the edits,
 * as Levels::Input, to Levels in cardrules for saving, building the row and removing, and takeRow
 * fills the edits back from a chosen table row.
 */
#include "members/djjf.h"

#include "core/ui/datagrid.h"
#include "core/ui/numberkeys.h"
#include "members/cardrules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

Tdjjf_frm* djjf_frm = nullptr;

namespace {
QLineEdit* edit(QWidget* parent, const char* name, const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}
} // namespace

Tdjjf_frm::Tdjjf_frm(QWidget* parent) : CardRulePage(parent, "djjf_frm", "积分等级", "-----会员等级-----") {
    dj = edit(RzPanel1, "dj");
    xx = edit(RzPanel1, "xx");
    sx = edit(RzPanel1, "sx");
    InstallNumberKeys(xx, MeasureRule);
    // The upper bound allows a sign so that -1, meaning no upper bound, can be typed.
    InstallNumberKeys(sx, MeasureRule.signedToo()); // -1: no upper bound
    form()->addRow("会员等级名称：", dj);
    form()->addRow("积分下线：", xx);
    form()->addRow("积分上线：", sx);
    form()->addRow(QString(), new QLabel("小于无穷大填写-1", RzPanel1));

    auto* rule = new QGroupBox("储值规则", RzPanel1);
    // 100 means the card stores exactly what is paid.
    RzEdit1 = edit(rule, "RzEdit1", "100");
    InstallNumberKeys(RzEdit1, MeasureRule);
    auto* row = new QHBoxLayout(rule);
    row->addWidget(new QLabel("缴费100元，实际存入卡中", rule));
    row->addWidget(RzEdit1);
    row->addWidget(new QLabel("元", rule));
    form()->addRow(rule);
    finishLayout();

    setTable("djjf", {{"id", "编号"},
                      {"hydj", "积分等级"},
                      {"jfxx", "积分下线"},
                      {"jfsx", "积分上线"},
                      {"czfs", "储值比例"}});
}

Levels::Input Tdjjf_frm::input() const {
    // The edits are passed as typed; Levels checks and converts them.
    return {dj->text(), xx->text(), sx->text(), RzEdit1->text()};
}

QString Tdjjf_frm::saveRow(int id, const RecordEdit::Shown& read) {
    return Levels::save(input(), id, read);
}

RecordEdit::Values Tdjjf_frm::rowValues() const {
    return Levels::values(input());
}

void Tdjjf_frm::takeRow(const QSqlRecord& r) {
    dj->setText(r.value("hydj").toString());
    xx->setText(floatText(r.value("jfxx").toDouble()));
    sx->setText(floatText(r.value("jfsx").toDouble()));
    // czfs is held per unit paid and shown per 100: a stored 1.2 shows as 120, meaning 120 stored
    // for 100 paid.
    RzEdit1->setText(floatText(r.value("czfs").toDouble() * 100));
}

void Tdjjf_frm::removeRow(int id) {
    Levels::remove(id);
}
