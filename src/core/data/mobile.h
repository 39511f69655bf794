#pragma once
// The one rule of a mobile number, for a number typed and a number stored
// alike: 11 to 13 digits, written with blanks or dashes between them, with
// the international prefix written "+" or "00" or without it
// ("+86 138 0013 8000", "0086 138 0013 8000", "138-0013-8000", "13800138000").

#include <QString>

namespace Mobile {
// The digits to send to ("8613800138000"), or "" when `written` is no mobile number.
QString digits(const QString& written);
} // namespace Mobile
