#pragma once
// The preview of a printout: Qt's print preview (zoom, pages, page set-up,
// print to the system's printers) with find, an outline of the pages and
// export to PDF, spreadsheet, word-processor and picture files.

#include "core/report/report.h"

#include <QPrintPreviewDialog>

class QLineEdit;
class QPrintPreviewWidget;
class QTreeWidget;

class TReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    explicit TReportPreview(QWidget* parent = nullptr);
    // `jobTitle` names the print job in the print queue (the report's title
    // when empty).
    void setReport(const Report* report, const QString& jobTitle = {});
    QPrintPreviewWidget* previewWidget() const;
    int pageCount() const;
    int currentPage() const; // from 1

    // The find: the text looked for, its places and the one marked on the page.
    QString foundText() const { return m_findText; }
    int foundCount() const { return int(m_hits.size()); }
    int foundIndex() const { return m_hits.isEmpty() ? -1 : m_hit; }
    int foundPage() const; // from 1; 0 when nothing is marked
    QRectF foundRect() const;

  public slots:
    void ExportPdfClick();    // asks for the file, writes the report as PDF
    void ExportXlsxClick();   // ... as a workbook
    void ExportOdtClick();    // ... as a word-processor file
    void ExportImagesClick(); // ... as one picture a page
    void FindNextClick();
    void FindPreviousClick();

  private:
    void find(int step);
    void paintReport(QPrinter* printer);
    void syncOutline();

    const Report* m_report = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QTreeWidget* m_outline = nullptr;
    QString m_findText;
    QList<ReportHit> m_hits;
    int m_hit = 0;
};

extern TReportPreview* ReportPreview;
