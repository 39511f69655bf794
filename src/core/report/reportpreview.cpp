#include "core/report/reportpreview.h"

#include "core/data/notice.h"

#include <QAction>
#include <QDockWidget>
#include <QGraphicsView>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

TReportPreview* ReportPreview = nullptr;

TReportPreview::TReportPreview(QWidget* parent) : QPrintPreviewDialog(parent) {
    setObjectName("ReportPreview");
    setWindowTitle("打印预览");
    // The pages want the room, and Qt's tool bar (print at its end) is wider
    // than the default size of its dialog: on a screen of 1024 x 768 the print
    // button would otherwise sit in the bar's overflow menu. Maximized, and
    // as large as the screen where nothing maximizes it (no window manager).
    if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Qt's preview is a main window inside the dialog: our tools go on a second
    // bar under its own full one, the outline into a dock beside the pages.
    auto* main = findChild<QMainWindow*>();
    auto* bar = new QToolBar(this);
    bar->setObjectName("ReportToolBar");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (main) {
        main->addToolBarBreak();
        main->addToolBar(bar);
    } else if (layout()) {
        layout()->addWidget(bar);
    }
    auto action = [&](QWidget* into, const char* name, const char* text, void (TReportPreview::*slot)()) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        into->addAction(a);
        return a;
    };

    // Find: the text, then Enter or the buttons; the place found is marked on its page.
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName("FindEdit");
    m_findEdit->setPlaceholderText("查找");
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMaximumWidth(160);
    bar->addWidget(m_findEdit);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &TReportPreview::FindNextClick);
    action(bar, "FindPrevious", "上一个", &TReportPreview::FindPreviousClick);
    action(bar, "FindNext", "下一个", &TReportPreview::FindNextClick);
    bar->addSeparator();
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName("OutlineTree");
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(false);
    auto* dock = new QDockWidget("大纲", this);
    dock->setObjectName("OutlineDock");
    dock->setWidget(m_outline);
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    if (main) main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
    QAction* outline = dock->toggleViewAction();
    outline->setObjectName("Outline");
    outline->setText("大纲");
    bar->addAction(outline);
    connect(dock, &QDockWidget::visibilityChanged, this, &TReportPreview::syncOutline);
    bar->addSeparator();

    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName("ExportMenu");
    action(exportMenu, "ExportPdf", "PDF 文件", &TReportPreview::ExportPdfClick);
    action(exportMenu, "ExportXlsx", "Excel 工作簿", &TReportPreview::ExportXlsxClick);
    action(exportMenu, "ExportOdt", "Word 文档", &TReportPreview::ExportOdtClick);
    action(exportMenu, "ExportImages", "图片（每页一张）", &TReportPreview::ExportImagesClick);
    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName("ExportButton");
    exportButton->setText("导出");
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);

    QPrintPreviewWidget* preview = previewWidget();
    connect(m_outline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && previewWidget()) previewWidget()->setCurrentPage(item->data(0, Qt::UserRole).toInt());
    });
    if (preview) {
        connect(preview, &QPrintPreviewWidget::previewChanged, this, &TReportPreview::syncOutline);
        // Paging by the tool bar, the page number or the mouse scrolls the view.
        if (auto* view = preview->findChild<QGraphicsView*>())
            connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TReportPreview::syncOutline);
    }

    connect(this, &QPrintPreviewDialog::paintRequested, this, &TReportPreview::paintReport);
}

void TReportPreview::setReport(const Report* report, const QString& jobTitle) {
    m_report = report;
    m_findText.clear();
    m_hits.clear();
    if (report) {
        report->applyPaper(printer());
        const QString title = report->title();
        setWindowTitle("打印预览 - " + (title.isEmpty() ? QString("列表") : title));
        printer()->setDocName(!jobTitle.isEmpty() ? jobTitle : !title.isEmpty() ? title : QString("列表"));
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

int TReportPreview::currentPage() const {
    const QPrintPreviewWidget* w = previewWidget();
    return w ? w->currentPage() : 0;
}

int TReportPreview::foundPage() const {
    return m_hits.isEmpty() ? 0 : m_hits[m_hit].page + 1;
}

QRectF TReportPreview::foundRect() const {
    return m_hits.isEmpty() ? QRectF() : m_hits[m_hit].rect;
}

void TReportPreview::paintReport(QPrinter* printer) {
    if (!m_report) return;
    if (!Report::drawsPreview(printer)) {
        // Printed: the pages the print dialog chose, and the find's mark stays on the screen.
        QString error;
        if (!m_report->print(printer, &error)) Notice::error(error);
        return;
    }
    // Laid out once for both, so that the mark sits where the text is painted.
    const ReportPages pages(*m_report, printer);
    m_hits = pages.find(m_findText);
    const int n = int(m_hits.size());
    if (n) m_hit = ((m_hit % n) + n) % n;
    pages.paint(printer, n ? &m_hits[m_hit] : nullptr);
}

void TReportPreview::find(int step) {
    const QString text = m_findEdit->text();
    if (text.trimmed().isEmpty()) {
        Notice::message("请输入要查找的内容");
        return;
    }
    if (text != m_findText) {
        m_findText = text;
        m_hit = step > 0 ? 0 : -1; // from the first, or backwards from the last
    } else {
        m_hit += step; // wraps round at either end
    }
    previewWidget()->updatePreview();
    if (m_hits.isEmpty()) {
        m_findText.clear();
        Notice::message("没有找到“" + text + "”");
        return;
    }
    previewWidget()->setCurrentPage(foundPage());
}

void TReportPreview::FindNextClick() {
    find(1);
}

void TReportPreview::FindPreviousClick() {
    find(-1);
}

// One entry a page, the current one selected.
void TReportPreview::syncOutline() {
    const int pages = pageCount();
    const QSignalBlocker block(m_outline);
    if (m_outline->topLevelItemCount() != pages) {
        m_outline->clear();
        for (int i = 1; i <= pages; ++i) {
            auto* item = new QTreeWidgetItem(m_outline, {QString("第 %1 页").arg(i)});
            item->setData(0, Qt::UserRole, i);
        }
    }
    if (QTreeWidgetItem* item = m_outline->topLevelItem(currentPage() - 1)) m_outline->setCurrentItem(item);
}

void TReportPreview::ExportPdfClick() {
    if (m_report) m_report->exportAsked(Report::Format::Pdf);
}

void TReportPreview::ExportXlsxClick() {
    if (m_report) m_report->exportAsked(Report::Format::Xlsx);
}

void TReportPreview::ExportOdtClick() {
    if (m_report) m_report->exportAsked(Report::Format::Odt);
}

void TReportPreview::ExportImagesClick() {
    if (m_report) m_report->exportAsked(Report::Format::Png);
}
