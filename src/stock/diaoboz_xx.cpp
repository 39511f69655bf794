/*
 * Shows one saved transfer read-only through the general document view. The money and counterparty
 * fields are hidden, and the warehouse and supplier captions are relabelled as the source and
 * target warehouses. FormShow runs the base first, then reads the head by DocSerial into the
 * fields and the lines into the grid with the transfer's columns. The printout is the transfer
 * bill of the same serial.
 */
#include "stock/diaoboz_xx.h"

#include "core/data/dm.h"
#include "core/ui/datagrid.h"
#include "core/ui/picker.h"
#include "core/ui/windowkinds.h"
#include "core/ui/windows.h"
#include "stock/diaoboz.h"
#include "stock/printouts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdiaoboz_xx_frm* diaoboz_xx_frm = nullptr;
static Windows::Register<Tdiaoboz_xx_frm> reg("diaoboz_xx_frm", diaoboz_xx_frm);
// Lets other windows open this view through Windows::TransferView, with the serial passed to
// setDocument.
static Windows::Serve view(Windows::TransferView, diaoboz_xx_frm, &TB_xx_frm::setDocument);

Tdiaoboz_xx_frm::Tdiaoboz_xx_frm(QWidget* parent) : TB_xx_frm(parent) {
    setObjectName("diaoboz_xx_frm");
    setWindowTitle("调拨单查看");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Banner(this, {}, "Image1"));
    // A transfer has no money and no counterparty: the two warehouses instead.
    for (QWidget* w : std::initializer_list<QWidget*>{gscc, yfjine, zk, sfjine, qkjine, qita}) {
        w->hide();
        CaptionOf(w)->hide();
    }
    RzCheckBox1->hide();
    CaptionOf(ck)->setText("调出仓库：");
    CaptionOf(ghshang)->setText("调入仓库：");
    CaptionOf(ywy)->setText("经办业务员：");
    RzBitBtn2->setText("取消");
    AddPrintButtons("打印设计");
}

void Tdiaoboz_xx_frm::FormShow() {
    // The base's show runs before the head and lines are read by DocSerial.
    TB_xx_frm::FormShow();
    QSqlQuery h = dm->OpenSQL(Transfer::headSql() + " where diaoboz.liushuihao = ?", {DocSerial});
    // A serial that matches no transfer shows empty fields.
    if (h.next()) {
        ck->setText(h.value("ckmingcheng0").toString());
        ghshang->setText(h.value("ckmingcheng1").toString());
        bianhao->setText(h.value("liushuihao").toString());
        zbianhao->setText(h.value("zddanjuhao").toString());
        // Only the first ten characters of riqi are parsed, so a stored "yyyy-MM-dd hh:mm:ss"
        // keeps its date part; text not in yyyy-MM-dd form gives an invalid date.
        DateTimePicker2->setDate(QDate::fromString(h.value("riqi").toString().left(10), "yyyy-MM-dd"));
        ywy->setText(h.value("ywymingcheng").toString());
        bz->setText(h.value("beizhu").toString());
    }
    DBGridEh1->setQuery(Transfer::linesSql(), {DocSerial});
    // The grid first takes the shared line columns and footer, then is narrowed to these seven
    // columns in this order.
    Tdiaoboz_frm::SetLineColumns(DBGridEh1);
    DBGridEh1->setColumns(
        {"spmingcheng", "shuliang", "spguige", "spxinghao", "spyanse", "zbianhao", "spdanwei"});
}

Report Tdiaoboz_xx_frm::BillPrintout() {
    return Transfer::billPrintout(DocSerial);
}
