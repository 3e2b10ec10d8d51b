/*
 * Builds the one text a screen reader hears for the faces in view, a group of sentences per face
 * in list order. Each shown face is flattened to one line, and its phonetic keys are turned into
 * IPA through exchange::keysToIpa; end marks are added only where missing, and covered or empty
 * faces get short fixed sentences.
 */
#include "learners/FaceAnnouncement.h"

#include "exchange/Pronunciation.h"

#include <QRegularExpression>

namespace learners {

namespace {

// One line, blanks where the card breaks lines.
QString oneLine(const QString& text)
{
    // Each run of line breaks, with the blanks around it, becomes one blank: "Haus \r\n Tür" reads
    // "Haus Tür".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

// Ends a sentence unless it already ends with a mark of its own.
QString sentence(const QString& s)
{
    if (s.isEmpty())
        return s;
    const QChar last = s.back();
    // A colon counts as an end as well, so no period is added after it.
    return (last == u'.' || last == u'!' || last == u'?' || last == u':') ? s : s + u'.';
}

} // namespace

QString announcement(const QList<FaceInView>& faces)
{
    QStringList parts;
    for (const FaceInView& f : faces) {
        if (f.covered) {
            parts << f.side + QStringLiteral(" abgedeckt.");
            continue;
        }
        QString line = f.side + QStringLiteral(": ");
        const QString word = oneLine(f.word);
        const QString phonetic = oneLine(QString::fromStdU16String(exchange::keysToIpa(f.phonetic.toStdU16String())));
        const QString text = oneLine(f.text);
        if (word.isEmpty() && phonetic.isEmpty() && text.isEmpty()) {
            parts << line + QStringLiteral("leer.");
            continue;
        }
        line += word;
        if (!phonetic.isEmpty())
            line += (word.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Lautschrift ") + phonetic;
        line = sentence(line);
        if (!text.isEmpty())
            line += u' ' + sentence(text);
        parts << line;
    }
    return parts.join(u' ');
}

} // namespace learners
