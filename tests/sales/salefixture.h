#pragma once
// The shop of the sales tests: warehouse CK2 (the default), staff YWY1 logged
// in, member KH5 with card 8001 (stored-value card in use, level 普通, 95
// points of which 40 redeemable, 30 on the card, 1000 spent), the levels
// 普通 0–100, 银卡 100–500, 金卡 500–, goods SP10 (retail 50, 3 points,
// commission 2, average 30, discount type A类, 10 in stock) with A类/普通 at
// 0.9, and goods for the barcode and return cases. Category discount off,
// points by goods, no printout unless a test asks.

#include "../stock/purchasefixture.h"
#include "core/data/clock.h"
#include "core/data/currency.h"
#include "core/data/dm.h"
#include "core/ui/windows.h"
#include "sales/xs_xs.h"
#include "testhome.h"
#include "user.h"

#include <QDialog>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace SaleFixture {
inline const QDate Day(2024, 3, 9);

inline void addMember(const QString& code, const QString& card, const QString& name, const QString& kind,
                      const QString& state, const QString& level, double points, double redeemable,
                      double balance, double spent, const QString& password = {}) {
    dm->ExecSQL("insert into khinfo (bianhao, zbianhao, mingcheng, shuihao, kehuly, zhuangtai, jifen, xuqiu, "
                "yucunje, jiesuanje, yinyangzh, qiankuanje, kaihuhang) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, 0, 0)",
                {code, card, name, kind, state, level, points, redeemable, balance, spent, password});
}

inline void setUp() {
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    dm->ExecSQL(
        "insert into ck (bianhao, mingcheng, sfmr) values ('CK2', '二号仓库', '是'), ('CK1', '门店', '否')");
    dm->ExecSQL("insert into yewuyuan (bianhao, mingcheng) values ('YWY1', '张三')");
    dm->LoginStaffCode = "YWY1";
    dm->ExecSQL("insert into sp (bianhao, mingcheng, lsjia, pfjia, jinjia, jifen, ygtc, avgPrice, mc, sfjkc, "
                "sfkb, tiaoxingma, danwei, spfl) values "
                "('SP10', '毛巾', 50, 45, 32, 3, 2, 30, 'A类', '是', '否', '6901', '条', ''),"
                "('SP11', '牙刷', 20, 18, 12, 1, 1, 10, '', '是', '否', '6902', '支', ''),"
                "('SP12', '牙膏', 15, 14, 9, 0, 0, 8, '', '是', '否', '6903', '支', ''),"
                "('SP1', '香皂', 5, 4, 3, 0, 0, 3, '', '是', '否', '6911', '块', ''),"
                "('SP13', '包装服务', 5, 5, 0, 0, 0, 0, '', '否', '否', '6904', '次', ''),"
                "('SP14', '红杯', 8, 7, 5, 0, 0, 5, '', '是', '否', '6905', '个', ''),"
                "('SP15', '蓝杯', 9, 8, 5, 0, 0, 5, '', '是', '否', '6905', '个', ''),"
                "('SP16', '绿杯', 9, 8, 5, 0, 0, 5, '', '是', '否', '6905', '个', '')");
    dm->ExecSQL("insert into kc (spbianhao, kcshuliang, ckbianhao) values ('SP10', 10, 'CK2'), "
                "('SP11', 5, 'CK2'), ('SP12', 5, 'CK2'), ('SP1', 5, 'CK2'), ('SP14', 3, 'CK2'), "
                "('SP15', 3, 'CK2'), ('SP16', 3, 'CK1')");
    dm->ExecSQL(
        "insert into djjf (hydj, jfxx, jfsx, czfs) values ('普通', 0, 100, 100), ('银卡', 100, 500, 100), "
        "('金卡', 500, -1, 100)");
    dm->ExecSQL("insert into spdz (mc, hydj, dzbl) values ('A类', '普通', 0.9)");
    addMember("KH5", "8001", "王五", CardKind1, "使用", "普通", 95, 40, 30, 1000);
    IniFile& ini = dm->RzRegIniFile1;
    ini.writeBool("sp_zk_frm", "spzk", false);
    ini.writeString("xtbl", "khjf", "sp");
    ini.writeInteger("printshow", "xs_xs_pas", 2);
}

// The shop's helpers of the purchase tests read the same tables.
using PurchaseFixture::cash;
using PurchaseFixture::money;
using PurchaseFixture::rows;
using PurchaseFixture::stock;

inline QVariant member(const QString& column, const QString& code = "KH5") {
    return dm->Scalar(QString("select %1 from khinfo where bianhao = ?").arg(column), {code});
}

// Opens the sales window as the main window does, runs `body` on it and closes it.
template <class F> void withSale(TestHome& home, F body) {
    bool ran = false;
    home.prompts.onDialog("xs_xs_frm", [&](QDialog* d) {
        body(static_cast<Txs_xs_frm*>(d));
        ran = true;
        return int(QDialog::Rejected);
    });
    Windows::open("xs_xs_frm");
    QVERIFY(ran);
}

// The answers to the next questions, in order.
inline void answer(TestHome& home, std::initializer_list<Prompt::Button> buttons) {
    home.prompts.answers.clear();
    for (Prompt::Button b : buttons)
        home.prompts.answers.enqueue(b);
}

// The card reader types the card number and Enter.
inline void swipe(Txs_xs_frm* w, const QString& card) {
    User::typeKeys(w->RzEdit1, card);
    User::key(w->RzEdit1, Qt::Key_Return);
}

// The scanner types the barcode and Enter.
inline void scan(Txs_xs_frm* w, const QString& barcode) {
    User::typeKeys(w->tiaoxingma, barcode);
    User::key(w->tiaoxingma, Qt::Key_Return);
}

inline QString text(QWidget* root, const char* name) {
    return root->findChild<QLineEdit*>(name)->text();
}
} // namespace SaleFixture
