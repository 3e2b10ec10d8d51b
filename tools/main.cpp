// cardtool: check, dump, build, copy, export and import card files from the
// command line.

#include "cardfiles/CardFiles.h"
#include "cardfiles/SafeSave.h"
#include "apkg/Apkg.h"
#include "apkg/ImportKind.h"
#include "apkg/PlanProgress.h"
#include "exchange/Exchange.h"
#include "cards/Cp1252.h"
#include "tools/JsonFormat.h"
#include "tools/Lernplan.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// The one card set of a run. It is never destroyed: the process ends right
// after its command, and freeing some 160 000 texts one by one would only
// add to the time a large file takes.
cards::CardSet& theSet()
{
    // The set is created on the first call and shared by every command; import moves its result
    // into it and build fills it from JSON.
    static cards::CardSet* set = new cards::CardSet;
    return *set;
}

// The file a command reads, for a message that has no other place to name it.
std::string& inputInUse()
{
    // Set before a command reads anything, so the out-of-memory handler in main can name the file.
    static std::string name;
    return name;
}

// These match the last line of the usage text: 0 for success, 1 for a failed command, 2 for wrong
// arguments.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Printed in full after every usage error and for help.
const char* const Usage =
    "Aufruf:\n"
    "  cardtool check DATEI\n"
    "      liest die ganze Kartendatei und gibt die Kartenzahl aus\n"
    "  cardtool dump [--header-only] DATEI\n"
    "      gibt die Kartei als JSON (UTF-8) aus; --header-only nur die Kopfdaten\n"
    "  cardtool build JSON AUSGABE [--date TEXT] [--force]\n"
    "      schreibt die Kartei aus der JSON-Datei als Kartendatei\n"
    "  cardtool copy EINGABE AUSGABE [--date TEXT] [--force]\n"
    "      liest eine Kartendatei ganz und schreibt sie neu\n"
    "  cardtool export DATEI TABELLE [--force]\n"
    "      schreibt die Kartei als Tabelle (UTF-8, Tabulatoren, HTML), die Anki so einliest;\n"
    "      die Aussprache als IPA; endet TABELLE auf .apkg, als Anki-Paket: Notiztyp\n"
    "      \"Vokabelsuite\" mit den fünf Feldern, ein Stapel mit dem Titel der Kartei\n"
    "  cardtool import TABELLE AUSGABE [--date TEXT] [--ersatz ZEICHEN] [--kopfzeile | --keine-kopfzeile] [--felder LISTE] [--ohne-lernstand] [--force]\n"
    "      baut eine Kartendatei aus einer solchen Tabelle, aus einer Textdatei von Anki\n"
    "      oder aus einer Tabelle mit zwei bis fünf Spalten (Tabulator, Semikolon oder\n"
    "      Komma als Trenner, UTF-8 oder Windows-1252): Deutsch, Vokabel, Text für Deutsch,\n"
    "      Text für die Vokabel, Aussprache (Lautschrift-Tasten oder IPA); oder aus einem\n"
    "      Anki-Paket (.apkg): die ersten Felder des Notiztyps werden die Felder der Karte,\n"
    "      HTML wird Text, Medien werden genannt und übergangen; Wiederholungen und fällige\n"
    "      Tage des Pakets kommen in den Lernplan der neuen Kartei (der dafür eingeschaltet wird)\n"
    "  cardtool lernplan DATEI | --replay PROTOKOLL | --optimieren PROTOKOLL | --protokoll DATEI\n"
    "      neue, heute und an den nächsten 7 Tagen fällige Karten des Lernplans der Kartei;\n"
    "      --replay: rechnet ein Protokoll (Karte, Datum JJJJ-MM-TT, Note 1 oder 3; Tabulatoren)\n"
    "      durch und gibt je Wiederholung Stabilität, Schwierigkeit und Abstand in Tagen aus;\n"
    "      mit Zeit (JJJJ-MM-TT HH:MM, UTC, Note 1 bis 4) samt Lernschritten, je Zeile\n"
    "      Stabilität, Schwierigkeit, fällig (UTC) und Stand\n"
    "      --optimieren: passt die 21 Parameter von FSRS-6 an ein solches Protokoll an (Noten 1\n"
    "      bis 4, das Datum auch mit Uhrzeit JJJJ-MM-TT HH:MM in UTC) und gibt sie in einer Zeile aus;\n"
    "      --protokoll: die Wiederholungen der Kartei von allen Rechnern (Karte, Zeit in UTC, Note)\n"
    "  cardtool lernplan --abgleich ORDNER [--name NAME]\n"
    "      hält den Lernplan über ORDNER mit anderen Rechnern im Gleichschritt (ein Ordner, den\n"
    "      Syncthing, Nextcloud oder ein Netzlaufwerk abgleicht); \"-\" schaltet das aus;\n"
    "      --name: wie dieser Rechner bei den anderen heißt\n"
    "  cardtool --version\n"
    "\n"
    "--date TEXT  Datum für die Kopfdaten (sonst: beim Import das der Tabelle, sonst heute,\n"
    "             im kurzen Datumsformat des Systems)\n"
    "--ersatz ZEICHEN  beim Import für jedes Zeichen, das eine Kartendatei nicht fassen kann\n"
    "             (sonst werden sie alle genannt, und nichts wird geschrieben)\n"
    "--kopfzeile, --keine-kopfzeile  die erste Zeile nennt die Spalten, oder sie ist eine Karte\n"
    "             (sonst: erkannt an den Namen der Felder oder einer Sprache)\n"
    "--felder LISTE  beim Import eines Anki-Pakets: die Nummern der Notizfelder für Deutsch,\n"
    "             Vokabel, Text für Deutsch, Text für die Vokabel und Aussprache, mit Kommas\n"
    "             getrennt, 0 für keines (sonst vorgeschlagen: nach den Namen der Felder, dem\n"
    "             Feld, das deutsch aussieht, und der Reihenfolge; auch für Tabellen ohne\n"
    "             Spaltennamen; die Zuordnung steht auf stderr)\n"
    "--ohne-lernstand  beim Import eines Anki-Pakets: Wiederholungen und Fälligkeiten nicht in\n"
    "             den Lernplan übernehmen\n"
    "--force      eine vorhandene AUSGABE überschreiben (sonst bleibt sie unverändert)\n"
    "\n"
    "Ende mit 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschen Argumenten.\n";

