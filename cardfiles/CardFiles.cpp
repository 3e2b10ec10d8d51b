/*
 * Turns the card library's read and encode results, and the faults of the safe save, into one
 * Result with a Reason callers can switch on and a German message. A read hands over the header as
 * far as it got, even when it failed. A save checks the path first, asks before replacing a file
 * already there, and encodes the whole set. It then writes the bytes through saveFileSafely and
 * only after that applies the encoder's changes, so a declined or failed save leaves the set as it
 * was.
 */
#include "cardfiles/CardFiles.h"

#include "cardfiles/QtCardText.h"
#include "cardfiles/SafeSave.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

namespace cardfiles {

const char* const WriteFailedMessage =
    "Fehler beim Schließen der Datei. Bitte erneut versuchen. Es darf z.B. nicht 'a:\\test.vke' "
    "etc. eingegeben werden. Laufwerk und Verzeichnis in den anderen Fenstern anwählen. Bei "
    "Vokabeln von der CD ist zu beachten, daß sie schreibgeschützt sind. Am besten man speichert "
    "sie neu unter anderem Namen. Oder ändert mit entsprechendem Programm ihr Attribut.";

const char* const OverwriteQuestion = "Datei schon da. Soll ich sie überschreiben?";

namespace {

Result done()
{
    return {Status::Done, Reason::None, {}, WriteFault::None, {}};
}

Result failed(Reason reason, const QString& message)
{
    return {Status::Failed, reason, message, WriteFault::None, {}};
}

// The fault's own text follows the general message on a new line, and the fault is kept so a
// caller can tell a full disk from a read-only folder.
Result cannotWrite(WriteFault fault, const QString& path)
{
    Result r = failed(Reason::CannotWrite,
                      QString::fromUtf8(WriteFailedMessage) + QLatin1Char('\n') + writeFaultText(fault, path));
    r.fault = fault;
    return r;
}

} // namespace

Result readCardFile(const std::filesystem::path& path, bool headerOnly, cards::CardSet& set)
{
    cards::ReadResult read = cards::ReadCardFile(path, headerOnly, set);
    Result result = done();
    if (read.status != cards::ReadStatus::Valid) {
        // Only a bad first line becomes NotACardFile; an empty file, a read error or a bad count
        // all become Unreadable.
        const Reason reason =
            read.status == cards::ReadStatus::InvalidFirstLine ? Reason::NotACardFile : Reason::Unreadable;
        result = failed(reason, read.message.empty() ? QStringLiteral("Keine gültige Sprach- oder Datenlerndatei.")
                                                     : QString::fromStdString(read.message));
    }
    // Copied on failure too, so a preview can show what was read.
    result.header = std::move(read.header);
    return result;
}

Result readCardFile(const QString& path, bool headerOnly, cards::CardSet& set)
{
    return readCardFile(toPath(path), headerOnly, set);
}

Result writeCardFile(const QString& path, cards::CardSet& set, const QString& date,
                     const std::function<bool()>& confirmOverwrite)
{
    // An empty path is reported as a missing folder, anything else refused here as no regular
    // file, before any question is asked.
    if (!isReplaceable(path))
        return cannotWrite(path.isEmpty() ? WriteFault::FolderMissing : WriteFault::NotAFile, path);
    // An empty confirmOverwrite counts as a refusal.
    if (QFileInfo::exists(path) && (!confirmOverwrite || !confirmOverwrite()))
        return {Status::Declined, Reason::Declined, {}, WriteFault::None, {}};

    const cards::EncodedCardSet encoded = cards::EncodeCardSet(set, date.toStdU16String());
    if (!encoded.ok)
        return failed(Reason::Unencodable, QString::fromStdString(encoded.message));
    WriteFault fault = WriteFault::None;
    if (!saveFileSafely(path, QByteArrayView(encoded.bytes.data(), qsizetype(encoded.bytes.size())), fault))
        return cannotWrite(fault, path);
    // Only now do the trimmed count, record 0 and the replaced straight quotes reach the set.
    cards::ApplySaveChanges(set, encoded.changes);
    return done();
}

QString today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace cardfiles
