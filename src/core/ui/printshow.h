#pragma once
// Print options "打印选项": per kind of document, whether it is printed after
// saving (0 ask, 1 print directly, 2 do not print), kept in "data/sys.ini"
// section [printshow] under the key the opener puts into the radio group's hint.

#include "core/ui/workwindow.h"

class RadioGroup;
class QLabel;
class QPushButton;

class Tprintshow_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tprintshow_frm(QWidget* parent = nullptr);

    QLabel* RzLabel3; // title, set by the opener
    RadioGroup* RzRadioGroup1; // "打印选项": 打印选择框 (0), 直接打印 (1), 不打印 (2); its hint (tool tip)
                               // holds the key
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // The stored choice for a document kind (default 0).
    static int Mode(const QString& key);
    // After a save: asks "是否打印单据" (0), prints (1) or not (other values).
    static bool ShouldPrint(const QString& key);
    // The documents' link "打印选项".
    static void Open(QWidget* parent, const QString& title, const QString& key);

  public slots:
    void FormShow() override;
    virtual void RzBitBtn1Click();
    virtual void RzBitBtn2Click();
};

extern Tprintshow_frm* printshow_frm;
