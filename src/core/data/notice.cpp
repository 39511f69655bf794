#include "core/data/notice.h"

#include <cstdio>

namespace {
Notice::Handler& handler() {
    static Notice::Handler h;
    return h;
}

void show(Notice::Kind kind, const QString& text, const QString& caption) {
    if (handler()) handler()(kind, text, caption);
    else std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

void Notice::setHandler(Handler h) {
    handler() = std::move(h);
}

void Notice::message(const QString& text, const QString& caption) {
    show(Kind::Message, text, caption);
}

void Notice::error(const QString& text, const QString& caption) {
    show(Kind::Error, text, caption);
}
