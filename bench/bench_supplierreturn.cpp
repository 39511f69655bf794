// A return to supplier of 50 lines saved and deleted on a database holding
// 100,000 goods and 1,000,000 return lines (20,000 returns of 50 lines, with
// their fund movements and ledger rows). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_supplierreturn`, run it headless.
// Smaller databases for a quick look: bench_supplierreturn GOODS RETURNS

#include "benchdata.h"
#include "stock/supplierreturn.h"
#include "testhome.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    return BenchData::supplierDocBench(
        argc, argv, SupplierDoc::ReturnKind, 2, Currency::fromInt(5),
        [](const SupplierDoc::Bill& b) { return SupplierReturn::save(b); }, SupplierReturn::remove);
}
