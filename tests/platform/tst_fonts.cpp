#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resolvesToInstalledLookAlike_data();
    void resolvesToInstalledLookAlike();
    void setFamilyKeepsSizeAndName();
    void unknownOrEmptyFamilyIsRefused();
};

void TestFonts::initTestCase()
{
    platform::initFonts();
    platform::initFonts(); // a second call changes nothing
}

void TestFonts::resolvesToInstalledLookAlike_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected"); // acceptable resolved families, the name itself included
    const QStringList sans = { "Arial", "Liberation Sans", "Arimo", "Nimbus Sans" };
    QTest::newRow("Arial") << "Arial" << sans;
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << QStringList{ "Times New Roman", "Liberation Serif", "Tinos", "Nimbus Roman" };
    QTest::newRow("Arial Narrow") << "Arial Narrow"
                                  << QStringList{ "Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow",
                                                  "DejaVu Sans Condensed" };
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << QStringList{ "MS Sans Serif", "Liberation Sans", "DejaVu Sans" };
    QTest::newRow("phonetic") << platform::PhoneticFontName
                              << QStringList{ platform::PhoneticFontName, "DejaVu Sans" };
    QTest::newRow("old phonetic") << platform::OldPhoneticFontName
                                  << QStringList{ platform::OldPhoneticFontName, "DejaVu Sans" };
}

void TestFonts::resolvesToInstalledLookAlike()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    bool anyInstalled = false;
    for (const QString& f : expected)
        anyInstalled = anyInstalled || QFontDatabase::families().contains(f, Qt::CaseInsensitive);
    if (!anyInstalled)
        QSKIP("none of the look-alike fonts is installed (fonts-liberation, fonts-dejavu)");

    QVERIFY(platform::fontAvailable(name));
    const QFont f = platform::font(name, 9.75, true);
    QCOMPARE(f.pointSizeF(), 9.75);
    QVERIFY(f.bold());
    const QString resolved = QFontInfo(f).family();
    QVERIFY2(expected.contains(resolved, Qt::CaseInsensitive), qPrintable(name + " -> " + resolved));
}

void TestFonts::setFamilyKeepsSizeAndName()
{
    QLabel label;
    platform::setFontPointSize(&label, 14.25);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);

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
    QVERIFY(platform::setFontFamily(&label, "Arial"));
    QVERIFY(!platform::fontAvailable(""));
    QVERIFY(!platform::fontAvailable("No Such Font 4711"));
    QVERIFY(!platform::setFontFamily(&label, ""));
    QVERIFY(!platform::setFontFamily(&label, "No Such Font 4711"));
    QCOMPARE(platform::fontFamilyName(&label), QStringLiteral("Arial"));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