// Prints the problem, a blank line and the whole usage text on stderr, and returns 2 so a caller
// can return it directly.
int usageError(const std::string& problem)
{
    std::fprintf(stderr, "cardtool: %s\n\n%s", problem.c_str(), Usage);
    return ExitUsage;
}

int failure(const std::string& where, const std::string& message)
{
    // The message has the form "cardtool: WHERE: MESSAGE". The function returns 1, so every
    // failing path ends with a single return of failure(...).
    std::fprintf(stderr, "cardtool: %s: %s\n", where.c_str(), message.c_str());
    return ExitFailed;
}

// The arguments reach the parser as Latin-1, one character for each byte, so
// that file names come back byte for byte whatever their encoding.
QString fromBytes(const char* argument)
{
    // Latin-1 maps each byte to the character of the same value, and toBytes maps it back, so a
    // two-byte UTF-8 letter becomes two characters and returns as the same two bytes.
    return QString::fromLatin1(argument);
}

std::string toBytes(const QString& argument)
{
    return argument.toLatin1().toStdString();
}

// The optional members stay empty when their option is not given, so callers can tell an absent
// option from an empty text. headerRow is set only when --kopfzeile or --keine-kopfzeile is given,
// and it is true for --kopfzeile.
struct Arguments {
    std::vector<std::string> positional; // as typed
    bool headerOnly = false;
    bool force = false;
    std::optional<std::string> date;
    std::optional<std::string> standIn;
    std::optional<bool> headerRow;
    std::optional<std::string> fields;
    bool withoutProgress = false;
};

// Qt tells what is wrong but not where; the message names the first argument
// at fault as it was typed.
std::string describeProblem(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    // Walks the typed arguments up to "--". Positionals and a lone "-" are passed over. A short
    // option gets an empty name and so is reported as unknown, as is a flag given "=value". A
    // valued option at the very end needs a text; "--date" last gives "--date braucht einen Text".
    // The ++i skips the argument that holds the value.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
            continue;
        const QString name = argument.startsWith(QLatin1String("--"))
                                 ? argument.mid(2).section(QLatin1Char('='), 0, 0)
                                 : QString();
        const auto option = std::find_if(options.begin(), options.end(), [&](const auto& o) {
            return o.names().contains(name);
        });
        const bool withValue = argument.contains(QLatin1Char('='));
        if (name.isEmpty() || option == options.end()
            || (withValue && option->valueName().isEmpty()))
            return "unbekannte Option " + toBytes(argument);
        if (!withValue && !option->valueName().isEmpty() && ++i == arguments.size())
            return toBytes(argument) + " braucht einen Text";
    }
    // Reached when no typed argument explains why Qt failed.
    return "falsche Argumente";
}

