/*
 * Reads and writes the per-installation log format. Writer buffers numbered records, each ending
 * in a CRC-32 trailer. parse checks every complete line's checksum, sequence and kind, and
 * collects the installation's id and name, set card lists and reviews. File names tie a random
 * installation id to its file. Given a Resume, parse continues the numbering and set knowledge of
 * an earlier read, so a caller can feed only the bytes appended since then.
 */
#include "SyncLog.h"

#include <QRandomGenerator>

#include <zlib.h>

#include <algorithm>

#include <array>
#include <charconv>

namespace lernplan::synclog {

namespace {

const QByteArray FilePrefix = QByteArrayLiteral("lernplan-");
const QByteArray FileSuffix = QByteArrayLiteral(".protokoll");

// Lowercase hex padded to eight digits, e.g. 0x1a gives "0000001a". Checksum trailers therefore
// always take exactly eight characters, which parse relies on, and four of these make a 32-digit
// id.
QByteArray hex8(std::uint32_t value)
{
    return QByteArray::number(value, 16).rightJustified(8, '0');
}

QByteArray encodeName(const QString& name)
{
    // Cleaning before encoding makes the written name what a reader's cleanName would yield.
    // Percent-encoding turns spaces into %20, so the name stays one field. An empty result is
    // written as "-", which parse reads back as an empty name.
    const QByteArray encoded = cleanName(name).toUtf8().toPercentEncoding();
    return encoded.isEmpty() ? QByteArrayLiteral("-") : encoded;
}

bool toInt(QByteArrayView text, qint64& value)
{
    // The length cap and the ptr == end test reject overlong or trailing text. from_chars also
    // reports overflow, and it accepts a leading '-', so callers check signs themselves.
    if (text.isEmpty() || text.size() > 20)
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at single spaces into at most `most` fields; false on more.
int split(QByteArrayView line, QByteArrayView* fields, int most)
{
    // Every space ends a field, so two spaces in a row yield an empty field. The pass at i == size
    // closes the last field. For example, "3 R 1 2" with most 7 gives 4, while an eighth field
    // gives -1.
    int n = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (n == most)
                return -1;
            fields[n++] = line.sliced(start, i - start);
            start = i + 1;
        }
    }
    return n;
}

} // namespace

std::uint32_t crc32(QByteArrayView bytes)
{
    // zlib's, which reads several bytes a step: a log of 100,000 reviews is some 6 MB.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    for (qsizetype at = 0; at < bytes.size();) {
        // zlib takes a uInt length, so long views are fed in pieces of at most 2^30 bytes, each
        // continuing the running crc.
        const uInt chunk = uInt(std::min<qsizetype>(bytes.size() - at, 1 << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), chunk);
        at += chunk;
    }
    return std::uint32_t(crc);
}

