#pragma once
// The model window "商品型号管理" and, as its base, what it shares with its
// twin, the colour window: the list of the values of one table, the chosen
// list that goes back to the goods editor, and adding and deleting values.

#include "core/ui/workwindow.h"

class DataGrid;
class QListWidget;
class QPushButton;
class QToolBar;
class QToolButton;

class TspValues_frm : public WorkWindow {
    Q_OBJECT
  public:
    struct Texts {
        const char* table;         // "spxh"
        const char* column;        // "xinghao"
        const char* caption;       // default of the [sp] caption, "型号"
        const char* duplicate;     // chosen twice through the button
        const char* used;          // delete refused
        const char* onlyOne;       // more than one while editing a goods
        bool oneOnAddWhileEditing; // the add button refuses a second value while editing
    };
    TspValues_frm(const Texts& texts, QWidget* parent);

    QToolBar* RzToolbar1;
    QToolButton* RzToolButton1; // 新增
    QToolButton* RzToolButton2; // 删除
    QToolButton* RzToolButton3; // 退出
    DataGrid* DBGridEh1;
    QListWidget* ListBox1;  // the chosen values
    QPushButton* RzBitBtn1; // 添加…>>
    QPushButton* RzBitBtn2; // 确定
    QPushButton* RzBitBtn3; // <<返回

    QStringList chosen() const;
    // The [sp] caption without spaces ("型号").
    QString valueCaption() const;

  public slots:
    virtual void RzToolButton1Click() = 0; // 新增: the heir's add dialog
    void RzToolButton2Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void DBGridEh1DblClick();
    void ListBox1DblClick();

  protected:
    void done(int r) override;

  private:
    QString currentValue() const;
    bool editorEditing() const;
    Texts m_texts;
};

class Tspxinghao_frm : public TspValues_frm {
    Q_OBJECT
  public:
    explicit Tspxinghao_frm(QWidget* parent = nullptr);
  public slots:
    void RzToolButton1Click() override;
};
extern Tspxinghao_frm* spxinghao_frm;
