#pragma once
// The goods list "商品信息" with the goods category tree: adding, editing,
// copying and deleting goods, the categories with their discount, opening
// stock, change of category, pictures, quick search and export.

#include "core/ui/b_jiben.h"
#include "masterdata/goods.h"

#include <QSqlQuery>
#include <QVariantList>

class QLabel;
class QTreeWidgetItem;
class TqzvDBTreeView;

class Tsp_jiben_frm : public TB_jiben_frm {
    Q_OBJECT
  public:
    explicit Tsp_jiben_frm(QWidget* parent = nullptr);

    QToolButton* RzToolButton4; // 导出
    QToolButton* RzToolButton5; // 导入
    QPushButton* RzBitBtn5;     // 未期初建帐商品
    QWidget* TabSheet2;
    TqzvDBTreeView* tv;
    QMenu* PopupMenu2; // the tree's
    QAction* N5;       // 复制
    QAction* N6;       // 创建期初库存
    QAction* N7;       // 更改分类
    QAction* N8;       // 查看图片
    QAction* N11;      // 新增分类
    QAction* N12;      // 修改分类
    QAction* N13;      // 删除分类
    QLabel* RzStatusPane1;
    QSqlQuery adoq_tv;

    // Shows the goods of that statement (a search then searches within them).
    void RefreshGoods(const QString& sql = "select * from sp order by id", const QVariantList& params = {});
    // After the editor saved: the list again, standing on that goods.
    void showSaved(const QString& goods);
    QString currentCode() const;

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzToolButton1Click() override; // 添加
    void RzToolButton2Click() override; // 删除
    void RzToolButton3Click() override; // 修改
    void RzToolButton4Click();          // 导出
    void RzToolButton5Click();          // 导入
    void RzBitBtn1Click() override;     // 查找
    void RzBitBtn2Click() override;     // 全部
    void RzBitBtn5Click();              // 未期初建帐商品
    void N4Click() override;            // 修改显示列
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void tvClick();
    void PopupMenu1Popup();

  private:
    QString m_sql; // the statement of the last category click, 全部 or 未期初建帐商品
    QVariantList m_params;
    void setCaptions();
    void openEditor(int editMode, int copyMode);
};
extern Tsp_jiben_frm* sp_jiben_frm;
