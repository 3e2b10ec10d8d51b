// The phonetic font's key table against the font and the help window's
// examples: every key an example types gives a sign its language uses, the
// table's example words read as transcriptions, and the font really draws
// each key as the table's sign.

#include "editor/HelpTables.h"
#include "phonetic/PhoneticKeys.h"
#include "platform/Fonts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QRawFont>
#include <QtTest>

using namespace editor;
using namespace phonetic;

namespace {

// The table's example words of one language: key -> {word, typed, reads}.
struct Word {
    QString word, typed, reads;
};

QHash<QChar, Word> wordsOf(const QString& language)
{
    QFile file(QStringLiteral(":/phonetic/PhoneticKeys.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QChar, Word> words;
    const QJsonArray languages = QJsonDocument::fromJson(file.readAll()).object()["languages"].toArray();
    for (const QJsonValue& l : languages) {
        if (l["language"].toString() != language)
            continue;
        for (const QJsonValue& w : l["words"].toArray())
            words.insert(w["key"].toString().at(0),
                         {w["word"].toString(), w["typed"].toString(), w["reads"].toString()});
    }
    return words;
}

// The sign the phonetic font draws for `key` by the table; the key itself when the font keeps it.
QString phoneticSign(QChar key)
{
    for (const PhoneticKey& k : phoneticKeys())
        if (k.key == key)
            return k.sign;
    return QString(key);
}

// What the phonetic font shows for typed keys, by the table.
QString drawn(const QString& typed)
{
    QString out;
    for (QChar c : typed)
        out += phoneticSign(c);
    return out.normalized(QString::NormalizationForm_C);
}

QRawFont phoneticFont()
{
    // Unhinted, so outlines compare as the font has them.
    QFont font = platform::font(platform::PhoneticFontName, 40);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

quint32 glyphOf(const QRawFont& font, const QString& text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

} // namespace

class TestHelpKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::initFonts();
        QVERIFY(!phoneticKeys().isEmpty());
        QCOMPARE(phoneticFont().familyName(), platform::PhoneticFontName);
    }
    void everyExampleKeyGivesASignOfItsLanguage_data();
    void everyExampleKeyGivesASignOfItsLanguage();
    void fontDrawsEveryKeyAsItsSign_data();
    void fontDrawsEveryKeyAsItsSign();
    void plainLettersStayThemselves();
};

void TestHelpKeys::everyExampleKeyGivesASignOfItsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("example");
    // The examples with keys; the last three languages have none.
    const QStringList languages = {"Englisch", "Französisch", "Spanisch", "Italienisch", "Niederländisch"};
    for (int i = 0; i < languages.size(); ++i)
        QTest::newRow(qPrintable(languages[i])) << languages[i] << hilfe3Examples().at(i);
}

void TestHelpKeys::everyExampleKeyGivesASignOfItsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, example);
    const QHash<QChar, Word> words = wordsOf(language);
    const QRawFont font = phoneticFont();
    for (QChar key : example) {
        const QString at = QStringLiteral("key %1").arg(key);
        QVERIFY2(isReassigned(key), qPrintable(at + " draws itself"));
        QVERIFY2(font.supportsCharacter(key), qPrintable(at + ": no glyph in the font"));
        // A word of the language shows the sign in use, and the keys typed for it read right.
        QVERIFY2(words.contains(key), qPrintable(at + ": no example word"));
        const Word& w = words[key];
        QVERIFY2(w.typed.contains(key), qPrintable(at + ": " + w.word + " does not type it"));
        QVERIFY2(w.reads.normalized(QString::NormalizationForm_C).contains(phoneticSign(key)),
                 qPrintable(at + ": " + w.word));
        QCOMPARE(drawn(w.typed), w.reads.normalized(QString::NormalizationForm_C));
    }
}

void TestHelpKeys::fontDrawsEveryKeyAsItsSign_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sign");
    for (const PhoneticKey& k : phoneticKeys())
        QTest::newRow(qPrintable(QString(k.key) + " -> " + k.sign)) << QString(k.key) << k.sign;
}

// The glyph the font has for the key is the sign's glyph; a sign of several
// characters is one glyph made of exactly their pieces, as wide as they stand.
void TestHelpKeys::fontDrawsEveryKeyAsItsSign()
{
    QFETCH(QString, key);
    QFETCH(QString, sign);
    const QRawFont font = phoneticFont();
    const quint32 keyGlyph = glyphOf(font, key);
    QVERIFY(keyGlyph != 0);
    if (sign.size() == 1) {
        QCOMPARE(keyGlyph, glyphOf(font, sign));
        return;
    }
    // The pieces' outlines, side by side or one above the other: as many
    // outline points (a closing point may fall away where two meet), as tall
    // and at least as wide as the pieces stand, as wide a step as theirs.
    int pieces = 0;
    qreal advance = 0, top = 0, bottom = 0, widest = 0;
    for (QChar c : sign) {
        const quint32 g = glyphOf(font, c);
        QVERIFY2(g != 0, qPrintable(QStringLiteral("no glyph for U+%1").arg(c.unicode(), 4, 16, QChar('0'))));
        QVERIFY(g != keyGlyph);
        const QPainterPath piece = font.pathForGlyph(g);
        pieces += piece.elementCount();
        top = qMin(top, piece.boundingRect().top());
        bottom = qMax(bottom, piece.boundingRect().bottom());
        widest = qMax(widest, piece.boundingRect().width());
        if (QChar::combiningClass(c.unicode()) == 0)
            advance += font.advancesForGlyphIndexes(QList<quint32>{g}).first().x();
    }
    const QPainterPath whole = font.pathForGlyph(keyGlyph);
    QVERIFY(qAbs(whole.elementCount() - pieces) <= sign.size());
    QVERIFY(whole.boundingRect().height() >= bottom - top - 1);
    QVERIFY(whole.boundingRect().width() >= widest - 0.5);
    QVERIFY(qAbs(font.advancesForGlyphIndexes(QList<quint32>{keyGlyph}).first().x() - advance) < 0.5);
}

// Transcriptions write most sounds with plain letters: only q and c change.
void TestHelpKeys::plainLettersStayThemselves()
{
    QString changed;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        if (isReassigned(QChar(c)))
            changed += QChar(c);
    QCOMPARE(changed, QStringLiteral("cq"));
    QCOMPARE(phoneticSign(QChar(u'k')), QStringLiteral("k"));
}

QTEST_MAIN(TestHelpKeys)
#include "tst_helpkeys.moc"
