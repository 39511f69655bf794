// Pinyin initials and full spelling.

#include "core/data/dm.h"
#include "core/data/hzspell.h"
#include "testhome.h"

#include <QStringDecoder>
#include <QTest>

class TestPinyin : public QObject {
    Q_OBJECT
  private slots:
    void text_data();
    void text();
    void gbkBytes_data();
    void gbkBytes();
    void everyCommonCharacterHasOneReading();
    void propertiesCacheUntilTextChanges();
    void dataModuleOffersInitials();
};

void TestPinyin::text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("spelling");
    QTest::newRow("member card") << "会员卡"
                                 << "hyk"
                                 << "hui yuan ka";
    QTest::newRow("ascii passes, blank dropped") << "A-1号 red"
                                                 << "A-1hred"
                                                 << "A - 1 hao r e d";
    QTest::newRow("one reading, no context") << "重庆"
                                             << "zq"
                                             << "zhong qing";
    QTest::newRow("common readings") << "啊阿中行长张零壹"
                                     << "aazhzzly"
                                     << "a a zhong hang zhang zhang ling yi";
    QTest::newRow("full-width brackets and digit") << "（１）"
                                                   << "(1)"
                                                   << "( 1 )";
    QTest::newRow("circled one") << "①号"
                                 << "1h"
                                 << "1 hao";
    QTest::newRow("enclosed ten and Roman twelve") << "⑩Ⅻ"
                                                   << "11"
                                                   << "10 12";
    QTest::newRow("Greek") << "αΘψ"
                           << "atp"
                           << "a th ps";
    QTest::newRow("signs without reading") << "a'b,c/d;e=f\\g_h`i{j}k|l~m"
                                           << "abcdefghijklm"
                                           << "a b c d e f g h i j k l m";
    QTest::newRow("kept signs") << "!?\"#$%&()*+-.:<>@[]^"
                                << "!?\"#$%&()*+-.:<>@[]^"
                                << "! ? \" # $ % & ( ) * + - . : < > @ [ ] ^";
    QTest::newRow("full-width signs without reading") << "，。！＋"
                                                      << ""
                                                      << "";
    QTest::newRow("outside GBK gives nothing") << "会😀员€é"
                                               << "hy"
                                               << "hui yuan";
    QTest::newRow("unit characters") << "兡瓸"
                                     << "bb"
                                     << "baike baiwa";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPinyin::text() {
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QFETCH(QString, spelling);
    QCOMPARE(THzSpell::PyHeadOf(text), initials);
    QCOMPARE(THzSpell::HzSpellOf(text), spelling);
    // The same text handed over as GBK bytes reads the same (where GBK holds it all).
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text);
    if (!gbk.hasError()) QCOMPARE(THzSpell::PyHeadOfGbk(bytes), initials);
}

void TestPinyin::gbkBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("initials");
    QTest::newRow("lead byte before a low byte eats it") << QByteArray("\xBB\x31\xBB\xE1") << "h";
    QTest::newRow("lone lead byte at the end") << QByteArray("a\xBB") << "a";
    QTest::newRow("lone 0x80") << QByteArray("\x80z") << "z";
    QTest::newRow("code without reading") << QByteArray("\xA1\xA1x") << "x";
    QTest::newRow("trail byte FF") << QByteArray("\xB0\xFFq") << "q";
}

void TestPinyin::gbkBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, initials);
    QCOMPARE(THzSpell::PyHeadOfGbk(bytes), initials);
}

// Every character of the two common levels (GBK rows B0 to F7) gets one
// lower-case initial and a spelling of letters only.
void TestPinyin::everyCommonCharacterHasOneReading() {
    QStringDecoder decode("GBK");
    QStringList missing;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9) continue; // the level-one row ends early
            const char pair[] = {char(lead), char(trail)};
            const QString c = decode(QByteArray(pair, 2));
            const QString head = THzSpell::PyHeadOf(c);
            const QString spell = THzSpell::HzSpellOf(c);
            const bool ok =
                head.size() == 1 && head.at(0).isLower() && spell.startsWith(head) &&
                std::all_of(spell.begin(), spell.end(), [](QChar ch) { return ch >= 'a' && ch <= 'z'; });
            if (!ok) missing << c;
        }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join("")));
}

void TestPinyin::propertiesCacheUntilTextChanges() {
    THzSpell spell;
    spell.setProperty("HzText", "会员");
    QCOMPARE(spell.property("PyHead").toString(), QString("hy"));
    QCOMPARE(spell.property("HzSpell").toString(), QString("hui yuan"));
    spell.setProperty("HzText", "卡");
    QCOMPARE(spell.PyHead(), QString("k"));
    QCOMPARE(spell.HzSpell(), QString("ka"));
    spell.setHzText("");
    QCOMPARE(spell.PyHead(), QString());
    spell.setHzText("零");
    QCOMPARE(spell.PyHead(), QString("l"));
}

void TestPinyin::dataModuleOffersInitials() {
    TestHome home;
    QCOMPARE(dm->PinyinInitials("会员卡 VIP"), QString("hykVIP"));
}

QTEST_MAIN(TestPinyin)
#include "tst_pinyin.moc"
