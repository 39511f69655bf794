/*
 * Renders one chart of a report's dataset into a white image of a given pixel size. The label
 * fields of each row are joined into one distinct label per row. That label list supplies the pie
 * slice names or the category axis. Pie charts show a legend and no axes; line and bar charts plot
 * the value field against a shared category axis and a value axis that always includes zero.
 */
#include "core/report/reporttemplate.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

// Joins the non-empty parts with spaces and pads the result with spaces until it is neither empty
// nor already taken, so labels keeps exactly one distinct entry per row and labels[r] stays in
// step with row r. Example: rows ("A"), ("A"), () give "A", "A " and " ".
void addChartLabel(QStringList& labels, const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty()) shown << part;
    QString label = shown.join(' ');
    while (label.isEmpty() || labels.contains(label))
        label += ' ';
    labels << label;
}

QImage ReportTemplate::chartImage(const Report& report, const ChartSpec& spec, const QSize& px,
                                  const QFont& font, const QFont& titleFont) {
    const ReportDataset* ds = report.dataset(spec.dataset);
    if (!ds) return {};
    // The label may name several fields ("mingcheng,xinghao,yanse"), printed side by side.
    QList<int> lf;
    for (const QString& field : spec.label.split(',', Qt::SkipEmptyParts))
        lf << ds->fieldIndex(field.trimmed());
    QStringList labels;
    for (int r = 0; r < ds->rowCount(); ++r) {
        QStringList parts;
        for (int f : lf)
            parts << plainValue(ds->value(r, f));
        addChartLabel(labels, parts);
    }
    const int vf = ds->fieldIndex(spec.value);
    auto* chart = new QChart;
    chart->setTitle(spec.title);
    chart->legend()->setVisible(spec.type == "pie");
    chart->setAnimationOptions(QChart::NoAnimation);
    if (spec.type == "pie") {
        auto* series = new QPieSeries;
        for (int r = 0; r < ds->rowCount(); ++r)
            series->append(labels[r], number(ds->value(r, vf)));
        chart->addSeries(series);
    } else {
        QAbstractSeries* series;
        // Both bounds start at zero, so the axis always reaches zero.
        double lo = 0, hi = 0;
        if (spec.type == "line") {
            auto* s = new QLineSeries;
            for (int r = 0; r < ds->rowCount(); ++r)
                s->append(r, number(ds->value(r, vf)));
            series = s;
        } else {
            auto* set = new QBarSet(spec.value);
            for (int r = 0; r < ds->rowCount(); ++r)
                *set << number(ds->value(r, vf));
            auto* s = new QBarSeries;
            s->append(set);
            series = s;
        }
        // Example: values 5 and 20 give lo 0 and hi 20, so the axis runs 0 to 22. All zeros give 0
        // to 1. Values -3 and -8 give -8 to 0, since 0 × 1.1 is still 0.
        for (int r = 0; r < ds->rowCount(); ++r) {
            lo = qMin(lo, number(ds->value(r, vf)));
            hi = qMax(hi, number(ds->value(r, vf)));
        }
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        auto* y = new QValueAxis;
        y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // Axis labels use the body font's family at a fixed 8 points; the title keeps its own font.
    QFont f = font;
    f.setPointSizeF(8);
    chart->setTitleFont(titleFont);
    for (QAbstractAxis* a : chart->axes())
        a->setLabelsFont(f);
    // Drawn from a scene of its own at the picture's size: a view that is never
    // shown is never laid out, and drew the chart as a dot in its corner.
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns it
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(px)));
    // Forces the layout now, so the title, axes and plot area are placed inside the new geometry
    // before the scene is drawn.
    if (chart->layout()) chart->layout()->activate();
    QImage img(px, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter ip(&img);
    ip.setRenderHint(QPainter::Antialiasing);
    // Maps exactly the chart's rectangle onto the whole image; the chart is destroyed with the
    // scene when the function returns.
    scene.render(&ip, QRectF(img.rect()), chart->geometry());
    return img;
}
