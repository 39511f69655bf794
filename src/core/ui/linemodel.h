#pragma once
// The lines of a document that is being entered: rows of named fields held in
// the window until the document is saved. The document's grid, the goods
// picker's lower grid and the line dialogs all work on the one model of the
// open document, which the document hands them. The
// current line is shared too, so that a menu acting on "the current line"
// means the row last chosen in whichever grid shows the lines; a line made
// current by the program (added, raised, the one after a deleted line) is
// where the grids' cursor stands, so the arrow keys move on from it.

#include "core/rules/goodslookup.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class Currency;
class DataGrid;

class LineModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    LineModel(const QStringList& fields, QObject* parent = nullptr);

    QStringList fieldNames() const { return m_fields; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The field names are the header texts, which is how the grid knows its columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);
    // Appends a line; fields not given stay Null. Returns its row and makes it current.
    int append(const QVariantMap& values);
    void remove(int row);
    void clear();
    // Keeps the first `rows` lines and drops the rest.
    void truncate(int rows);
    // The first row whose field equals `value` (compared as goods codes are), or -1.
    int find(const QString& field, const QVariant& value) const;
    // The goods (`spbianhao`) and quantity (`shuliang`) of each line but `except`.
    QList<GoodsLookup::BillLine> goodsLines(int except = -1) const;
    // Sum of a field over all lines.
    double sum(const QString& field) const;
    Currency sumMoney(const QString& field) const;
    // Why a line amount `amount` in place of row `row` (-1: a line added) is
    // refused: the line, or the bill's total with it, beyond what money holds,
    // named; empty when both fit. Every change that makes or raises a line asks
    // before it writes the line.
    QString amountRefusal(int row, Currency amount, const QString& field = QStringLiteral("xjjine")) const;

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // The grid shows this model and follows (and sets) the current line.
    void bindGrid(DataGrid* grid);

  signals:
    // The program made this line current (-1: none); the grids move their cursor to it.
    void currentRowSet(int row);

  private:
    int clamped(int row) const;
    int column(const QString& field) const;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_current = -1;
};
