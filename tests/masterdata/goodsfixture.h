#pragma once
// What the goods tests share: a small category tree, colours, models and
// warehouses, and driving the windows through their named controls as a user.

#include "core/ui/datagrid.h"
#include "core/ui/dbtree.h"
#include "testdata.h"
#include "testhome.h"
#include "user.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace GoodsFixture {
using namespace TestData;

// 服装 (S1) > 上衣 (S2, leaf), 裤子 (S3, leaf); 食品 (S4, leaf). The keys come
// from the code counter, as the program's own do.
inline void categories() {
    const QList<QVariantList> rows = {
        {QVariant(), "服装"}, {"S1", "上衣"}, {"S1", "裤子"}, {QVariant(), "食品"}};
    for (const QVariantList& r : rows)
        dm->ExecSQL("insert into spfl (keyid, parentid, CataName, spzk) values (?, ?, ?, 1)",
                    {dm->NewCode("keyid", "spfl", "S"), r[0], r[1]});
}

inline void coloursAndModels() {
    for (const char* c : {"红", "蓝"})
        dm->ExecSQL("insert into spys (yanse) values (?)", {c});
    for (const char* m : {"S", "M", "L"})
        dm->ExecSQL("insert into spxh (xinghao) values (?)", {m});
}

// CK1 北区仓库, CK2 南区仓库 and the gift warehouse.
inline void warehouses() {
    const QList<QStringList> rows = {{"CK1", "北区仓库"}, {"CK2", "南区仓库"}, {"CK3", "赠品仓库"}};
    for (const QStringList& r : rows)
        dm->ExecSQL("insert into ck (bianhao, mingcheng) values (?, ?)", {r[0], r[1]});
}

// A goods row written directly, as an older program or the import would.
inline void goods(const QString& code, const QString& name, const QString& category, const QString& catName,
                  const QString& sfkb = "否", const QString& sfjkc = "是") {
    GoodsRow(code, name)
        .with("spfl", category)
        .with("leixing", catName)
        .with("sfkb", sfkb)
        .with("sfjkc", sfjkc)
        .with("lsjia", 5)
        .insert();
}

inline QString picture(const TestHome& home, const QString& name, QColor colour = Qt::red) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    const QString file = home.path(name);
    img.save(file);
    return file;
}

template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

// A press first: an item view takes a double click only on the item pressed.
inline void doubleClick(QWidget* viewport, QPoint at) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// Chooses the rows of the model or colour window through its add button,
// then presses `finish` ("RzBitBtn2" 确定 or "RzBitBtn3" <<返回).
inline void chooseValues(TestHome& home, const QString& form, QList<int> rows,
                         const char* finish = "RzBitBtn2") {
    home.prompts.onDialog(form, [rows, finish](QDialog* d) {
        auto* grid = child<DataGrid>(d, "DBGridEh1");
        for (int r : rows) {
            grid->selectViewRow(r);
            User::click(d, "RzBitBtn1");
        }
        User::click(d, finish);
        return d->result();
    });
}

// Chooses the category of that key in the category picker.
inline void chooseCategory(TestHome& home, const QString& key) {
    home.prompts.onDialog("h_sp_fenlei", [key](QDialog* d) {
        auto* tv = child<TqzvDBTreeView>(d, "tv");
        tv->setCurrentItem(tv->findKey(key));
        User::click(d, "RzBitBtn1");
        return d->result();
    });
}
} // namespace GoodsFixture
