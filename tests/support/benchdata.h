#pragma once
// Large data sets for the benchmarks (goods spread over a category tree, the
// shop of the supplier documents, ten years of a busy shop) and the timing of
// what a window runs beside its bare statements.

#include "sales/sale.h"
#include "stock/supplierdoc.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

class DataGrid;
class TestHome;

namespace BenchData {
// `categories` categories (the first 20 top-level, the rest below them) and
// `goods` goods SP1.. spread over the lower ones, in one transaction.
void goods(int goods, int categories = 200);

QSqlDatabase mainConnection(); // the data module's main connection

// Runs one prepared statement on the main connection for every row `bind` fills.
template <class F> void insertMany(const QString& sql, int rows, F bind) {
    QSqlQuery q(mainConnection());
    q.prepare(sql);
    for (int i = 0; i < rows; ++i) {
        bind(q, i);
        if (!q.exec()) qFatal("insert failed");
    }
}
// The goods code of row i: SP1, SP2, ...
QString goodsCode(int i);
// Warehouse CK1 (default), supplier GHS1 "华联供货", staff YWY1, and `goods`
// goods SP1.. with prices and averages of 10 to 59, each with 100 to 106 in
// stock in CK1. Runs in the caller's transaction.
void supplierShop(int goods);

// `members` members KH1.. with cards 80000000.. of the first card kind in use,
// level 普通, 100 on the card. Runs in the caller's transaction.
void cardMembers(int members);

// A bill of the supplier shop in its document's numbering: 50 lines of
// `quantity` × 12 to 20 × 0.95 of goods spread by `round`, 10 short of the
// amount due, with `otherCosts`.
SupplierDoc::Bill supplierBill(const SupplierDoc::Kind& kind, int round, int goods, double quantity,
                               Currency otherCosts);

// `heads` documents of `kind` of `linesPerHead` lines of 1 × 10, the goods
// spread over the shop's `goods`, with their fund movements and ledger rows,
// 20 a day from 2020-01-01 (serials kind.prefix + "B0", "B1", ...; a purchase
// paid in full, a return received 5 short). Runs in the caller's transaction.
void supplierHistory(const SupplierDoc::Kind& kind, int heads, int linesPerHead, int goods);

// The save-and-delete benchmark of a supplier document: the supplier shop and
// its history (sizes from the command line: GOODS DOCUMENTS, by default
// 100,000 and 20,000 of 50 lines), then five rounds of a bill of `quantity`
// per line with `otherCosts`, saved by `save` and deleted by `remove`.
int supplierDocBench(int argc, char** argv, const SupplierDoc::Kind& kind, double quantity,
                     Currency otherCosts, const std::function<QString(const SupplierDoc::Bill&)>& save,
                     const std::function<bool(const QString& serial)>& remove);

// A sale of `lines` lines (goods spread by `round` over the first `goods`, 2
// pieces at 0.95 each from CK1) to the card member KH(round × 97 + 1) of
// staff YWY1, today, 100 of it paid from the card and the rest in cash.
Sale::Bill cardSale(int round, int goods, int lines);

// Five rounds of a save and the delete of what it saved (`save` gets the
// round and returns the serial): prints each round's times and the medians.
void timeSaveAndDelete(const std::function<QString(int round)>& save,
                       const std::function<bool(const QString& serial)>& remove);

// Ten years of a busy shop (2016 to 2025, "today" 2025-12-31): warehouses
// CK1 "主仓库" and CK2 "门店", staff YWY1..YWY10, 1,000 goods SP1.. (four
// colour/model variants to each name, each in stock in CK1), `members`
// members KH1.. with cards 80000000.., 20,000 sales XSB0.. of 50 lines each
// (every 20th a return bill) with their points rows and fund movements, and
// 2,000 purchases JHB0.. of 50 lines. Built once into a file kept between
// runs ($SHOP_BENCH_DB, else a file in the temporary folder named after the
// member count) and copied into the home's txl.mdb, whose data module is
// started again on it. Sets the clock to 2025-12-31.
void tenYears(TestHome& home, int members = 100000);
// The file the ten years' database of `members` members is kept in.
QString tenYearsFile(int members);
constexpr int TenYearsSales = 20000;
constexpr int TenYearsLinesPerSale = 50;

// The statements `work` runs on the main connection (reads and writes, their
// values written in), for timing them bare.
QStringList statementsOf(const std::function<void()>& work);
// Runs the statements as they stand, reading every value of every row, in
// one transaction (committed when `commit`, as a save's, else rolled back);
// returns the time in microseconds.
qint64 replay(const QStringList& statements, bool commit = false);
// The process's peak resident memory so far, in MB.
double peakMemoryMb();
// One line: what, the program's time beside its bare statements' and the
// target (a time in ms and a ratio to bare, each 0 for none); says whether met.
void target(const QString& what, double programMs, double bareMs, double maxMs, double maxRatio = 0);

// Reads the grid's statement to its last row as an export does: every value
// of every row, a page of rows at a time. Returns the time in ms; *slowestPageMs is the slowest page
// after the first.
double readToEnd(DataGrid* grid, double* slowestPageMs);
// A statement run once bare, every value of every row read, in ms.
double readBare(const QString& sql, const QVariantList& params);
// The grid's statement run once bare, every value of every row read, in ms.
double readOnce(const DataGrid* grid);
// The grid just opened in `openMs`, read to its end: as target lines, the
// opening and the reading within 1.5x the bare statements read once
// (`bareMs`, or the grid's statement when negative), and a page after the
// first within 100 ms.
void readToEndTargets(const QString& what, DataGrid* grid, double openMs, double bareMs = -1);

// The median of five runs, in milliseconds.
qint64 median(const std::function<void()>& run);
// One line: the window's time beside the bare SQL's, and their ratio.
void report(const char* what, qint64 window, qint64 bare);

} // namespace BenchData
