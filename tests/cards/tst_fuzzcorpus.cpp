// Replays the fuzzer's seed corpus through the reader, so every build checks
// that these inputs are handled cleanly, with or without the fuzzer.

#include "cards/CardFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace cards;

class TestFuzzCorpus : public QObject {
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestFuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(VOKABEL_SOURCE_DIR "/fuzz/corpus"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(names.size() >= 10, qPrintable(corpus.path()));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestFuzzCorpus::replay()
{
    QFETCH(QString, path);
    const std::filesystem::path file(path.toStdString());

    CardSet preview;
    const ReadResult header = ReadCardFile(file, true, preview);
    QVERIFY(preview == CardSet{});

    CardSet set;
    const ReadResult full = ReadCardFile(file, false, set);
    if (full.status != ReadStatus::Valid) {
        QVERIFY(!full.message.empty());
        QVERIFY(set == CardSet{});
        return;
    }
    QCOMPARE(int(header.status), int(ReadStatus::Valid));
    QCOMPARE(set.cardCount, header.header.cardCount);
    QCOMPARE(int(set.cards.size()), set.cardCount + 1);
    QCOMPARE(int(set.cardOrder.size()), set.cardCount + 1);

    // The file reader and the in-memory reader agree.
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    CardSet fromBytes;
    QCOMPARE(int(ReadCardBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())), false,
                               fromBytes)
                     .status),
             int(ReadStatus::Valid));
    QVERIFY(fromBytes == set);

    // A save of what was read reads back as the set the save leaves.
    const EncodedCardSet encoded = EncodeCardSet(set, u"1.1.2001");
    QVERIFY(encoded.ok);
    ApplySaveChanges(set, encoded.changes);
    CardSet saved;
    QCOMPARE(int(ReadCardBytes(encoded.bytes, false, saved).status), int(ReadStatus::Valid));
    QCOMPARE(saved.cardCount, set.cardCount);
    for (int i = 1; i <= set.cardCount; ++i)
        QCOMPARE(saved.cards[std::size_t(i)], set.cards[std::size_t(i)]);
    QVERIFY(saved.title == set.title && saved.fontCode == set.fontCode);
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
