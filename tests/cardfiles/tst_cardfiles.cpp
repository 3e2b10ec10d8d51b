// Loading through the card files library: what the caller can switch on, and
// the words it shows, for every way a load ends.

#include "cardfiles/CardFiles.h"

#include "cards/CardTestHelpers.h"

#include <QTemporaryDir>

using namespace cardfiles;

namespace {

// Each line, the last one too, gets CR LF after it; for example {"a", "b"} gives "a\r\nb\r\n".
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A whole file of twelve lines holding one card; its third line is the title that loads() expects
// to find in the header.
const QByteArray OneCard = crlf({"\"Tovaleksystem V.3\"", "1", "\"Lektion 1\"", "\"14.12.2026\"", "\"Englisch\"",
                                 "\"Buch\"", "\"LA\"", "\"Haus\"", "\"\"", "\"house\"", "\"\"", "\"haus\""});

} // namespace

class TestCardFiles : public QObject {
    Q_OBJECT

private slots:
    void loads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("headerOnly");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("a card file") << OneCard << false << int(Reason::None) << QString();
        QTest::newRow("its header") << OneCard << true << int(Reason::None) << QString();
        QTest::newRow("another first line") << crlf({"\"Tovaleksystem V.2\"", "0"}) << false
                                            << int(Reason::NotACardFile)
                                            << QString::fromUtf8("Keine gültige Sprach- oder Datenlerndatei: die "
                                                                 "erste Zeile ist nicht „Tovaleksystem V.3“.");
        // Dropping 12 bytes removes exactly the last two lines, "\"\"\r\n" (4 bytes) and
        // "\"haus\"\r\n" (8 bytes), so the file ends before its card does; the empty message means
        // only the reason and a non-empty message are checked.
        QTest::newRow("cut short") << OneCard.left(OneCard.size() - 12) << false << int(Reason::Unreadable)
                                   << QString();
        // Empty bytes tell loads() to make a folder named k.vkd in place of a file.
        QTest::newRow("a folder") << QByteArray() << false << int(Reason::Unreadable)
                                  << QString::fromUtf8("Die Datei kann nicht geöffnet werden: das ist ein Ordner.");
    }
    void loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, headerOnly);
        QFETCH(int, reason);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = dir.filePath("k.vkd");
        if (bytes.isEmpty())
            QVERIFY(QDir(dir.path()).mkdir("k.vkd"));
        else
            QVERIFY(writeBytes(path, bytes));
        cards::CardSet set;
        // A title the file never holds shows afterwards whether the read replaced the set.
        set.title = u"vorher";
        const Result result = readCardFile(path, headerOnly, set);
        QCOMPARE(int(result.reason), reason);
        // ok() must agree with the reason, and the status must follow from ok(): Done on success,
        // Failed otherwise.
        QCOMPARE(result.ok(), reason == int(Reason::None));
        QCOMPARE(int(result.status), int(result.ok() ? Status::Done : Status::Failed));
        if (result.ok()) {
            QVERIFY(result.message.isEmpty());
            QCOMPARE(qs(result.header.title), QString("Lektion 1"));
            // Only a full read that went through replaces the set.
            QCOMPARE(qs(set.title), headerOnly ? QString("vorher") : QString("Lektion 1"));
        } else {
            QVERIFY(!result.message.isEmpty());
            // An empty expected message checks only that some message was given.
            if (!message.isEmpty())
                QCOMPARE(result.message, message);
            QCOMPARE(qs(set.title), QString("vorher"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCardFiles)
#include "tst_cardfiles.moc"
