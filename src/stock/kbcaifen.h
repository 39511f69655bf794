#pragma once
// "拆分捆绑": n bundles in a warehouse are taken apart, the parts go back into
// that warehouse. The build window "捆绑增加" shares its layout.

#include "core/rules/references.h"
#include "core/ui/workwindow.h"

#include <functional>

class DataGrid;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class Tkbcaifen_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tkbcaifen_frm(QWidget* parent = nullptr);

    QLineEdit* spbh;           // 打包商品： (name, code in its hint)
    QToolButton* SpeedButton1; // goods
    QLineEdit* spshuliang;     // 商品数量：
    QLineEdit* ck;             // 仓库：
    QToolButton* SpeedButton2; // warehouse
    DataGrid* DBGridEh1;       // 商品明细: the bundle's parts
    QMenu* PopupMenu1;
    QAction* N1;            // 保存布局
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消
    // The parts as shown when the bundle was chosen, which name one deleted since.
    QList<References::Chosen> PartsShown;

  public slots:
    void FormActivate() override;
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    virtual void spbhExit();
    virtual void N1Click();
    virtual void RzBitBtn1Click(); // split
    virtual void RzBitBtn2Click();

  protected:
    // The checks shared by split and build; false after a message. Sets the
    // bundle, warehouse and n.
    bool readInput(const QString& missing, const QString& notBundle, QString* bundle, QString* warehouse,
                   double* n);
    // Runs a save; a failure is told and the window stays open.
    void saveAndClose(const std::function<void()>& save);
};

extern Tkbcaifen_frm* kbcaifen_frm;
