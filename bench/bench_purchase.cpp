// A purchase of 50 lines saved and deleted on a database holding 100,000
// goods and 1,000,000 purchase lines (20,000 purchases of 50 lines, with their
// fund movements and ledger rows). Prints the time of each save and delete.
// Build with `cmake --build build --target bench_purchase`, run it headless.
// Smaller databases for a quick look: bench_purchase GOODS PURCHASES

#include "benchdata.h"
#include "stock/purchase.h"
#include "testhome.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHome home;
    return BenchData::supplierDocBench(
        argc, argv, SupplierDoc::PurchaseKind, 3, Currency::fromInt(25),
        [](const SupplierDoc::Bill& b) { return Purchase::save(b); }, Purchase::remove);
}
