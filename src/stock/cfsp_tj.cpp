/*
 * Reuses the goods editing window as 商品提交 for the detail goods of a first split. The split window
 * sets SourceCode and DetailQuantity before showing it. FormShow copies the source goods' fields,
 * names the goods after the source with 拆分 appended, and divides each price by DetailQuantity. 确定
 * checks the values through GoodsStore::missing and hands them, with a freshly drawn code, to the
 * split window's PrepareDetail.
 */
#include "stock/cfsp_tj.h"

#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/picker.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"
#include "stock/cfsp_pt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

Tcfsp_tj_frm* cfsp_tj_frm = nullptr;
static Windows::Register<Tcfsp_tj_frm> reg("cfsp_tj_frm", cfsp_tj_frm);

Tcfsp_tj_frm::Tcfsp_tj_frm(QWidget* parent) : Tspcz_caozuo_frm(parent) {
    setObjectName("cfsp_tj_frm");
    setWindowTitle("商品提交");
    // One goods, no variants, no picture, no opening stock.
    for (QWidget* w : std::initializer_list<QWidget*>{RzButton2, RzButton3, RzButton4, RzButton6, RzButton7,
                                                      RzButton8, RzButton9, Image1, RzStatusBar1})
        w->hide();
}

void Tcfsp_tj_frm::FormShow() {
    Tspcz_caozuo_frm::FormShow();
    // When the source goods is gone, the fields stay as the base window left them.
    QSqlQuery q = dm->OpenSQL("select * from sp where bianhao = ?", {SourceCode});
    if (!q.next()) return;
    const QSqlRecord r = q.record();
    auto text = [&](const char* column) { return r.value(column).toString(); };
    auto number = [&](const char* column) { return floatText(r.value(column).toDouble()); };
    // Each price is per detail unit.
    auto divided = [&](const char* column) {
        // For example, lsjia 12 with DetailQuantity 4 gives 3, rounded through Currency. The split
        // window opens this only with a detail quantity above 0.
        return floatText(Currency::fromDouble(r.value(column).toDouble() / DetailQuantity).toDouble());
    };
    mingcheng->setText(text("mingcheng") + "拆分");
    pinyin->setText(text("pinyin"));
    Picker::setChoice(leixing, text("leixing"), text("spfl"));
    guige->setText(text("guige"));
    zbianhao->setText(text("zbianhao"));
    miaoshu->setText(text("miaoshu"));
    xianxian->setText(number("xianxian"));
    shangxian->setText(number("shangxian"));
    ygtc->setText(number("ygtc"));
    jifen->setText(number("jifen"));
    avgPrice->setText(divided("avgPrice"));
    jinjia->setText(divided("jinjia"));
    lsjia->setText(divided("lsjia"));
    pfjia->setText(divided("pfjia"));
    pfjia2->setText(divided("pfjia2"));
    pfjia3->setText(divided("pfjia3"));
    pfjia4->setText(divided("pfjia4"));
    // Editable boxes take the source text as it is.
    for (QComboBox* c : {danwei, xinghao, yanse, scchangjia, candi})
        c->setEditText(text(qPrintable(c->objectName())));
    // Fixed boxes select the matching entry; with no match findText gives -1 and the box is left
    // without a selection.
    for (QComboBox* c : {sfjkc, mc, sfkb}) {
        const int i = c->findText(text(qPrintable(c->objectName())));
        c->setCurrentIndex(i);
    }
    // The barcode is left empty rather than copied from the source.
    tiaoxingma->clear();
}

void Tcfsp_tj_frm::RzBitBtn1Click() {
    const GoodsStore::Values v = values();
    const QString missing = GoodsStore::missing(v);
    if (!missing.isEmpty()) return Prompt::message(missing);
    // The code joins dm->CodePrefix to a new SP code. Without an open split window the values are
    // not passed on, though the dialog still accepts.
    if (cfsp_pt_frm) cfsp_pt_frm->PrepareDetail(dm->CodePrefix + dm->NewCode("bianhao", "sp", "SP"), v);
    accept();
}
