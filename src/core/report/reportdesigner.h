#pragma once
// "打印设计": the designer on one template. The template's text on the left,
// a live preview with the current data on the right, "保存" writes the file.

#include <QDialog>
#include <QPrinter>

class Report;
class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPushButton;
class QTimer;

class TReportDesigner : public QDialog {
    Q_OBJECT
  public:
    explicit TReportDesigner(QWidget* parent = nullptr);
    ~TReportDesigner() override;
    void setReport(Report* report);
    bool modified() const { return m_modified; }

  public slots:
    void SaveButtonClick();
    void RefreshPreview();
    void reject() override; // asks before unsaved edits are dropped

  private:
    Report* m_report = nullptr;
    QPrinter m_printer;
    QPlainTextEdit* m_edit;
    QPrintPreviewWidget* m_preview;
    QLabel* m_file;
    QTimer* m_timer;
    bool m_modified = false;
};

extern TReportDesigner* ReportDesigner;
