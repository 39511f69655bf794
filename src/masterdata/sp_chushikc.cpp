/*
 * The opening-stock dialog. On its first show it builds one numeric entry per warehouse on its
 * page. 确认 passes the goods code and name, with each entry's warehouse and text, to
 * OpeningStock::write, and closes only when that succeeds. An entry carries its warehouse code in
 * its object name and the warehouse name in its accessible name; values reads both back.
 */
#include "masterdata/sp_chushikc.h"

#include "core/data/dberror.h"
#include "core/data/dm.h"
#include "core/data/recordedit.h"
#include "core/platform/app.h"
#include "core/ui/numberkeys.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "masterdata/openingstock.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

Tsp_chushikc_frm* sp_chushikc_frm = nullptr;
static Windows::Register<Tsp_chushikc_frm> reg("sp_chushikc_frm", sp_chushikc_frm);

QList<QLineEdit*> WarehouseEntries::build(QWidget* page) {
    QList<QLineEdit*> out;
    // Every warehouse, the gift warehouse too: its gifts may have opening stock.
    QSqlQuery q = dm->OpenSQL("select bianhao, mingcheng from ck order by id");
    // Rows start 10 pixels down and step 40, so after n warehouses top is 10 + 40n. For example, 3
    // warehouses give 130, which becomes the page's minimum height.
    int top = 10;
    while (q.next()) {
        auto* label = new QLabel(q.value(1).toString(), page);
        label->setGeometry(10, top, 120, 24);
        auto* edit = new QLineEdit(page);
        edit->setObjectName(q.value(0).toString());
        edit->setAccessibleName(q.value(1).toString());
        InstallNumberKeys(edit); // opening stock keeps two decimals
        edit->setGeometry(140, top, 120, 24);
        label->setBuddy(edit);
        // Made while the page may already be shown: children added then stay hidden unless shown.
        label->show();
        edit->show();
        out << edit;
        top += 40;
    }
    page->setMinimumSize(270, top);
    return out;
}

QList<QPair<References::Chosen, QString>> WarehouseEntries::values(const QList<QLineEdit*>& entries) {
    QList<QPair<References::Chosen, QString>> out;
    for (const QLineEdit* e : entries)
        out << qMakePair(References::Chosen(e->objectName(), e->accessibleName()), e->text());
    return out;
}

Tsp_chushikc_frm::Tsp_chushikc_frm(QWidget* parent) : Tb_caozuo_frm(parent) {
    setObjectName("sp_chushikc_frm");
    setWindowTitle("设置期初库存");
    RzPageControl1->tabBar()->hide();
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    const QString banner = App::path("data/image/top.jpg");
    if (QFileInfo::exists(banner)) Image1->setPixmap(QPixmap(banner));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Image1);
}

void Tsp_chushikc_frm::FormShow() {
    Tb_caozuo_frm::FormShow();
    // Entries are built only while there are none, so a later show of the same window does not add
    // a second set of rows.
    if (Entries.isEmpty()) Entries = WarehouseEntries::build(TabSheet1);
}

void Tsp_chushikc_frm::RzBitBtn1Click() {
    try {
        OpeningStock::write({GoodsCode, GoodsName}, WarehouseEntries::values(Entries));
    } catch (const RecordEdit::Refused& refused) {
        Prompt::message(refused.reason());
        return;
    } catch (const DbError& e) {
        Prompt::error("保存失败：" + e.reason());
        return;
    }
    accept();
}
