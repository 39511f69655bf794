#include "xlsmaker.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>

namespace {
const char* const Script = R"(
import json, sys, datetime, xlwt
rows = json.loads(sys.stdin.read())
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
for r, row in enumerate(rows):
    for c, cell in enumerate(row):
        if cell is None:
            continue
        kind, value = cell
        if kind == 'date':
            ws.write(r, c, datetime.datetime.strptime(value, '%Y-%m-%d'), date)
        elif kind == 'number':
            ws.write(r, c, float(value))
        else:
            ws.write(r, c, value)
wb.save(sys.argv[1])
)";
}

void XlsMaker::write(const QString& path, const QList<QVariantList>& rows) {
    QJsonArray sheet;
    for (const QVariantList& row : rows) {
        QJsonArray r;
        for (const QVariant& v : row) {
            if (!v.isValid())
                r.append(QJsonValue());
            else if (v.typeId() == QMetaType::QDate)
                r.append(QJsonArray{"date", v.toDate().toString("yyyy-MM-dd")});
            else if (v.typeId() == QMetaType::QString)
                r.append(QJsonArray{"text", v.toString()});
            else if (!std::isfinite(v.toDouble())) // JSON has no inf or nan; Python reads them as text
                r.append(QJsonArray{"number", QString::number(v.toDouble()).toLower()});
            else
                r.append(QJsonArray{"number", v.toDouble()});
        }
        sheet.append(r);
    }
    QProcess p;
    p.start("/usr/bin/python3", {"-c", Script, path});
    p.write(QJsonDocument(sheet).toJson());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("cannot make the workbook %s: %s", qPrintable(path), p.readAllStandardError().constData());
}
