#pragma once
// The preview of a printout: Qt's print preview (zoom, pages, page set-up,
// print to the system's printers) with export to a PDF file.

#include <QPrintPreviewDialog>

class Report;
class QPrintPreviewWidget;

class TReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    explicit TReportPreview(QWidget* parent = nullptr);
    void setReport(const Report* report);
    QPrintPreviewWidget* previewWidget() const;
    int pageCount() const;

  public slots:
    void ExportPdfClick(); // asks for the file, writes the report as PDF

  private:
    const Report* m_report = nullptr;
};

extern TReportPreview* ReportPreview;
