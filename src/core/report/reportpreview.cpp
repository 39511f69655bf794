#include "core/report/reportpreview.h"

#include "core/platform/app.h"
#include "core/ui/prompt.h"
#include "core/report/report.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

TReportPreview* ReportPreview = nullptr;

TReportPreview::TReportPreview(QWidget* parent) : QPrintPreviewDialog(parent) {
    setObjectName("ReportPreview");
    setWindowTitle("打印预览");
    auto* exportPdf = new QAction("导出PDF", this);
    exportPdf->setObjectName("ExportPdf");
    connect(exportPdf, &QAction::triggered, this, &TReportPreview::ExportPdfClick);
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(exportPdf);
    } else {
        addAction(exportPdf);
    }
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        if (m_report) m_report->render(printer);
    });
}

void TReportPreview::setReport(const Report* report) {
    m_report = report;
    if (report) {
        report->applyPaper(printer());
        setWindowTitle("打印预览 - " +
                       (report->templateName().isEmpty() ? QString("列表") : report->templateName()));
    }
    if (auto* w = previewWidget()) w->updatePreview();
}

QPrintPreviewWidget* TReportPreview::previewWidget() const {
    return findChild<QPrintPreviewWidget*>();
}

int TReportPreview::pageCount() const {
    const QPrintPreviewWidget* w = previewWidget();
    return w ? w->pageCount() : 0;
}

void TReportPreview::ExportPdfClick() {
    if (!m_report) return;
    QString file = Prompt::saveFile("导出PDF", App::home(), "PDF 文件 (*.pdf)");
    if (file.isEmpty()) return;
    if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
    QString error;
    if (!m_report->exportPdf(file, &error)) Prompt::error(error);
}
