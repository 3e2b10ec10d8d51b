#pragma once
// One installation's review log in the sync folder: a text file only that
// installation writes, and only at its end, so a sync engine never sees two
// writers of one file and never makes a conflict copy.
//
// One record a line: "<seq> <kind> <fields…> <crc>\n". seq counts the
// file's records from 1 without gaps; crc is the CRC-32 (8 hex digits) of
// the bytes before the space in front of it. A last line without its line
// end is one the engine or the writer has not finished: it is left for the
// next read. Kinds:
//   I <version> <id> <name>      the first record: format, installation, its name
//   N <name>                     the learner named the installation anew
//   S <set> <count>              a set's card list follows (it replaces an earlier one)
//   C <set> <key>,<key>,…        part of that list
//   R <set> <card> <ms> <grade>  a review: time in ms since 1970 (UTC), grade 1–4
// A set is the writer's own number; sets are matched across installations
// by their cards. Names are percent-encoded UTF-8.
//
// Another installation's file is input from elsewhere: the reader keeps to
// bounds (line length, file size, dates, grades, counts) and gives up on
// the whole file at the first record that breaks a rule.

#include "CardKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace lernplan::synclog {

constexpr int Version = 1;
constexpr qsizetype MaxLine = 8192;
constexpr qint64 MaxFileSize = 64LL * 1024 * 1024; // some 1.1 million reviews
constexpr int KeysPerLine = 256;
constexpr qint64 MaxSetCards = 100000;
constexpr qint64 MaxSets = 100000;
constexpr int MaxNameLength = 64;
// Reviews before this moment (2000-01-01 UTC) are not a learner's.
constexpr qint64 EarliestMs = 946684800000LL;
// A clock a little ahead is tolerated, a review days in the future is not.
constexpr qint64 FutureSlackMs = 2LL * 24 * 3600 * 1000;

std::uint32_t crc32(QByteArrayView bytes);

// An installation's id: 32 lowercase hex digits.
bool isInstallationId(QByteArrayView id);
QByteArray newInstallationId();
// The file of an installation in the folder, and the id a file name stands for
// (empty for any other name: the engine's own files, conflict copies, …).
QString fileNameFor(const QByteArray& id);
QByteArray idOfFileName(const QString& name);

// A name as the learner typed it, fit for a record: control characters gone, trimmed, bounded.
QString cleanName(const QString& name);

struct Review {
    qint64 seq = 0;
    qint64 set = 0;
    CardKey card = 0;
    qint64 timeMs = 0;
    int grade = 0;
};

// Writes records with consecutive numbers after `lastSeq`.
class Writer {
public:
    explicit Writer(qint64 lastSeq)
        : m_seq(lastSeq)
    {
    }
    void installation(const QByteArray& id, const QString& name);
    void name(const QString& name);
    void set(qint64 set, const std::vector<CardKey>& cards);
    void review(qint64 set, CardKey card, qint64 timeMs, int grade);

    qint64 lastSeq() const { return m_seq; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    qint64 m_seq;
    QByteArray m_bytes;
    void record(const QByteArray& body);
};

struct Parsed {
    QByteArray id;
    QString name;
    bool named = false; // a record named the installation
    std::map<qint64, std::vector<CardKey>> sets; // the newest list of each set
    std::vector<Review> reviews;                 // in file order
    qint64 lastSeq = 0;
    qint64 wholeBytes = 0; // the bytes up to the end of the last whole record
    QString error;         // German, naming the line; empty when the file is sound
    bool ok() const { return error.isEmpty(); }
};

// Where an earlier read stopped, to read only what came after it: the
// last record read, and the sets named before it (their lists are not
// read again; reviews of them are taken as they come).
struct Resume {
    qint64 lastSeq = 0;
    std::vector<qint64> knownSets; // sorted
};

// Reads a file's bytes, or with `resume` the bytes after the last whole
// record of an earlier read; `nowMs` bounds the review times.
Parsed parse(QByteArrayView bytes, qint64 nowMs, const Resume* resume = nullptr);

} // namespace lernplan::synclog
