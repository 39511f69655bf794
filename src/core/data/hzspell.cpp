#include "core/data/hzspell.h"

#include <QStringEncoder>
#include <QVarLengthArray>
#include <string_view>

namespace {
// One character's reading: a view into the constant tables, so the walk
// allocates nothing but the result.
struct Reading {
    const char* text = nullptr;
    int size = 0;
};

// Every single byte as a one-character string, for readings that are the byte itself.
struct ByteTexts {
    char bytes[256];
    constexpr ByteTexts() : bytes() {
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
    }
};
constexpr ByteTexts byteTexts;

// The ASCII signs, digits and letters a search code keeps.
struct PassingBytes {
    bool pass[128];
    constexpr PassingBytes() : pass() {
        for (char c : std::string_view("!?\"#$%&()*+-.:<>@[]^"))
            pass[int(c)] = true;
        for (int c = '0'; c <= '9'; ++c)
            pass[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            pass[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            pass[c] = true;
    }
};
constexpr PassingBytes passingBytes;

const char* const numbers[] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                               "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

const char* const greek[] = {"a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
                             "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

Reading text(const char* s) {
    return {s, int(std::char_traits<char>::length(s))};
}

Reading singleByte(uchar b) {
    if (b < 128 && passingBytes.pass[b]) return {&byteTexts.bytes[b], 1};
    return {};
}

// Row A2: enclosed and Roman numerals, as digit text.
Reading numeralRow(uchar trail) {
    struct Run {
        uchar first, last;
    };
    static constexpr Run runs[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                   {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Run& r : runs)
        if (trail >= r.first && trail <= r.last) return text(numbers[trail - r.first + 1]);
    return {};
}

// Row A3: full-width brackets, digits and letters become their ASCII form.
Reading fullWidthRow(uchar trail) {
    const uchar c = trail - 0x80;
    const bool kept = c == '(' || c == ')' || c == '[' || c == ']' || (c >= '0' && c <= '9') ||
                      (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return kept ? Reading{&byteTexts.bytes[c], 1} : Reading{};
}

// Row A6: Greek letters, romanised.
Reading greekRow(uchar trail) {
    if (trail >= 0xA1 && trail <= 0xB8) return text(greek[trail - 0xA1]);
    if (trail >= 0xC1 && trail <= 0xD8) return text(greek[trail - 0xC1]);
    return {};
}

Reading doubleByte(uchar lead, uchar trail) {
    switch (lead) {
    case 0xA2:
        return numeralRow(trail);
    case 0xA3:
        return fullWidthRow(trail);
    case 0xA6:
        return greekRow(trail);
    default:
        break;
    }
    if (trail == 0xFF) return {};
    const int n = HzSpellData::Index[(lead - 0x81) * HzSpellData::TrailCount + (trail - 0x40)];
    if (n == 0 || n > HzSpellData::SyllableCount) return {};
    const unsigned char* s = HzSpellData::Syllables[n - 1];
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

// The reading of `count` bytes taken as one character.
Reading readChar(const uchar* p, int count) {
    if (count == 2 && p[0] >= 0x81 && p[1] >= 0x40) return doubleByte(p[0], p[1]);
    return singleByte(p[0]);
}

// Collects the initials or the full spelling.
class Result {
  public:
    Result(bool spell, qsizetype sizeHint) : m_spell(spell) {
        m_out.reserve(spell ? sizeHint * 4 : sizeHint);
    }
    void add(Reading r) {
        if (r.size == 0) return;
        if (!m_spell) {
            m_out.append(QLatin1Char(r.text[0]));
            return;
        }
        if (!m_out.isEmpty()) m_out.append(QLatin1Char(' '));
        m_out.append(QLatin1StringView(r.text, r.size));
    }
    QString take() { return std::move(m_out); }

  private:
    bool m_spell;
    QString m_out;
};

// Walks the text and its GBK form side by side, so that a character GBK
// cannot hold (the encoder writes '?' for it) gives nothing.
QString walkText(QStringView text, bool spell) {
    Result result(spell, text.size());
    if (text.isEmpty()) return result.take();
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    QVarLengthArray<char, 256> buffer(encoder.requiredSpace(text.size()));
    const auto* b = reinterpret_cast<const uchar*>(buffer.data());
    const auto* end = reinterpret_cast<const uchar*>(encoder.appendToBuffer(buffer.data(), text));
    for (qsizetype i = 0; i < text.size() && b < end;) {
        const char16_t c = text[i].unicode();
        i += QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())
                 ? 2
                 : 1;
        if (c < 0x80) {
            result.add(singleByte(*b++));
        } else if (*b >= 0x81 && b + 1 < end) {
            result.add(readChar(b, 2));
            b += 2;
        } else {
            ++b;
        }
    }
    return result.take();
}
} // namespace

void THzSpell::setHzText(const QString& text) {
    m_text = text;
    m_spell.clear();
    m_head.clear();
}

QString THzSpell::HzSpell() const {
    if (m_spell.isEmpty()) m_spell = HzSpellOf(m_text);
    return m_spell;
}

QString THzSpell::PyHead() const {
    if (m_head.isEmpty()) m_head = PyHeadOf(m_text);
    return m_head;
}

QString THzSpell::PyHeadOf(const QString& text) {
    return walkText(text, false);
}
QString THzSpell::HzSpellOf(const QString& text) {
    return walkText(text, true);
}
