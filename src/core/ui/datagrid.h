#pragma once
// The data grid of every list, document and report window: a read-only table
// view over a model (a SQL statement it runs itself, or any model a window
// supplies), whole-row selection, sorting on a title click, hiding and showing
// columns, a caption per column, one footer row (sums, counts, fixed texts)
// computed over all rows, the column layout kept in "code/sys.ini", and export
// of what it shows to .xlsx, tab-separated text and HTML, and a filter row
// under the titles (one edit per column).
//
// Columns are known by their field name (the SQL column, or the model's header
// text for other models). With setColumns() the grid shows only the listed
// fields, in that order; otherwise every column of the model.

#include "core/data/listshape.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <memory>

class Currency;
struct GroupedQuery;
class IniFile;
class QLineEdit;
class QMenu;
class SqlPageModel;
class QuickFilterModel;
class DataGridFilterRow;
class DataGridFooter;
class DataGridProxy;

class DataGrid : public QTableView {
    Q_OBJECT
  public:
    enum class FooterKind { Text, Count, Sum };
    enum class ExportFormat { Xlsx, Text, Html };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The pop-up menu of the grid (the window's PopupMenu1).
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return m_popup; }

    // --- data ---
    // Runs `sql` with bound `params` on the connection (the main database by
    // default) and shows its rows, read a page at a time as the user scrolls
    // (each read a statement of its own, finished at once). Returns false and
    // leaves the grid empty when the statement fails (*error says why).
    // `shape`: what the statement is, as the list built it (a merge is read
    // half by half).
    bool setQuery(const QString& sql, const QVariantList& params = {}, QString* error = nullptr,
                  const QString& connection = {}, const ListShape& shape = {});
    // Shows the rows of a grouping (see GroupedQuery), worked out in short
    // steps of partial sums when it takes longer than a read may.
    bool setGroupedQuery(const GroupedQuery& grouping, QString* error = nullptr);
    // Runs the current statement again (after a change), keeping the sort and search.
    bool refresh();
    QString sql() const { return m_sql; }
    QVariantList params() const { return m_params; }
    // Shows a model of the window's own (document lines, computed rows). The grid
    // does not take ownership.
    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const { return m_source; }
    // The proxy between model and view; ApplyQuickFilter works on it. Over a
    // statement the database does the search (the grid runs it again).
    QuickFilterModel* filterModel() const;

    // --- columns ---
    void setColumns(const QStringList& fields); // shown fields, in order (empty: all)
    // The shown fields in order, each with its caption.
    void setTitledColumns(const QList<QPair<QString, QString>>& fieldsAndCaptions);
    QStringList fields() const;                   // the grid's fields in their current order
    int sourceColumn(const QString& field) const; // -1 when the model has no such field
    int viewColumn(const QString& field) const;   // logical column of the view, or -1
    QString fieldAt(int viewColumn) const;
    void setCaption(const QString& field, const QString& caption);
    QString caption(const QString& field) const; // the caption, else the field name
    // Caption from a section of "data/sys.ini" (key = field name), `def` when absent
    // (the field name when `def` is empty).
    void setCaptionFromIni(const QString& field, const QString& section, const QString& def = {});
    void setFieldVisible(const QString& field, bool visible);
    bool isFieldVisible(const QString& field) const;
    // Hidden unless a saved layout shows it; also hides it now.
    void setHiddenByDefault(const QString& field, bool hidden = true);
    void hideSelectedColumn(); // the column of the current cell
    void showAllColumns();
    // Lets the user edit the cells of a window's own model (a settings table whose
    // changes the window keeps until it saves); SQL rows stay read-only.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // Shows doubles of that field with exactly `decimals` places (default: up to 4, no trailing zeros).
    void setDecimals(const QString& field, int decimals);
    // Shows every non-empty value of that field as `mask` (passwords), on screen and in exports.
    void setDisplayMask(const QString& field, const QString& mask);
    QString displayText(const QString& field, const QVariant& value) const;

