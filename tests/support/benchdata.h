#pragma once
// Large data sets for the benchmarks: goods spread over a category tree.

namespace BenchData {
// `categories` categories (the first 20 top-level, the rest below them) and
// `goods` goods SP1.. spread over the lower ones, in one transaction.
void goods(int goods, int categories = 200);
} // namespace BenchData
