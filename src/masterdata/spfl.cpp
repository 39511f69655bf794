/*
 * The category name dialog, reached through two static entry points that each put a new dialog
 * into the spfl_frm slot. `ask` fills the fields from an Entry, writes nothing, and on 确定 hands
 * what was typed back to the caller. `edit` reads row `key` of `spfl`, shows it through LoadRecord
 * and, on 确定, saves it through Categories::rename. Both show the discount row only when the
 * [sp_zk_frm] spzk setting is true.
 */
#include "masterdata/spfl.h"

#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/goods.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

Tspfl_frm* spfl_frm = nullptr;
static Windows::Register<Tspfl_frm> reg("spfl_frm", spfl_frm);

Tspfl_frm::Tspfl_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("spfl_frm");
    setWindowTitle("商品分类");
    RzPageControl1->tabBar()->hide();
    auto* form = new QFormLayout(TabSheet1);
    Label3 = new QLabel(TabSheet1);
    Label3->setObjectName("Label3");
    form->addRow(Label3);
    RzEdit1 = new QLineEdit(TabSheet1);
    RzEdit1->setObjectName("RzEdit1");
    form->addRow("分类名称：", RzEdit1);
    Label4 = new QLabel("商品折扣：", TabSheet1);
    Label4->setObjectName("Label4");
    RzEdit2 = new QLineEdit("1", TabSheet1);
    RzEdit2->setObjectName("RzEdit2");
    InstallNumberKeys(RzEdit2, MeasureRule);
    form->addRow(Label4, RzEdit2);
    Label5 = new QLabel("例如 ：0.9为打九折", TabSheet1);
    Label5->setObjectName("Label5");
    form->addRow(Label5);
}

void Tspfl_frm::setDiscountShown(bool shown) {
    Label4->setVisible(shown);
    RzEdit2->setVisible(shown);
    Label5->setVisible(shown);
}

void Tspfl_frm::RzBitBtn1Click() {
    // A name stored empty by an older version does not stop a change of the discount.
    if (const QString missing =
            Read.refusal({RecordEdit::required("CataName", RzEdit1->text(), "分类名称不能为空！")});
        !missing.isEmpty()) {
        // Shows the refusal and puts the cursor back in the name, so the user can type one and
        // press 确定 again.
        Prompt::message(missing);
        RzEdit1->setFocus();
        return;
    }
    // Opened by `ask` there is no key: 确定 only closes, and the caller takes the typed entry and
    // writes the category itself.
    if (m_key.isEmpty()) return accept();
    // With a key, the rename runs inside SaveAndClose. It is given `Read`, the typed name and the
    // discount text.
    SaveAndClose({}, [&] { Categories::rename(m_key, Read, RzEdit1->text(), RzEdit2->text()); });
}

RecordEdit::Values Tspfl_frm::FieldValues() const {
    return Categories::values(RzEdit1->text(), RzEdit2->text());
}

void Tspfl_frm::ShowRecord(const QSqlRecord& r) {
    RzEdit1->setText(r.value("CataName").toString());
    RzEdit2->setText(r.value("spzk").toString());
}

bool Tspfl_frm::edit(QWidget* parent, const QString& key, QString& name) {
    const QSqlRecord r = RecordEdit::read("spfl", "keyid", key);
    // A row that is no longer there reads as an empty record: tell the user and open nothing.
    if (r.isEmpty()) {
        Prompt::message(RecordEdit::GoneText);
        return false;
    }
    Windows::Slot<Tspfl_frm> slot(spfl_frm, new Tspfl_frm(parent));
    spfl_frm->setWindowTitle("修改产品分类");
    spfl_frm->m_key = key;
    // Label3 keeps the stored name in view while RzEdit1 is changed.
    spfl_frm->Label3->setText(r.value("CataName").toString());
    spfl_frm->LoadRecord(r);
    // The discount row stays hidden when the setting is missing, since the default is false.
    spfl_frm->setDiscountShown(dm->RzRegIniFile1.readBool("sp_zk_frm", "spzk", false));
    if (Prompt::exec(spfl_frm) != QDialog::Accepted) return false;
    // `name` is only written after 确定, so on cancel the caller's string is left untouched.
    name = spfl_frm->RzEdit1->text();
    return true;
}

bool Tspfl_frm::ask(QWidget* parent, const QString& caption, const QString& category, Entry& entry) {
    Windows::Slot<Tspfl_frm> slot(spfl_frm, new Tspfl_frm(parent));
    spfl_frm->setWindowTitle(caption);
    spfl_frm->Label3->setText(category);
    spfl_frm->RzEdit1->setText(entry.name);
    spfl_frm->RzEdit2->setText(entry.discount);
    spfl_frm->setDiscountShown(dm->RzRegIniFile1.readBool("sp_zk_frm", "spzk", false));
    if (Prompt::exec(spfl_frm) != QDialog::Accepted) return false;
    // `entry` is replaced only on 确定; on cancel it keeps the values it came in with.
    entry = {spfl_frm->RzEdit1->text(), spfl_frm->RzEdit2->text()};
    return true;
}
