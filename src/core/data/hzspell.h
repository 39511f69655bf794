#pragma once
// Pinyin of Chinese text by table lookup, one reading per character: the
// search codes (`pinyin` columns) of goods, members, warehouses, suppliers and
// staff are the initials, so that typing hyk finds 会员卡. Text is looked up
// by its GBK code; characters without a reading give nothing.

#include <QObject>
#include <QString>

class THzSpell : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString HzText READ HzText WRITE setHzText)
    Q_PROPERTY(QString HzSpell READ HzSpell)
    Q_PROPERTY(QString PyHead READ PyHead)
  public:
    explicit THzSpell(QObject* parent = nullptr) : QObject(parent) {}

    QString HzText() const { return m_text; }
    void setHzText(const QString& text); // clears both results
    // The readings joined by one blank ("hui yuan ka"), computed on first read.
    QString HzSpell() const;
    // The first letter of each reading ("hyk"), computed on first read.
    QString PyHead() const;

    static QString PyHeadOf(const QString& text);
    static QString HzSpellOf(const QString& text);

  private:
    QString m_text;
    mutable QString m_spell;
    mutable QString m_head;
};

// The generated tables (hzspell_data.cpp).
namespace HzSpellData {
extern const int SyllableCount;
// Syllable n (from 1) is entry n - 1: a length byte, then up to six letters.
extern const unsigned char Syllables[][7];
// Syllable number of each GBK code, lead 81..FE by trail 40..FE, 0 for none.
constexpr int LeadCount = 126;
constexpr int TrailCount = 191;
extern const quint16 Index[LeadCount * TrailCount];
} // namespace HzSpellData
