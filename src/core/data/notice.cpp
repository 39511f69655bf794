/*
 * Holds one Handler and one Asker in function-local statics that setHandler and setAsker replace
 * for all later calls. The three message calls go through show(); the asking calls answer in the
 * negative when no function is installed.
 */
#include "core/data/notice.h"

#include <cstdio>

namespace {
Notice::Handler& handler() {
    static Notice::Handler h;
    return h;
}

Notice::Asker& asker() {
    static Notice::Asker a;
    return a;
}

void show(Notice::Kind kind, const QString& text, const QString& caption) {
    // Without a handler the text alone goes to stderr; kind and caption are dropped.
    if (handler())
        handler()(kind, text, caption);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

void Notice::setHandler(Handler h) {
    handler() = std::move(h);
}

void Notice::message(const QString& text, const QString& caption) {
    show(Kind::Message, text, caption);
}

void Notice::warning(const QString& text, const QString& caption) {
    show(Kind::Warning, text, caption);
}

void Notice::error(const QString& text, const QString& caption) {
    show(Kind::Error, text, caption);
}

void Notice::setAsker(Asker a) {
    asker() = std::move(a);
}

Notice::Answer Notice::question(const QString& text, const QString& caption, bool withCancel) {
    // Without an asker a question answers Cancel when Cancel is offered, else No.
    if (!asker().question) return withCancel ? Answer::Cancel : Answer::No;
    return asker().question(text, caption, withCancel);
}

bool Notice::input(const QString& caption, const QString& label, QString& value) {
    // With no input function the value is left untouched and false is returned.
    return asker().input && asker().input(caption, label, value);
}

QString Notice::saveFile(const QString& caption, const QString& dir, const QString& filter) {
    return asker().saveFile ? asker().saveFile(caption, dir, filter) : QString();
}

int Notice::exec(QDialog* window) {
    // 0 when no exec function is installed.
    return asker().exec ? asker().exec(window) : 0;
}
