/*
 * Gift list window built on the shared TB_jiben_frm list, with three inherited tool buttons, the
 * tree tabs and all pop-up actions except 保存布局 hidden. It shows table jfsp and adds two buttons:
 * one opens the dhkc_ck_frm window, and the other deletes gifts with no stock after a
 * confirmation. choose opens the list for picking. The picked row is read again from the database
 * and checked for stock before the caller's callback receives its id, name and points.
 */
#include "members/jifen_sp.h"

#include "core/data/dberror.h"
#include "core/ui/datagrid.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "members/points.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

Tjifen_sp_frm* jifen_sp_frm = nullptr;
static Windows::Register<Tjifen_sp_frm> reg("jifen_sp_frm", jifen_sp_frm);

Tjifen_sp_frm::Tjifen_sp_frm(QWidget* parent) : TB_jiben_frm(parent) {
    setObjectName("jifen_sp_frm");
    setWindowTitle("赠品信息");
    for (QWidget* w : {RzToolButton1, RzToolButton2, RzToolButton3})
        SetToolVisible(w, false);
    RzToolButton4 = AddToolButton("RzToolButton4", "转换明细");
    RzToolButton5 = AddToolButton("RzToolButton5", "去除零库存赠品");
    RzPageControl1->hide(); // no tree
    // The pop-up keeps 保存布局 alone.
    for (QAction* a : {N1, N2, N4})
        a->setVisible(false);

    DBGridEh1->setQuery("select * from jfsp order by id");
    DBGridEh1->setColumns({"id", "mingcheng", "danwei", "guige", "shuliang", "jifen"});
    const QList<QPair<QString, QString>> captions = {{"id", "编号"},       {"mingcheng", "名称"},
                                                     {"danwei", "单位"},   {"guige", "规格"},
                                                     {"shuliang", "数量"}, {"jifen", "积分"}};
    for (const auto& [field, caption] : captions)
        DBGridEh1->setCaption(field, caption);

    connect(RzToolButton4, &QToolButton::clicked, this, &Tjifen_sp_frm::RzToolButton4Click);
    ChangingCommand(RzToolButton5, [this] { RzToolButton5Click(); });
}

int Tjifen_sp_frm::choose(QWidget* parent, const TakeGift& take) {
    return OpenToChoose<Tjifen_sp_frm>(jifen_sp_frm, parent, {}, [take](Tjifen_sp_frm* list) {
        // The gift as it is stored now: another PC may have redeemed or removed it.
        const std::optional<Points::Gift> gift = Points::findGift(list->CurrentId());
        // A gift no longer stored refuses the pick with RecordEdit::GoneText.
        if (!gift) return RecordEdit::GoneText;
        const QString refusal = Points::giftPickRefusal(gift->stock);
        // take is called only when the stock check returns no refusal; a null take still lets the
        // pick be checked.
        if (refusal.isEmpty() && take) take(gift->id, gift->name, gift->points);
        // The refusal text is returned to OpenToChoose; it is empty when the pick is accepted.
        return refusal;
    });
}

void Tjifen_sp_frm::RzToolButton4Click() {
    Windows::open("dhkc_ck_frm", this);
}

void Tjifen_sp_frm::RzToolButton5Click() {
    if (!Prompt::confirm("确实要删除库存数量为0的赠品么?", "提示框")) return;
    try {
        Points::removeEmptyGifts();
    } catch (const DbError& e) {
        Prompt::error("删除失败：" + e.reason());
    }
    // The grid is refreshed even after a failed delete, so it shows the rows still stored.
    DBGridEh1->refresh();
}
