/*
 * Helpers for the card tests: they convert between Qt strings and the card library's UTF-16 text,
 * write and read raw files, build fixed fixture sets and list folders. The worked example comes in
 * two matching forms: the raw file bytes, and the CardSet a reader should build from them. The set
 * form leaves the date empty, so a test that reads the file fills it in before comparing. The
 * sentinel set holds values unlike any fixture, so equality with a saved copy shows that a failed
 * or header-only read left it untouched.
 */
#pragma once
// Small helpers shared by the card library tests.

#include "cards/CardFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

inline QString qs(const cards::Text& text)
{
    // Goes through std::u16string, so card text can be compared and printed by QCOMPARE like any
    // QString.
    return QString::fromStdU16String(text);
}

inline cards::Text tx(const QString& text)
{
    return text.toStdU16String();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; a short write counts as failure,
    // and Truncate drops any older, longer content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return file.readAll();
}

inline std::filesystem::path fsPath(const QString& path)
{
    // Passes the UTF-8 bytes of the QString to std::filesystem::path.
    return std::filesystem::path(path.toStdString());
}

// The lines of the worked example, CR LF each; "ä" as the byte 228.
inline QByteArray workedExampleBytes()
{
    const char* lines[] = {"\"Tovaleksystem V.3\"", "2", "\"Lektion 1\"", "\"14.12.2026\"",
                           "\"Englisch\"", "\"Buch\"", "\"LA\"", "\"Haus\"",
                           "\"das Haus@die H\xE4user\"", "\"house\"", "\"\"", "\"haus\"",
                           "\"gehen\"", "\"\"", "\"to go\"", "\"went, gone\"", "\"gou\""};
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

inline cards::CardSet workedExampleSet()
{
    cards::CardSet set;
    // resize(2) gives three slots, since slot 0 is unused elsewhere in the tests and cards 1 and 2
    // follow.
    set.resize(2);
    set.title = u"Lektion 1";
    set.language = u"Englisch";
    set.source = u"Buch";
    set.fontCode = u"LA";
    set.cards[1] = {u"Haus", u"das Haus@die H\u00e4user", u"house", u"", u"haus"};
    set.cards[2] = {u"gehen", u"", u"to go", u"went, gone", u"gou"};
    return set;
}

// A set that tells whether a read touched it.
inline cards::CardSet sentinelSet()
{
    cards::CardSet set;
    set.resize(1);
    set.title = u"bleibt";
    set.date = u"1.1.2000";
    set.language = u"Latein";
    set.source = u"alt";
    set.fontCode = u"TT";
    set.cards[1] = {u"a", u"b", u"c", u"d", u"e"};
    return set;
}

// Names of all entries in a folder, hidden ones included.
inline QStringList folderEntries(const QString& folder)
{
    // NoDotAndDotDot drops the two navigation entries, so an empty folder gives an empty list;
    // System also takes in entries such as broken symlinks.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
