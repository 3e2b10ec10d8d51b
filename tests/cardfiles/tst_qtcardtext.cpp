// Texts and paths between the card library and Qt: what goes over comes back
// whole, and a path the user picked opens the file the library reads.

#include "cardfiles/QtCardText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

class TestCardTextConv : public QObject {
    Q_OBJECT
private slots:
    void textsGoBothWays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("German letters and the euro") << QStringLiteral("Grüße aus Köln: 5 €");
        QTest::newRow("line break mark and carriage return") << QStringLiteral("erste Zeile@zweite\r\ndritte");
        QTest::newRow("beyond 16 bits") << QStringLiteral("Noten: \U0001D11E");
        QTest::newRow("the five bytes the code page leaves undefined")
            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    }
    void textsGoBothWays()
    {
        QFETCH(QString, text);
        const cards::Text card = cardfiles::toCardText(text);
        QCOMPARE(card.size(), std::size_t(text.size())); // UTF-16 units, as the card set holds them
        QCOMPARE(cardfiles::toQString(card), text);
    }

    void pathsOpenTheFileAndComeBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Übungen ä/Lektion ß 1.vkd"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Tovaleksystem");
        f.close();

        // Native separators, as the lists show paths, reach the same file.
        std::ifstream in(cardfiles::toPath(QDir::toNativeSeparators(path)), std::ios::binary);
        QVERIFY(in.good());
        std::string first;
        in >> first;
        QCOMPARE(first, std::string("Tovaleksystem"));
        QCOMPARE(cardfiles::fromPath(cardfiles::toPath(path)), path);
    }
};

QTEST_MAIN(TestCardTextConv)
#include "tst_qtcardtext.moc"
