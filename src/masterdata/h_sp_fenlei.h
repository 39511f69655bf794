#pragma once
// The category picker: the category tree, from which one leaf category is
// chosen (the goods editor, the change of category and the goods import).

#include "core/ui/workwindow.h"

#include <QSqlQuery>

class QLabel;
class QPushButton;
class TqzvDBTreeView;

class Th_sp_fenlei : public WorkWindow {
    Q_OBJECT
  public:
    explicit Th_sp_fenlei(QWidget* parent = nullptr);
    QLabel* RzPanel1; // the caller's panel text
    TqzvDBTreeView* tv;
    QPushButton* RzBitBtn1; // 确认
    QPushButton* RzBitBtn2; // 放弃

    // Opens the picker; true with the chosen category's key and name on 确认.
    static bool choose(QWidget* parent, const QString& caption, const QString& panelText, QString* key,
                       QString* name);

  public slots:
    void FormShow() override;
    void RzBitBtn1Click();

  private:
    QSqlQuery m_query;
};
extern Th_sp_fenlei* h_sp_fenlei;
