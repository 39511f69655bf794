// Pinyin initials and full spelling.

#include "core/data/dm.h"
#include "core/data/hzspell.h"
#include "datahome.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

class TestPinyin : public QObject {
    Q_OBJECT
  private slots:
    void text_data();
    void text();
    void everyCommonCharacterHasOneReading();
    void levelOneInitialsFollowItsPinyinOrder();
    void propertiesCacheUntilTextChanges();
    void dataModuleOffersInitials_data();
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
    QTest::newRow("simplified readings") << "广开无条袜宁叶体团儿汉厂"
                                         << "gkwtwnyttehc"
                                         << "guang kai wu tiao wa ning ye ti tuan er han chang";
    QTest::newRow("shop readings") << "咖啡番茄纤维止咳"
                                   << "kffqxwzk"
                                   << "ka fei fan qie xian wei zhi ke";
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

// The first level of the common characters (GBK B0A1 to D7F9) is sorted by
// pinyin, so each character's initial is the letter of the stretch it stands
// in. The exceptions are characters with several readings that are sorted
// under a rarer one (弹 dan, 调 diao) while the table keeps the everyday one
// (弹簧 tan, 空调 tiao), and the fixed readings 行 hang and 长 zhang.
void TestPinyin::levelOneInitialsFollowItsPinyinOrder() {
    struct Stretch {
        int first; // GBK code of the first character read with this letter
        char letter;
    };
    const Stretch stretches[] = {
        {0xB0A1, 'a'}, // 啊
        {0xB0C5, 'b'}, // 芭
        {0xB2C1, 'c'}, // 擦
        {0xB4EE, 'd'}, // 搭
        {0xB6EA, 'e'}, // 蛾
        {0xB7A2, 'f'}, // 发
        {0xB8C1, 'g'}, // 噶
        {0xB9FE, 'h'}, // 哈
        {0xBBF7, 'j'}, // 击
        {0xBFA6, 'k'}, // 喀
        {0xC0AC, 'l'}, // 垃
        {0xC2E8, 'm'}, // 妈
        {0xC4C3, 'n'}, // 拿
        {0xC5B6, 'o'}, // 哦
        {0xC5BE, 'p'}, // 啪
        {0xC6DA, 'q'}, // 期
        {0xC8BB, 'r'}, // 然
        {0xC8F6, 's'}, // 撒
        {0xCBFA, 't'}, // 塌
        {0xCDDA, 'w'}, // 挖
        {0xCEF4, 'x'}, // 昔
        {0xD1B9, 'y'}, // 压
        {0xD4D1, 'z'}, // 匝
    };
    // Character and the initial the table gives it instead of its stretch's.
    const QHash<QString, QString> exceptions = {
        {"耙", "p"}, // 耙子 pa, sorted as ba
        {"匙", "s"}, // 钥匙 shi, sorted as chi
        {"幢", "z"}, // 一幢 zhuang, sorted as chuang
        {"弹", "t"}, // 弹簧 tan, sorted as dan
        {"翟", "z"}, // the surname zhai, sorted as di
        {"调", "t"}, // 空调 tiao, sorted as diao
        {"囤", "t"}, // 囤货 tun, sorted as dun
        {"行", "h"}, // fixed reading hang (银行), sorted as xing
        {"长", "z"}, // fixed reading zhang (店长), sorted as chang
        {"槛", "k"}, // 门槛 kan, sorted as jian
        {"咯", "l"}, // the particle lo, sorted as ka
        {"曝", "b"}, // 曝光 bao, sorted as pu
        {"畜", "c"}, // 家畜 chu, sorted as xu
        {"曾", "c"}, // 曾经 ceng, sorted as zeng
        {"粘", "n"}, // 粘稠 nian, sorted as zhan
    };
    QStringDecoder decode("GBK");
    QStringList wrong;
    QSet<QString> seen;
    int count = 0;
    for (int code = 0xB0A1; code <= 0xD7F9; ++code) {
        if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE) continue;
        ++count;
        char letter = 0;
        for (const Stretch& s : stretches)
            if (s.first <= code) letter = s.letter;
        const char pair[] = {char(code >> 8), char(code & 0xFF)};
        const QString c = decode(QByteArray(pair, 2));
        const QString expected = exceptions.value(c, QString(QChar(letter)));
        if (exceptions.contains(c)) seen.insert(c);
        const QString head = THzSpell::PyHeadOf(c);
        if (head != expected)
            wrong << QString("%1 %2 (%3 expected)").arg(c, THzSpell::HzSpellOf(c), expected);
    }
    QCOMPARE(count, 3755);
    QCOMPARE(seen.size(), exceptions.size());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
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

void TestPinyin::dataModuleOffersInitials_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("member card") << "会员卡 VIP"
                                 << "hykVIP";
    QTest::newRow("广州") << "广州"
                          << "gz";
    QTest::newRow("开关") << "开关"
                          << "kg";
    QTest::newRow("无线") << "无线"
                          << "wx";
    QTest::newRow("条码") << "条码"
                          << "tm";
    QTest::newRow("船袜") << "船袜"
                          << "cw";
    QTest::newRow("叶宁") << "叶宁"
                          << "yn";
}

void TestPinyin::dataModuleOffersInitials() {
    QFETCH(QString, text);
    QFETCH(QString, initials);
    DataHome home;
    QCOMPARE(dm->PinyinInitials(text), initials);
}

QTEST_MAIN(TestPinyin)
#include "tst_pinyin.moc"
