/*
 * Checks the platform font helpers against Qt's own font matching. initTestCase records the
 * application font and then runs initFonts twice. Each test then asks the helpers for fonts or
 * sets them on a QLabel, and checks the result with QFontDatabase, QFontInfo or drawn. Fonts are
 * compared by rendering the same text with drawn and comparing the images pixel for pixel, so any
 * difference in shape, size or weight fails.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resolvesToInstalledLookAlike_data();
    void resolvesToInstalledLookAlike();
    void setFamilyKeepsSizeAndName();
    void unknownOrEmptyFamilyIsRefused();
    void phoneticFontDrawsSignsForTypedKeys_data();
    void phoneticFontDrawsSignsForTypedKeys();
    void defaultFontNamesItsFamily();

private:
    QFont m_platformDefault; // the application font before initFonts
};

// Renders text centred, black on white, into a fresh 80 by 60 image, and anything outside the
// image is lost. Two calls give equal images only when the glyphs drawn are identical.
static QImage drawn(const QString& text, const QFont& font)
{
    QImage img(80, 60, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

void TestFonts::initTestCase()
{
    // Read before initFonts runs, so that defaultFontNamesItsFamily can compare against what the
    // platform chose on its own.
    m_platformDefault = QApplication::font();
    platform::initFonts();
    platform::initFonts(); // a second call changes nothing
}

void TestFonts::resolvesToInstalledLookAlike_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected"); // acceptable resolved families, the name itself included
    // Accepted results for Arial: the name itself, if installed, or any of these look-alikes.
    const QStringList sans = { "Arial", "Liberation Sans", "Arimo", "Nimbus Sans" };
    QTest::newRow("Arial") << "Arial" << sans;
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << QStringList{ "Times New Roman", "Liberation Serif", "Tinos", "Nimbus Roman" };
    QTest::newRow("Arial Narrow") << "Arial Narrow"
                                  << QStringList{ "Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow",
                                                  "DejaVu Sans Condensed" };
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << QStringList{ "MS Sans Serif", "Liberation Sans", "DejaVu Sans" };
    // The phonetic font travels inside the program, so both names always find it.
    QTest::newRow("phonetic") << platform::PhoneticFontName << QStringList{ platform::PhoneticFontName };
    // The old name may match itself if installed; otherwise it must land on the phonetic font that
    // ships with the program.
    QTest::newRow("old phonetic") << platform::OldPhoneticFontName
                                  << QStringList{ platform::OldPhoneticFontName, platform::PhoneticFontName };
}

void TestFonts::resolvesToInstalledLookAlike()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    // Resolution depends on the machine's fonts, so the row is skipped, not failed, when no
    // acceptable family is installed.
    bool anyInstalled = false;
    for (const QString& f : expected)
        anyInstalled = anyInstalled || QFontDatabase::families().contains(f, Qt::CaseInsensitive);
    if (!anyInstalled)
        QSKIP("none of the look-alike fonts is installed (fonts-liberation, fonts-dejavu)");

    // The requested size and weight survive whatever family the helper settles on.
    QVERIFY(platform::fontAvailable(name));
    const QFont f = platform::font(name, 9.75, true);
    QCOMPARE(f.pointSizeF(), 9.75);
    QVERIFY(f.bold());
    // QFontInfo reports the family actually matched, which may differ from the requested one.
    const QString resolved = QFontInfo(f).family();
    QVERIFY2(expected.contains(resolved, Qt::CaseInsensitive), qPrintable(name + " -> " + resolved));
    // The font names an installed family, so that Qt does not search for a
    // missing one first; it draws as the name did through the substitution.
    QVERIFY2(QFontDatabase::families().contains(f.family(), Qt::CaseInsensitive), qPrintable(f.family()));
    // byName goes through Qt's own substitution, and the helper's font must draw the test string
    // identically to it.
    QFont byName(name);
    byName.setPointSizeF(20);
    byName.setBold(true);
    QCOMPARE(drawn(QStringLiteral("Wäg@"), platform::font(name, 20, true)), drawn(QStringLiteral("Wäg@"), byName));
}

void TestFonts::phoneticFontDrawsSignsForTypedKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sign");
    // Each row pairs a key as typed in a pronunciation with the phonetic sign, given by its code
    // point, that the font must draw for it.
    QTest::newRow("schwa") << "@" << QString(QChar(0x0259));
    QTest::newRow("eth") << "D" << QString(QChar(0x00F0));
    QTest::newRow("small capital I") << "Ä" << QString(QChar(0x026A));
    QTest::newRow("esh") << "S" << QString(QChar(0x0283));
    QTest::newRow("length") << ":" << QString(QChar(0x02D0));
}

// Pronunciations are stored as typed; the font alone turns them into signs.
void TestFonts::phoneticFontDrawsSignsForTypedKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, sign);
    const QFont phonetic = platform::font(platform::PhoneticFontName, 20);
    QCOMPARE(drawn(typed, phonetic), drawn(sign, phonetic));
    // Arial draws the typed key differently, so the equality above comes from the phonetic font
    // and is not a shared fallback glyph.
    QVERIFY(drawn(typed, phonetic) != drawn(typed, platform::font("Arial", 20)));
    // Other keys draw their own letter (the font is built on DejaVu Sans).
    if (QFontDatabase::families().contains("DejaVu Sans"))
        QCOMPARE(drawn("k", phonetic), drawn("k", QFont("DejaVu Sans", 20)));
}

void TestFonts::setFamilyKeepsSizeAndName()
{
    QLabel label;
    // Size is set first and boldness second, so both family changes below must carry both.
    platform::setFontPointSize(&label, 14.25);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);

    // fontFamilyName reports the requested name even when the label's font names an installed
    // look-alike.
    QVERIFY(platform::setFontFamily(&label, "Times New Roman"));
    QCOMPARE(platform::fontFamilyName(&label), QStringLiteral("Times New Roman"));
    QCOMPARE(label.font().pointSizeF(), 14.25);
    QVERIFY(label.font().bold());

    QVERIFY(platform::setFontFamily(&label, platform::PhoneticFontName));
    QCOMPARE(platform::fontFamilyName(&label), platform::PhoneticFontName);
    platform::setFontPointSize(&label, 15.75);
    QCOMPARE(label.font().pointSizeF(), 15.75);
    QCOMPARE(platform::fontFamilyName(&label), platform::PhoneticFontName);

    // A font set past the helpers is reported as it is.
    label.setFont(QFont("DejaVu Serif"));
    QCOMPARE(platform::fontFamilyName(&label), QStringLiteral("DejaVu Serif"));
}

void TestFonts::unknownOrEmptyFamilyIsRefused()
{
    QLabel label;
    // Starts from a family that succeeds, so the refusals below can be seen to leave it untouched.
    QVERIFY(platform::setFontFamily(&label, "Arial"));
    QVERIFY(!platform::fontAvailable(""));
    QVERIFY(!platform::fontAvailable("No Such Font 4711"));
    QVERIFY(!platform::setFontFamily(&label, ""));
    QVERIFY(!platform::setFontFamily(&label, "No Such Font 4711"));
    QCOMPARE(platform::fontFamilyName(&label), QStringLiteral("Arial"));
}

// A generic default name ("Sans Serif") gives way to the family it stands for,
// which draws the same.
void TestFonts::defaultFontNamesItsFamily()
{
    // The new application font must name the family the platform default resolved to, keep its
    // size, and draw plain and bold text exactly as the default did.
    const QFont now = QApplication::font();
    QCOMPARE(now.family(), QFontInfo(m_platformDefault).family());
    QCOMPARE(now.pointSizeF(), m_platformDefault.pointSizeF());
    QCOMPARE(drawn(QStringLiteral("Wäg@"), now), drawn(QStringLiteral("Wäg@"), m_platformDefault));
    QFont bold = now;
    bold.setBold(true);
    QFont platformBold = m_platformDefault;
    platformBold.setBold(true);
    QCOMPARE(drawn(QStringLiteral("Wäg@"), bold), drawn(QStringLiteral("Wäg@"), platformBold));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
