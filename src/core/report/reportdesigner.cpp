/*
 * A dialog for editing one report template's text beside a live print preview. Typing marks the
 * template modified and restarts a 600 ms single-shot timer. When the timer fires, or on the
 * refresh button, the text is pushed into the report, the paper is applied and the preview
 * repaints. Saving writes the template file and clears the modified flag. Closing asks first when
 * edits are unsaved.
 */
#include "core/report/reportdesigner.h"

#include "core/data/notice.h"
#include "core/report/report.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

TReportDesigner* ReportDesigner = nullptr;

// The printer is set to screen resolution and is only ever used to drive the preview.
TReportDesigner::TReportDesigner(QWidget* parent) : QDialog(parent), m_printer(QPrinter::ScreenResolution) {
    setObjectName("ReportDesigner");
    setWindowTitle("打印设计");
    resize(1100, 720);

    m_file = new QLabel(this);
    m_file->setObjectName("TemplateFile");
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName("TemplateEdit");
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName("PreviewWidget");
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview can ask to paint before setReport has given it a report, so a null report paints
    // nothing.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (m_report) m_report->render(printer);
    });

    auto* split = new QSplitter(this);
    split->addWidget(m_edit);
    split->addWidget(m_preview);
    split->setSizes({500, 600});

    auto* save = new QPushButton("保存", this);
    save->setObjectName("SaveButton");
    auto* refresh = new QPushButton("刷新预览", this);
    refresh->setObjectName("RefreshButton");
    auto* close = new QPushButton("关闭", this);
    close->setObjectName("CloseButton");
    connect(save, &QPushButton::clicked, this, &TReportDesigner::SaveButtonClick);
    connect(refresh, &QPushButton::clicked, this, &TReportDesigner::RefreshPreview);
    connect(close, &QPushButton::clicked, this, &TReportDesigner::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_file, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // The preview follows the typing after a short pause.
    m_timer = new QTimer(this);
    m_timer->setObjectName("PreviewTimer");
    m_timer->setSingleShot(true);
    m_timer->setInterval(600);
    connect(m_timer, &QTimer::timeout, this, &TReportDesigner::RefreshPreview);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        m_modified = true;
        m_timer->start();
    });
}

TReportDesigner::~TReportDesigner() = default;

// The report must be non-null, since its file name and text are read at once.
void TReportDesigner::setReport(Report* report) {
    m_report = report;
    m_file->setText(report->templateFile());
    {
        const QSignalBlocker block(m_edit);
        m_edit->setPlainText(report->text());
    }
    m_modified = false;
    RefreshPreview();
}

// Stops the timer so a pending refresh does not run a second time. The report gets the unsaved
// text in memory, and the paper is reapplied first so the preview follows a page size set in the
// template.
void TReportDesigner::RefreshPreview() {
    m_timer->stop();
    if (!m_report) return;
    m_report->setText(m_edit->toPlainText());
    m_report->applyPaper(&m_printer);
    m_preview->updatePreview();
}

void TReportDesigner::SaveButtonClick() {
    if (!m_report) return;
    QString error;
    // On failure m_modified stays true; reject relies on that to keep the dialog open.
    if (!m_report->saveTemplate(m_edit->toPlainText(), &error)) {
        Notice::error("模板保存失败：" + error);
        return;
    }
    m_modified = false;
    RefreshPreview();
}

// Reached from the close button and from QDialog's own Escape handling alike. Cancel keeps the
// dialog, No drops the edits, and Yes saves and closes only if the save succeeded.
void TReportDesigner::reject() {
    if (m_modified) {
        const Notice::Answer b = Notice::question("模板已修改，是否保存？", "提示", true);
        if (b == Notice::Answer::Cancel) return;
        if (b == Notice::Answer::Yes) {
            SaveButtonClick();
            if (m_modified) return;
        }
    }
    QDialog::reject();
}
