#pragma once
// The fund movements enquiry "财务往来查询": the journal `gsccmx` by date range
// and handling staff member, with the document behind a row a double click away.

#include "core/ui/windows.h"
#include "core/ui/workwindow.h"

#include <optional>

class DataGrid;
class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;

class Tgsccmx_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit Tgsccmx_frm(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // 从：
    QDateEdit* DateTimePicker2; // 到：
    QLineEdit* ywy;             // 经办人： staff name, its code in the hint
    QPushButton* SpeedButton2;  // opens the staff picker
    QPushButton* SpeedButton1;  // clears the staff
    QPushButton* RzBitBtn2;     // 查找
    QPushButton* RzBitBtn3;     // 全部
    DataGrid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1; // 保存布局

    // The form name of the view that shows documents of source table `gl`;
    // empty for sources without a view (card business, income and expense).
    static std::optional<Windows::Kind<QString>> viewOf(const QString& gl);

  public slots:
    void FormShow() override;
    void FormActivate() override;
    void RzBitBtn2Click(); // 查找
    void RzBitBtn3Click(); // 全部
    void ywyClick();
    void SpeedButton1Click();
    void DBGridEh1DblClick();
    void N1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void runQuery(const QString& where, const QVariantList& params);
};

extern Tgsccmx_frm* gsccmx_frm;
