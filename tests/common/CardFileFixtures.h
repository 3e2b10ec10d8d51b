#pragma once
// Card files as bytes, shared by the tests of cardtool and the exchange formats.

#include <QByteArray>
#include <QList>

namespace cardfixtures {

inline QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline const QByteArray WorkedExample = crlf(
    {"\"Tovaleksystem V.3\"", "2", "\"Lektion 1\"", "\"14.12.2026\"", "\"Englisch\"", "\"Buch\"",
     "\"LA\"", "\"Haus\"", "\"das Haus@die H\xE4user\"", "\"house\"", "\"\"", "\"haus\"",
     "\"gehen\"", "\"\"", "\"to go\"", "\"went, gone\"", "\"gou\""});

// All bytes but the quote, inside the fields of one card.
inline QByteArray everyByteFile()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != '"')
            all += char(b);
    }
    return crlf({"\"Tovaleksystem V.3\"", "1", "\"T\"", "\"1.2.2003\"", "\"L\"", "\"S\"",
                 "\"" + all + "\"", "\"" + all + "\"", "\"\x80\x81\"", "\"\r\n\"", "\"\"", "\"" + all.right(100) + "\""});
}

} // namespace cardfixtures