bool isInstallationId(QByteArrayView id)
{
    if (id.size() != 32)
        return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QByteArray newInstallationId()
{
    // Random, not the host's name or machine id: two installations may share a host.
    std::array<quint32, 4> words{};
    // Four 32-bit words at eight hex digits each give the 32 lowercase digits isInstallationId
    // demands.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray id;
    for (quint32 word : words)
        id += hex8(word);
    return id;
}

QString fileNameFor(const QByteArray& id)
{
    return QString::fromLatin1(FilePrefix + id + FileSuffix);
}

QByteArray idOfFileName(const QString& name)
{
    const QByteArray bytes = name.toLatin1();
    // The length is checked first, so mid() below always takes exactly the 32 characters between
    // prefix and suffix.
    if (name.size() != FilePrefix.size() + 32 + FileSuffix.size() || !bytes.startsWith(FilePrefix)
        || !bytes.endsWith(FileSuffix))
        return {};
    const QByteArray id = bytes.mid(FilePrefix.size(), 32);
    return isInstallationId(id) ? id : QByteArray();
}

QString cleanName(const QString& name)
{
    QString clean;
    for (QChar c : name)
        clean += c.isPrint() ? c : QChar(u' ');
    clean = clean.simplified();
    if (clean.size() > MaxNameLength)
        clean.truncate(MaxNameLength);
    return clean;
}

void Writer::record(const QByteArray& body)
{
    // Pre-increment numbers the first record after lastSeq 0 as 1. The checksum covers "<seq>
    // <body>", e.g. "5 R 2 7 …", and is appended after one space with the line end.
    const QByteArray line = QByteArray::number(++m_seq) + ' ' + body;
    m_bytes += line + ' ' + hex8(crc32(line)) + '\n';
}

void Writer::installation(const QByteArray& id, const QString& name)
{
    record("I " + QByteArray::number(Version) + ' ' + id + ' ' + encodeName(name));
}

void Writer::name(const QString& name)
{
    record("N " + encodeName(name));
}

void Writer::set(qint64 set, const std::vector<CardKey>& cards)
{
    const QByteArray number = QByteArray::number(set);
    record("S " + number + ' ' + QByteArray::number(qint64(cards.size())));
    // A list is cut into C records of KeysPerLine keys: 600 cards give an S record for 600, then C
    // records of 256, 256 and 88. An empty set writes only the S record.
    for (std::size_t at = 0; at < cards.size(); at += KeysPerLine) {
        QByteArray keys;
        for (std::size_t i = at; i < cards.size() && i < at + KeysPerLine; ++i) {
            if (i > at)
                keys += ',';
            keys += QByteArray::number(cards[i]);
        }
        record("C " + number + ' ' + keys);
    }
}

void Writer::review(qint64 set, CardKey card, qint64 timeMs, int grade)
{
    record("R " + QByteArray::number(set) + ' ' + QByteArray::number(card) + ' ' + QByteArray::number(timeMs) + ' '
           + QByteArray::number(grade));
}

Parsed parse(QByteArrayView bytes, qint64 nowMs, const Resume* resume)
{
    Parsed parsed;
    if (resume)
        parsed.lastSeq = resume->lastSeq;
    // Sets count as known if listed earlier in this read or in the resume's list, which must be
    // sorted for binary_search.
    auto setKnown = [&](qint64 set) {
        return parsed.sets.count(set)
               || (resume && std::binary_search(resume->knownSets.begin(), resume->knownSets.end(), set));
    };
    qint64 lineNumber = 0;
    qint64 cardsHeld = 0;
    // The set whose list is being read, and how many keys it still lacks.
    qint64 openSet = 0;
    qint64 lacking = 0;
    std::vector<CardKey> list;
    auto fail = [&](const char* why) {
        parsed.error = QStringLiteral("Zeile %1: %2").arg(lineNumber).arg(QString::fromUtf8(why));
        return parsed;
    };
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', at);
        ++lineNumber;
        // A trailing line without its line end stops the read unless it already exceeds MaxLine.
        // wholeBytes then still marks the end of the last whole record, where the next read should
        // begin.
        if (end < 0) {
            if (bytes.size() - at > MaxLine)
                return fail("zu lang");
            break; // not yet whole: read again next time
        }
        const QByteArrayView line = bytes.sliced(at, end - at);
        at = end + 1;
        if (line.size() > MaxLine)
            return fail("zu lang");
        // Ten bytes is the least a line can hold: one body byte, a space and eight hex digits. The
        // space must sit ninth from the end.
        if (line.size() < 10 || line[line.size() - 9] != ' ')
            return fail("ohne Prüfsumme");
        const QByteArrayView body = line.first(line.size() - 9);
        qint64 crc = 0;
        const QByteArrayView crcText = line.last(8);
        const auto [ptr, ec] = std::from_chars(crcText.data(), crcText.data() + 8, crc, 16);
        if (ec != std::errc() || ptr != crcText.data() + 8 || std::uint32_t(crc) != crc32(body))
            return fail("Prüfsumme falsch");
        std::array<QByteArrayView, 7> f;
        const int n = split(body, f.data(), int(f.size()));
        qint64 seq = 0;
        // Numbering must continue exactly from lastSeq, which starts at resume->lastSeq when
        // resuming. A gap or repeat fails the whole file.
        if (n < 2 || !toInt(f[0], seq) || seq != parsed.lastSeq + 1)
            return fail("Nummer nicht in Folge");
        if (f[1].size() != 1)
            return fail("unbekannte Art");
        const char kind = f[1][0];
        // The header is required at sequence 1 and forbidden anywhere else.
        if ((seq == 1) != (kind == 'I'))
            return fail("Kopf fehlt");
        // Once an S record announces cards, only C records may follow until all of them have
        // arrived.
        if (lacking > 0 && kind != 'C')
            return fail("Kartenliste unvollständig");
        qint64 a = 0, b = 0, c = 0, d = 0;
        switch (kind) {
        case 'I':
            if (n != 5 || !toInt(f[2], a) || a != Version || !isInstallationId(f[3]))
                return fail("Kopf unbekannter Art");
            parsed.id = f[3].toByteArray();
            [[fallthrough]];
        case 'N': {
            const QByteArrayView encoded = f[n - 1];
            if ((kind == 'N' && n != 3) || encoded.size() > MaxNameLength * 12)
                return fail("Name unlesbar");
            parsed.named = true;
            parsed.name = encoded == "-" ? QString()
                                         : cleanName(QString::fromUtf8(QByteArray::fromPercentEncoding(
                                               encoded.toByteArray())));
            break;
        }
        case 'S':
            if (n != 4 || !toInt(f[2], a) || !toInt(f[3], b) || a < 1 || b < 0 || b > MaxSetCards)
                return fail("Kartei unlesbar");
            // Only a new set number counts toward MaxSets. A repeated S for a known set replaces
            // its list.
            if (!parsed.sets.count(a) && qint64(parsed.sets.size()) >= MaxSets)
                return fail("zu viele Karteien");
            cardsHeld += b;
            // The sum includes repeated lists of the same set, capped at MaxSets * 10, that is
            // 1,000,000 cards per read.
            if (cardsHeld > MaxSets * 10)
                return fail("zu viele Karten");
            openSet = a;
            lacking = b;
            list.clear();
            list.reserve(std::size_t(b));
            // With no C records to come, an empty list is stored at once.
            if (lacking == 0)
                parsed.sets[openSet] = {};
            break;
        case 'C': {
            if (n != 4 || !toInt(f[2], a) || a != openSet || lacking == 0)
                return fail("Kartenliste ohne Kartei");
            QByteArrayView keys = f[3];
            while (!keys.isEmpty()) {
                qsizetype comma = keys.indexOf(',');
                const QByteArrayView key = comma < 0 ? keys : keys.first(comma);
                if (!toInt(key, a) || lacking == 0)
                    return fail("Kartenliste unlesbar");
                list.push_back(a);
                --lacking;
                keys = comma < 0 ? QByteArrayView() : keys.sliced(comma + 1);
            }
            // A list is stored only when complete, so one still lacking keys when the bytes end is
            // not kept.
            if (lacking == 0)
                parsed.sets[openSet] = std::move(list);
            break;
        }
        case 'R':
            if (n != 6 || !toInt(f[2], a) || !toInt(f[3], b) || !toInt(f[4], c) || !toInt(f[5], d))
                return fail("Wiederholung unlesbar");
            if (!setKnown(a))
                return fail("Wiederholung einer unbekannten Kartei");
            // Times must lie between EarliestMs and nowMs plus two days.
            if (c < EarliestMs || c > nowMs + FutureSlackMs)
                return fail("Zeit außerhalb jeder Vernunft");
            if (d < 1 || d > 4)
                return fail("Note außerhalb von 1 bis 4");
            parsed.reviews.push_back({seq, a, b, c, int(d)});
            break;
        default:
            return fail("unbekannte Art");
        }
        // lastSeq and wholeBytes advance only past records that passed every check.
        parsed.lastSeq = seq;
        parsed.wholeBytes = at;
    }
    if (!resume && parsed.lastSeq > 0 && parsed.id.isEmpty())
        return fail("Kopf fehlt");
    return parsed;
}

} // namespace lernplan::synclog
