#include "stock/jinhuo_xz.h"

#include "core/data/dm.h"
#include "core/ui/picker.h"
#include "stock/jinhuo_xs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tjinhuo_xz_frm* jinhuo_xz_frm = nullptr;

Tjinhuo_xz_frm::Tjinhuo_xz_frm(QWidget* parent) : Tb_xz_frm(parent) {
    setObjectName("jinhuo_xz_frm");
    setWindowTitle("进货选择：");
    RzLabel7 = new QLabel(this);
    RzLabel7->setObjectName("RzLabel7");
    RzLabel8 = new QLabel(this);
    RzLabel8->setObjectName("RzLabel8");
    FieldLayout->addWidget(RzLabel7, 4, 0, 1, 2);
    FieldLayout->addWidget(RzLabel8, 5, 0, 1, 2);
}

void Tjinhuo_xz_frm::setGoods(const QSqlRecord& goods) {
    m_goods = goods;
    if (!jinhuo_xs_frm) return;
    const QString code = goods.value("bianhao").toString();
    const QString warehouse = jinhuo_xs_frm->ck->text();
    const QVariant here = dm->Scalar("select kcshuliang from kc where ckbianhao = ? and spbianhao = ?",
                                     {Picker::code(jinhuo_xs_frm->ck), code});
    RzLabel7->setText(here.isValid() ? warehouse + "数量：" + floatText(here.toDouble())
                                     : warehouse + " 无此商品");
    const QVariant all =
        dm->Scalar("select sum(kcshuliang) as sl from kc where spbianhao = ? group by spbianhao", {code});
    RzLabel8->setText(all.isValid() ? "仓库总数量：" + floatText(all.toDouble())
                                    : QString("仓库中 无此商品"));
    RzEdit1->setText(floatText(Currency::fromDb(goods.value("jinjia")).toDouble()));
}

void Tjinhuo_xz_frm::RzBitBtn1Click() {
    // The line gets exactly what the dialog shows; a field that cannot be right keeps it open.
    const std::optional<Line> line = ReadLine();
    if (!line) return;
    if (jinhuo_xs_frm && !m_goods.isEmpty())
        jinhuo_xs_frm->AppendLine(m_goods, line->price, line->discount, line->quantity, line->amount);
    accept();
}
