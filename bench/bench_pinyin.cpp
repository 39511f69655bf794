// Time taken by the pinyin initials of typical names, as edit dialogs and the
// workbook imports compute them.
//   cmake --build build --target bench_pinyin && build/bench_pinyin

#include "core/data/hzspell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Ten names that mix Han characters, Latin letters, digits, spaces, full-width and circled
    // signs, so the cost per character covers mixed input.
    const QStringList names = {"会员卡",        "可口可乐 330ml 罐装",
                               "张三",          "康师傅红烧牛肉面",
                               "A-1号 red",     "（１）号货架",
                               "重庆火锅底料",  "维达抽纸3层130抽×6包",
                               "农夫山泉550ML", "①号仓库"};
    const int rounds = 200000;
    qint64 chars = 0;
    // The result lengths are summed and printed as the check value, so every call's result is
    // used.
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r)
        for (const QString& n : names) {
            sink += THzSpell::PyHeadOf(n).size();
            // Counts the input characters over all rounds, the divisor for the per-character time.
            chars += n.size();
        }
    const double ns = double(timer.nsecsElapsed());
    // Per name the time is divided by 200,000 × 10 = 2,000,000 calls.
    std::printf("PyHeadOf: %.1f ns per name, %.1f ns per character (%lld names, check %lld)\n",
                ns / (double(rounds) * names.size()), ns / double(chars), (long long)rounds * names.size(),
                (long long)sink);

    timer.restart();
    // The second loop reuses the timer and the check sum, but not the character count.
    sink = 0;
    for (int r = 0; r < rounds; ++r)
        for (const QString& n : names)
            sink += THzSpell::HzSpellOf(n).size();
    std::printf("HzSpellOf: %.1f ns per name (check %lld)\n",
                double(timer.nsecsElapsed()) / (double(rounds) * names.size()), (long long)sink);
    return 0;
}
