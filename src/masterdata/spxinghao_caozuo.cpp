/*
 * TspValue_caozuo_frm is a one-field dialog whose labels take the [sp] caption of its column. 确定
 * refuses a name that is blank after trimming. Otherwise it adds the value through
 * GoodsValues::add inside SaveRecord and closes only when that returns true. Tspxinghao_caozuo_frm
 * binds it to spxh/xinghao.
 */
#include "masterdata/spxinghao_caozuo.h"

#include "core/data/dm.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/goodsvalues.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

Tspxinghao_caozuo_frm* spxinghao_caozuo_frm = nullptr;
static Windows::Register<Tspxinghao_caozuo_frm> reg("spxinghao_caozuo_frm", spxinghao_caozuo_frm);

TspValue_caozuo_frm::TspValue_caozuo_frm(const char* table, const char* column, const char* caption,
                                         const char* emptyText, QWidget* parent)
    : Tb_caozuo_frm(parent), m_table(table), m_column(column), m_emptyText(emptyText) {
    // With no [sp] entry this is the default caption, so the labels read "增加型号" and "型号名称".
    const QString name = dm->RzRegIniFile1.readString("sp", column, caption).remove(' ');
    setWindowTitle(caption);
    auto* form = new QFormLayout(TabSheet1);
    RzPanel1 = new QLabel("增加" + name, TabSheet1);
    RzPanel1->setObjectName("RzPanel1");
    form->addRow(RzPanel1);
    RzLabel1 = new QLabel(name + "名称", TabSheet1);
    RzLabel1->setObjectName("RzLabel1");
    RzEdit1 = new QLineEdit(TabSheet1);
    RzEdit1->setObjectName("RzEdit1");
    form->addRow(RzLabel1, RzEdit1);
}

void TspValue_caozuo_frm::RzBitBtn1Click() {
    // A name of only spaces counts as empty. Otherwise the text is passed to add as typed, not
    // trimmed.
    if (RzEdit1->text().trimmed().isEmpty()) {
        Prompt::message(m_emptyText);
        return;
    }
    // When SaveRecord returns false the dialog stays open with the typed name.
    if (SaveRecord([&] { GoodsValues::add({m_table, m_column}, RzEdit1->text()); })) accept();
}

Tspxinghao_caozuo_frm::Tspxinghao_caozuo_frm(QWidget* parent)
    : TspValue_caozuo_frm("spxh", "xinghao", "型号", "型号不能为空", parent) {
    setObjectName("spxinghao_caozuo_frm");
}