// Options may stand anywhere after the command; "--" ends them.
bool parseArguments(int argc, char** argv, bool allowHeaderOnly, bool allowForce, bool allowDate,
                    bool allowStandIn, Arguments& args, std::string& problem)
{
    // All options are built, but only the allowed ones go to the parser, so "--force" after dump
    // is reported as an unknown option.
    const QCommandLineOption standIn(QStringLiteral("ersatz"), QString(), QStringLiteral("ZEICHEN"));
    const QCommandLineOption headerRow(QStringLiteral("kopfzeile"));
    const QCommandLineOption noHeaderRow(QStringLiteral("keine-kopfzeile"));
    const QCommandLineOption fields(QStringLiteral("felder"), QString(), QStringLiteral("LISTE"));
    const QCommandLineOption headerOnly(QStringLiteral("header-only"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption withoutProgress(QStringLiteral("ohne-lernstand"));
    QList<QCommandLineOption> options;
    if (allowHeaderOnly)
        options << headerOnly;
    if (allowForce)
        options << force;
    if (allowDate)
        options << date;
    if (allowStandIn)
        options << standIn << headerRow << noHeaderRow << fields << withoutProgress;
    QCommandLineParser parser;
    parser.addOptions(options);
    QStringList arguments;
    // The loop starts at argv[2] because argv[1] is the command, which is not an argument of the
    // command itself. argv[0] is put in front for parse, which takes the first entry as the
    // program name.
    for (int i = 2; i < argc; ++i)
        arguments << fromBytes(argv[i]);
    if (!parser.parse(QStringList{fromBytes(argv[0])} + arguments)) {
        problem = describeProblem(arguments, options);
        return false;
    }
    for (const QString& argument : parser.positionalArguments())
        args.positional.push_back(toBytes(argument));
    // Each allow flag is tested first, so isSet is never asked about an option that was never
    // added to the parser.
    args.headerOnly = allowHeaderOnly && parser.isSet(headerOnly);
    args.force = allowForce && parser.isSet(force);
    if (allowDate && parser.isSet(date))
        args.date = toBytes(parser.value(date));
    if (allowStandIn && parser.isSet(standIn))
        args.standIn = toBytes(parser.value(standIn));
    if (allowStandIn && parser.isSet(fields))
        args.fields = toBytes(parser.value(fields));
    args.withoutProgress = allowStandIn && parser.isSet(withoutProgress);
    // Giving both header options is a usage error; with only one of them, headerRow records which
    // one it was.
    if (allowStandIn && parser.isSet(headerRow) && parser.isSet(noHeaderRow)) {
        problem = "--kopfzeile und --keine-kopfzeile schließen einander aus";
        return false;
    }
    if (allowStandIn && (parser.isSet(headerRow) || parser.isSet(noHeaderRow)))
        args.headerRow = parser.isSet(headerRow);
    return true;
}

// Succeeds only when every byte reached stdout. writeDump uses it as the sink for its output.
bool writeOut(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// Reads a card file whole, or header only, into the run's set.
int readSet(const std::string& path, bool headerOnly, cardfiles::Result& result)
{
    // The set is filled in theSet(). The return is 0 on success, so "if (const int code =
    // readSet(...))" returns early only when the read failed.
    result = cardfiles::readCardFile(std::filesystem::path(path), headerOnly, theSet());
    return result.ok() ? ExitOk : failure(path, result.message.toStdString());
}

int dump(const std::string& path, bool headerOnly)
{
    cardfiles::Result result;
    if (const int code = readSet(path, headerOnly, result))
        return code;
    // stdout is flushed and checked so that a write error held back in the buffer is still
    // reported.
    if (!cardtool::writeDump(result.header, theSet(), headerOnly, writeOut) || std::fflush(stdout) != 0)
        return failure("stdout", "Ausgabe fehlgeschlagen.");
    return ExitOk;
}

// An input file, opened once: a named pipe gives its bytes to the first
// reader only. A regular file is mapped, so a large table is not copied once
// more; anything else is read as it comes.
struct Input {
    // The mapping belongs to the QFile and the read buffer to read, and bytes points into one of
    // them. bytes is therefore valid only while this Input lives.
    QFile file;
    QByteArray read;
    std::string_view bytes;
};

// Opens and reads the input; why it cannot be read, or empty when it can. A
// folder is turned away before it is opened.
std::string readInput(const std::string& path, Input& input)
{
    // The error_code form reports a status that cannot be read without throwing, and it is treated
    // like a missing file.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return "Die Datei kann nicht gelesen werden: es gibt sie nicht.";
    if (std::filesystem::is_directory(status))
        return "Die Datei kann nicht gelesen werden: das ist ein Ordner.";
    input.file.setFileName(QString::fromLocal8Bit(path.data(), qsizetype(path.size())));
    if (!input.file.open(QIODevice::ReadOnly))
        return "Die Datei kann nicht gelesen werden.";
    // A regular file of size 0 is not mapped. It goes through the read loop, which leaves bytes
    // empty. A map that fails also falls back to the loop.
    if (std::filesystem::is_regular_file(status) && input.file.size() > 0) {
        if (const uchar* mapped = input.file.map(0, input.file.size())) {
            input.bytes = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(input.file.size()));
            return {};
        }
    }
    for (;;) {
        // Reads in pieces of 1 MiB until a read returns nothing, which also serves pipes and
        // devices whose size is unknown in advance.
        const QByteArray piece = input.file.read(qint64(1) << 20);
        if (piece.isEmpty())
            break;
        input.read += piece;
    }
    // A read error is reported instead of passing on a cut-off input.
    if (input.file.error() != QFileDevice::NoError)
        return "Die Datei kann nicht gelesen werden.";
    input.bytes = std::string_view(input.read.constData(), std::size_t(input.read.size()));
    return {};
}

// Qt takes file names as UTF-8; any other name would be saved elsewhere.
std::optional<QString> outputPath(const std::string& out)
{
    // Bytes that are not valid UTF-8 decode to replacement characters, so the round trip gives
    // different bytes and the name is refused.
    const QString path = QString::fromUtf8(out.data(), qsizetype(out.size()));
    if (path.toStdString() != out)
        return std::nullopt;
    return path;
}

// write and writeTable use these shared texts, so a build and an export refuse an existing output
// in the same words.
const char* const FolderOutputText = "Die Datei kann nicht geschrieben werden: das ist ein Ordner.";
const char* const NotUtf8Name = "Der Name der Ausgabedatei ist kein UTF-8; so kann cardtool nicht speichern.";
const char* const DeclinedText = "Datei schon da, nicht überschrieben (--force überschreibt sie).";

// tableDate: the date an imported table carries, taken when --date is not given.
// source: the file a text that cannot be saved came from.
int write(const std::string& out, cards::CardSet& set, const Arguments& args,
          const std::optional<cards::Text>& tableDate = std::nullopt, const std::string& source = {})
{
    // The date comes from --date first, then from the imported table, then from today's date.
    const QString date = args.date      ? QString::fromUtf8(args.date->data(), qsizetype(args.date->size()))
                         : tableDate ? QString::fromStdU16String(*tableDate)
                                     : cardfiles::today();
    const std::optional<QString> named = outputPath(out);
    if (!named)
        return failure(out, NotUtf8Name);
    const QString& path = *named;
    if (QFileInfo(path).isDir())
        return failure(out, FolderOutputText);
    const bool force = args.force;
    // The callback answers whether an existing file may be replaced; here --force fixes the
    // answer.
    const cardfiles::Result result = cardfiles::writeCardFile(path, set, date, [force] { return force; });
    switch (result.reason) {
    case cardfiles::Reason::None:
        return ExitOk;
    case cardfiles::Reason::Declined:
        return failure(out, DeclinedText);
    case cardfiles::Reason::Unencodable: // the texts are at fault: name the file they came from
        return failure(source.empty() ? out : source, result.message.toStdString());
    // Any other reason is reported against the output path.
    default:
        return failure(out, result.message.toStdString());
    }
}

// The table goes through the same safe save as a card file: a file already
// there stays unless --force, and stays whole when the save fails.
int writeTable(const std::string& out, std::string_view bytes, bool force)
{
    // The checks run in this order: the name must survive as UTF-8, the path must not be a folder,
    // and an existing file without --force is refused before anything is written.
    const std::optional<QString> path = outputPath(out);
    if (!path)
        return failure(out, NotUtf8Name);
    const QFileInfo info(*path);
    if (info.isDir())
        return failure(out, FolderOutputText);
    if (info.exists() && !force)
        return failure(out, DeclinedText);
    if (!cardfiles::saveFileSafely(*path, QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
        return failure(out, "Die Datei kann nicht geschrieben werden.");
    return ExitOk;
}

// "2,1,0,0,3": the note field for each column, 0 for none.
bool parseFields(const std::string& list, std::array<int, 5>& fieldOfColumn)
{
    // The array is filled with zeros first, so columns that are not listed get no field: "2,1"
    // gives {2, 1, 0, 0, 0}. More than five parts, an empty part such as in "2,,1", or a number
    // outside 0 to 1000 rejects the whole list.
    fieldOfColumn.fill(0);
    const QList<QByteArray> parts = QByteArray::fromStdString(list).split(',');
    if (parts.size() > 5)
        return false;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        bool ok = false;
        const int n = parts[k].trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 1000)
            return false;
        fieldOfColumn[std::size_t(k)] = n;
    }
    return true;
}

} // namespace

static int run(int argc, char** argv)
{
    // argv[1] must name the command.
    if (argc < 2)
        return usageError("kein Befehl angegeben");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        if (std::fputs(Usage, stdout) < 0 || std::fflush(stdout) != 0)
            return failure("stdout", "Ausgabe fehlgeschlagen.");
        return ExitOk;
    }
    if (command == "--version" || command == "-v") {
        if (std::fputs("cardtool " VOKABEL_VERSION " (Vokabelsuite)\n", stdout) < 0 || std::fflush(stdout) != 0)
            return failure("stdout", "Ausgabe fehlgeschlagen.");
        return ExitOk;
    }
    // lernplan parses its own arguments. Its last argument is recorded as the file in use for the
    // out-of-memory message.
    if (command == "lernplan") {
        if (argc > 2)
            inputInUse() = argv[argc - 1];
        return lernplanCommand(argc, argv);
    }
    const bool known = command == "check" || command == "dump" || command == "build" || command == "copy"
                       || command == "export" || command == "import";
    if (!known)
        return usageError("unbekannter Befehl " + command);

    const bool writes = command == "build" || command == "copy" || command == "export" || command == "import";
    Arguments args;
    std::string problem;
    // The flags decide which options each command accepts: --header-only only for dump, --force
    // for every command that writes, --date for those except export, and the import options only
    // for import.
    if (!parseArguments(argc, argv, command == "dump", writes, writes && command != "export", command == "import", args,
                        problem))
        return usageError(problem);
    // Writing commands take an input and an output, while check and dump take a single file.
    const std::size_t wanted = writes ? 2 : 1;
    if (args.positional.size() != wanted)
        return usageError(command + " braucht " + (wanted == 1 ? "eine Datei" : "zwei Dateien"));
    inputInUse() = args.positional[0];

    if (command == "check") {
        cardfiles::Result result;
        if (const int code = readSet(args.positional[0], false, result))
            return code;
        if (std::printf("%d\n", int(theSet().cardCount)) < 0 || std::fflush(stdout) != 0)
            return failure("stdout", "Ausgabe fehlgeschlagen.");
        return ExitOk;
    }
    if (command == "dump")
        return dump(args.positional[0], args.headerOnly);

    cards::CardSet& set = theSet();
    if (command == "export") {
        cardfiles::Result result;
        if (const int code = readSet(args.positional[0], false, result))
            return code;
        // The kind is judged from the output name alone, with no bytes, so an output whose name
        // ends in .apkg is written as an Anki package.
        if (apkg::inputKind(args.positional[1], {}) == apkg::InputKind::Package) {
            // A set with a plan takes its progress along.
            const std::string& source = args.positional[0];
            const apkg::ProgressOut progress =
                apkg::exportProgress(set, QString::fromLocal8Bit(source.data(), qsizetype(source.size())));
            if (!progress.ok)
                return failure(source, progress.message.toStdString());
            const apkg::WriteResult package =
                progress.notes ? apkg::writePackage(set, *progress.notes) : apkg::writePackage(set);
            if (!package.ok)
                return failure(args.positional[1], package.message);
            return writeTable(args.positional[1], std::string_view(package.bytes.data(), std::size_t(package.bytes.size())),
                              args.force);
        }
        // Any other output name gets the tab-separated table.
        return writeTable(args.positional[1], exchange::exportTable(set).view(), args.force);
    }
    if (command == "import") {
        const std::string& source = args.positional[0];
        Input in;
        if (const std::string problem = readInput(source, in); !problem.empty())
            return failure(source, problem);
        exchange::ImportOptions options;
        options.headerRow = args.headerRow;
        // A table that names no title gives the set its file's name.
        options.title = QFileInfo(QString::fromLocal8Bit(source.data(), qsizetype(source.size()))).completeBaseName().toStdU16String();
        if (args.standIn) {
            const QString sign = QString::fromUtf8(args.standIn->data(), qsizetype(args.standIn->size()));
            unsigned char byte = 0;
            if (sign.size() != 1 || !cards::unicodeToCp1252(sign.at(0).unicode(), byte))
                return usageError("--ersatz braucht ein Zeichen, das eine Kartendatei fassen kann");
            options.standIn = sign.at(0).unicode();
        }
        std::string_view input = in.bytes;
        // Without --felder the package's first fields are used. With it, parseFields replaces
        // every column, zeroing those not listed.
        std::array<int, 5> fieldOfColumn = apkg::FirstFields;
        if (args.fields && !parseFields(*args.fields, fieldOfColumn))
            return usageError("--felder braucht bis zu fünf Feldnummern mit Kommas, etwa 2,1");
        apkg::ReadResult package;
        // The kind is judged from the source name and its bytes.
        if (apkg::inputKind(source, input) == apkg::InputKind::Package) {
            // Without --felder the proposal is taken, and its note says why.
            package = args.fields ? apkg::readPackage(input, fieldOfColumn)
                                  : apkg::readPackage(input, [](const exchange::SourcePreview&,
                                                                const exchange::FieldProposal& proposal) {
                                        return std::optional<exchange::FieldChoice>(proposal.fields);
                                    });
            if (!package.ok)
                return failure(source, package.message);
            for (const std::string& note : package.notes)
                std::fprintf(stderr, "cardtool: %s: %s\n", source.c_str(), note.c_str());
            // The package is turned into a table that goes through the same importTable as a plain
            // one. input now points into package.table, which is why package is declared outside
            // this branch; its progress is also needed after the save.
            input = package.table;
        } else if (args.fields)
            return usageError("--felder gilt nur für Anki-Pakete (.apkg)");
        else if (args.withoutProgress)
            return usageError("--ohne-lernstand gilt nur für Anki-Pakete (.apkg)");
        exchange::ImportResult imported = exchange::importTable(input, options);
        if (!imported.ok)
            return failure(source, imported.message
                                       + (imported.unencodable ? "\n(--ersatz ZEICHEN setzt eines dafür ein.)" : ""));
        if (!imported.mapping.empty())
            std::fprintf(stderr, "cardtool: %s: %s\n", source.c_str(), imported.mapping.c_str());
        for (const std::string& note : imported.notes)
            std::fprintf(stderr, "cardtool: %s: %s\n", source.c_str(), note.c_str());
        // The imported set replaces the run's set, so the rest of the command works on theSet().
        set = std::move(imported.set);
        // The set is saved before the progress is brought in, because importProgress needs the
        // path of the saved file. A failed save ends the command without touching any plan.
        if (const int code = write(args.positional[1], set, args, imported.date, source))
            return code;
        if (args.withoutProgress || !apkg::hasProgress(package.progress))
            return ExitOk;
        // The package's reviews into the plan of the set just saved.
        const apkg::ProgressIn progress = apkg::importProgress(package.progress, set, *outputPath(args.positional[1]));
        // The message is printed whether the import of progress succeeded or not; only the exit
        // code tells which.
        std::fprintf(stderr, "cardtool: %s: %s\n", args.positional[1].c_str(), progress.message.toUtf8().constData());
        return progress.ok ? ExitOk : ExitFailed;
    }
    if (command == "build") {
        const std::string& source = args.positional[0];
        Input in;
        if (const std::string problem = readInput(source, in); !problem.empty())
            return failure(source, problem);
        // build reads its JSON through the same Input as import, so a pipe or a mapped file works
        // there as well.
        if (!cardtool::setFromJson(in.bytes, set, problem))
            return failure(source, problem);
    } else {
        cardfiles::Result result;
        // copy reads the card file whole and writes it out again through the same write as build.
        if (const int code = readSet(args.positional[0], false, result))
            return code;
    }
    // No table date and no source are passed, so a text that cannot be stored is reported against
    // the output file.
    return write(args.positional[1], set, args);
}

int main(int argc, char** argv)
{
    // A file larger than the memory ends with a message, not with an abort.
    try {
        // run returns the exit code of the command; only running out of memory ends here with an
        // exception.
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // When no file is recorded yet, the message cannot name one.
        if (inputInUse().empty()) {
            std::fputs("cardtool: Zu wenig Speicher.\n", stderr);
            return ExitFailed;
        }
        return failure(inputInUse(), "Zu wenig Speicher für diese Datei.");
    }
}