    // --- rows ---
    int rowCountShown() const;    // rows the view has now (fetched and filtered)
    int currentSourceRow() const; // -1 when none
    QVariant value(int viewRow, const QString& field) const;
    QVariant currentValue(const QString& field) const;
    bool isEmpty() const; // no row at all, counting unfetched ones
    // Makes every row readable, all of one moment (an export, a printout,
    // the filter row; see SqlPageModel::fetchAll). False when they could not
    // be read or the user stopped: the reason in *error, else shown.
    bool fetchAll(QString* error = nullptr);
    // Whether other PCs kept changing the data while every row was read, so
    // that the rows are not of one moment.
    bool rowsChangedWhileRead() const;
    // Makes the first row whose field holds `value` current, fetching as far as
    // needed; false when no row holds it.
    bool locate(const QString& field, const QVariant& value);
    // Makes the row current (the last one when past the end); false when empty.
    bool selectViewRow(int viewRow);

    // --- sorting ---
    void sortByField(const QString& field, Qt::SortOrder order);
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // --- footer ---
    void setFooter(const QString& field, FooterKind kind, const QString& text = {});
    void clearFooters();
    void setFooterColor(const QColor& color);
    bool hasFooter() const { return !m_footers.isEmpty(); }
    // The footer's sum of the field over all rows (those the search keeps),
    // each row's figure as it shows (at the field's places, else four).
    Currency footerSum(const QString& field) const;
    int footerCount() const;
    // Whether other PCs kept changing the data while the footer's figures were
    // read, so that they may not agree with the rows: the footer shows them in
    // red and says so in its tool tip.
    bool footerChangedWhileRead() const;
    static inline const QString ChangedWhileRead =
        "读取合计期间另一台电脑更改了数据，合计可能与列表不符，请再次查询。";
    QString footerText(const QString& field) const; // what the footer cell shows

    // --- filter row ---
    // Adds "显示过滤" and "取消过滤" (named as given) to the menu: they show the
    // filter row and remove it with its filters.
    void addFilterItems(QMenu* menu, const char* showName, const char* hideName);
    void showFilterRow();
    void hideFilterRow(); // its filters are removed with it
    bool isFilterRowShown() const;
    // The row's edit under the field's title (named "filter_" + field).
    QLineEdit* filterEdit(const QString& field) const;
    // Keeps the rows whose shown text of the field contains `text`, without
    // regard to case (empty: no condition); combined with the quick search.
    void setColumnFilter(const QString& field, const QString& text);

    // --- layout in "code/sys.ini" ---
    // Restores the section when it holds a layout; otherwise the default layout
    // (default visibility, columns sized to their contents). Titles are centred.
    // Without a saved layout the grid sizes its columns to their contents
    // again whenever new rows arrive (a statement run, or read again after it
    // showed none, a model's first rows), except the columns sized by hand.
    void restoreLayout(const IniFile& ini, const QString& section);
    bool saveLayout(IniFile& ini, const QString& section) const; // false when not written

    // --- export of what the grid shows (visible columns in order, all rows, footer) ---
    bool exportTo(const QString& path, ExportFormat format, QString* error = nullptr);
    // Format from the file's extension (.txt, .htm/.html, else .xlsx, appended when
    // missing), for a name that comes without a chosen filter.
    bool exportToFile(const QString& path, QString* writtenPath = nullptr, QString* error = nullptr);

  signals:
    void titleClicked(const QString& field);
    void footerChanged();

  protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    friend class DataGridFooter;
    friend class DataGridProxy;
    friend class DataGridFilterRow;
    struct ColState {
        QString field;
        int width = 0;
        bool visible = true;
    };
    struct LayoutState {
        QList<ColState> cols; // in visual order
        QString sortField;
        Qt::SortOrder sortOrder = Qt::AscendingOrder;
    };
    LayoutState captureLayout() const;
    void applyLayout(const LayoutState& state);
    void attach(QAbstractItemModel* source);
    bool setStatement(const QString& sql, const QVariantList& params, QString* error,
                      const QString& connection, const GroupedQuery* grouping, const ListShape& shape);
    bool runQuery(QString* error, bool sizeColumns = false);
    bool searchesSql() const; // the quick search goes to the database
    void applyColumns();
    void applyDefaultLayout();
    // Sizes the columns to their contents, never wider than half the window;
    // `all` includes the columns sized by hand.
    void sizeColumnsToContents(bool all);
    int columnWidthFor(int viewColumn, int contents) const;
    void widenColumnsFor(int firstSourceRow, int lastSourceRow);
    void fillWidth();
    void autoSizeColumns(); // unless a saved layout is in force
    void applyColumnFilters();
    void onTitleClicked(int viewColumn);
    void invalidateFooter();
    void computeFooter() const;
    void computeFooterLater() const; // once the events at hand are done
    QStringList exportFields() const;
    QStringList exportRow(int viewRow, const QStringList& fields, const QList<int>& sourceColumns) const;
    QVariant rawValue(int viewRow, int sourceCol) const;

    QMenu* m_popup = nullptr;
    bool m_editable = false;
    QAbstractItemModel* m_source = nullptr;
    SqlPageModel* m_sqlModel = nullptr; // owned, when the grid runs SQL
    DataGridProxy* m_proxy = nullptr;
    DataGridFooter* m_footer = nullptr;
    DataGridFilterRow* m_filterRow = nullptr;
    QString m_sql;
    QVariantList m_params;
    std::shared_ptr<GroupedQuery> m_grouped; // m_sql is this grouping
    ListShape m_shape;                       // what m_sql is
    QString m_shownSql;                      // the statement with the search in force (no order)
    QString m_readSql;                       // the statement (without search) of the rows the model holds
    QVariantList m_readParams;
    QVariantList m_shownParams;
    bool m_layoutSaved = false;              // a saved layout is in force
    bool m_followEnd = false;                // at the end when rows came
    bool m_sizing = false;                   // the grid itself is sizing columns
    bool m_sizePending = false;              // to size when shown
    QSet<QString> m_sizedByHand;             // lower-case fields
    QHash<QString, QString> m_columnFilters; // the filter row's texts, by lower-case field
    QString m_connection;
    QStringList m_columns;
    QHash<QString, QString> m_captions; // by lower-case field
    QHash<QString, int> m_decimals;     // by lower-case field
    QHash<QString, QString> m_masks;    // by lower-case field
    QStringList m_defaultHidden;        // lower-case fields
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    struct Footer {
        QString field;
        FooterKind kind;
        QString text;
    };
    QList<Footer> m_footers;
    QColor m_footerColor;
    mutable bool m_footerDirty = true;
    mutable bool m_footerScheduled = false;
    mutable bool m_footerFiltered = false; // last computed over a search
    mutable int m_count = 0;
    mutable bool m_changedWhileRead = false;
    mutable QHash<QString, Currency> m_sums; // by lower-case field
};

// The grid layout commands every window shares, on dm->LayoutIni ("code/sys.ini").
namespace GridLayout {
void restore(DataGrid* grid, const QString& section);
// A double-click on `pane` (the status pane "隐藏列") hides the grid's selected column.
void hideColumnOnDoubleClick(QWidget* pane, DataGrid* grid);
// 保存布局: writes the layout, then "列状态保存成功!" or "列状态保存失败!".
void save(DataGrid* grid, const QString& section);
} // namespace GridLayout

// 导出 of the lists: asks for a file (spreadsheet, text or HTML, as the chosen
// filter says, its extension appended when missing) and writes what the grid
// shows; a failure is shown.
namespace GridExport {
void ask(DataGrid* grid);
} // namespace GridExport
