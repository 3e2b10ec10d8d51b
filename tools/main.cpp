// cardtool: check, dump, build, copy, export and import card files from the
// command line.

#include "cards/CardFile.h"
#include "cards/Cp1252.h"
#include "Exchange.h"
#include "Lernplan.h"
#include "platform/SafeSave.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <langinfo.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The one card set of a run. It is never destroyed: the process ends right
// after its command, and freeing some 160 000 texts one by one would only
// add to the time a large file takes.
cards::CardSet& theSet()
{
    static cards::CardSet* set = new cards::CardSet;
    return *set;
}

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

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
    "      schreibt die Kartei als Tabelle (UTF-8, Tabulatoren), die Anki so einliest\n"
    "  cardtool import TABELLE AUSGABE [--date TEXT] [--force]\n"
    "      baut eine Kartendatei aus einer solchen Tabelle, aus einer Textdatei von Anki\n"
    "      oder aus einer Tabelle mit zwei bis fünf Spalten (Tabulator, Semikolon oder\n"
    "      Komma als Trenner): Deutsch, Vokabel, Text für Deutsch, Text für die Vokabel,\n"
    "      Aussprache\n"
    "  cardtool lernplan DATEI | --replay PROTOKOLL\n"
    "      neue, heute und an den nächsten 7 Tagen fällige Karten des Lernplans der Kartei;\n"
    "      --replay: rechnet ein Protokoll (Karte, Datum JJJJ-MM-TT, Note 1 oder 3; Tabulatoren)\n"
    "      durch und gibt je Wiederholung Stabilität, Schwierigkeit und Abstand in Tagen aus\n"
    "  cardtool --version\n"
    "\n"
    "--date TEXT  Datum für die Kopfdaten (sonst: beim Import das der Tabelle, sonst heute,\n"
    "             im kurzen Datumsformat des Systems)\n"
    "--force      eine vorhandene AUSGABE überschreiben (sonst bleibt sie unverändert)\n"
    "\n"
    "Ende mit 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschen Argumenten.\n";

int usageError(const std::string& problem)
{
    std::fprintf(stderr, "cardtool: %s\n\n%s", problem.c_str(), Usage);
    return ExitUsage;
}

int failure(const std::string& where, const std::string& message)
{
    std::fprintf(stderr, "cardtool: %s: %s\n", where.c_str(), message.c_str());
    return ExitFailed;
}

// The arguments reach the parser as Latin-1, one character for each byte, so
// that file names come back byte for byte whatever their encoding.
QString fromBytes(const char* argument)
{
    return QString::fromLatin1(argument);
}

std::string toBytes(const QString& argument)
{
    return argument.toLatin1().toStdString();
}

struct Arguments {
    std::vector<std::string> positional; // as typed
    bool headerOnly = false;
    bool force = false;
    std::optional<std::string> date;
};

// Qt tells what is wrong but not where; the message names the first argument
// at fault as it was typed.
std::string describeProblem(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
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
    return "falsche Argumente";
}

// Options may stand anywhere after the command; "--" ends them.
bool parseArguments(int argc, char** argv, bool allowHeaderOnly, bool allowForce, bool allowDate,
                    Arguments& args, std::string& problem)
{
    const QCommandLineOption headerOnly(QStringLiteral("header-only"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("TEXT"));
    QList<QCommandLineOption> options;
    if (allowHeaderOnly)
        options << headerOnly;
    if (allowForce)
        options << force;
    if (allowDate)
        options << date;
    QCommandLineParser parser;
    parser.addOptions(options);
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << fromBytes(argv[i]);
    if (!parser.parse(QStringList{fromBytes(argv[0])} + arguments)) {
        problem = describeProblem(arguments, options);
        return false;
    }
    for (const QString& argument : parser.positionalArguments())
        args.positional.push_back(toBytes(argument));
    args.headerOnly = allowHeaderOnly && parser.isSet(headerOnly);
    args.force = allowForce && parser.isSet(force);
    if (allowDate && parser.isSet(date))
        args.date = toBytes(parser.value(date));
    return true;
}

// Today in the system's short date format (the locale's %x).
QString today()
{
    std::setlocale(LC_TIME, "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%x", &local);
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") != 0) // a single-byte locale: near enough to Latin-1
        return QString::fromStdU16String(cards::decodeCp1252(std::string_view(buffer, n)));
    return QString::fromUtf8(buffer, qsizetype(n));
}

std::string describe(const cards::ReadResult& result)
{
    return result.message.empty() ? std::string("Keine gültige Sprach- oder Datenlerndatei.")
                                  : result.message;
}

// The texts as JSON strings, written by Qt. The dump lays out its members
// itself: a QJsonObject would sort them by name. Qt writes the hex digits of
// a \u escape in lower case; the dump has always had them in upper case.
template <std::size_t N>
std::array<std::string, N> jsonStrings(const std::array<const cards::Text*, N>& texts)
{
    QJsonArray array;
    for (const cards::Text* text : texts)
        array.append(QString::fromStdU16String(*text));
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    std::array<std::string, N> strings;
    qsizetype at = 1; // past the '['
    for (std::string& string : strings) {
        string.push_back(json[at]); // the opening quote
        for (++at; json[at] != '"'; ++at) {
            string.push_back(json[at]);
            if (json[at] != '\\')
                continue;
            const bool unicode = json[++at] == 'u';
            string.push_back(json[at]);
            for (int k = 0; unicode && k < 4; ++k)
                string.push_back(char(std::toupper(static_cast<unsigned char>(json[++at]))));
        }
        string.push_back('"');
        at += 2; // past the closing quote and the comma
    }
    return strings;
}

void appendMember(std::string& out, const char* indent, const char* name, const std::string& json,
                  bool comma = true)
{
    out += indent;
    out += '"';
    out += name;
    out += "\": ";
    out += json;
    if (comma)
        out += ',';
}

bool writeOut(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int dump(const std::string& path, bool headerOnly)
{
    cards::CardSet& set = theSet();
    const cards::ReadResult result = cards::ReadCardFile(path, headerOnly, set);
    if (result.status != cards::ReadStatus::Valid)
        return failure(path, describe(result));
    const cards::CardHeader& h = result.header;
    const auto header = jsonStrings<6>({&h.firstLine, &h.title, &h.date, &h.language, &h.source,
                                        &h.fontCode});
    std::string out = "{\n";
    appendMember(out, "  ", "firstLine", header[0]);
    out += "\n  \"cardCount\": " + std::to_string(h.cardCount) + ",\n";
    appendMember(out, "  ", "title", header[1]);
    out += '\n';
    appendMember(out, "  ", "date", header[2]);
    out += '\n';
    appendMember(out, "  ", "language", header[3]);
    out += '\n';
    appendMember(out, "  ", "source", header[4]);
    out += '\n';
    appendMember(out, "  ", "fontCode", header[5], !headerOnly);
    out += '\n';
    if (!headerOnly) {
        out += "  \"cards\": [";
        for (std::size_t i = 1; i < set.cards.size(); ++i) {
            const cards::Card& c = set.cards[i];
            const auto texts = jsonStrings<5>(
                {&c.germanWord, &c.germanText, &c.foreignWord, &c.foreignText, &c.phonetic});
            out += i == 1 ? "\n    {" : ",\n    {";
            appendMember(out, "", "germanWord", texts[0]);
            appendMember(out, " ", "germanText", texts[1]);
            appendMember(out, " ", "foreignWord", texts[2]);
            appendMember(out, " ", "foreignText", texts[3]);
            appendMember(out, " ", "phonetic", texts[4], false);
            out += '}';
            if (out.size() > (1u << 20)) {
                if (!writeOut(out))
                    return failure("stdout", "Ausgabe fehlgeschlagen.");
                out.clear();
            }
        }
        out += set.cards.size() > 1 ? "\n  ]\n" : "]\n";
    }
    out += "}\n";
    if (!writeOut(out) || std::fflush(stdout) != 0)
        return failure("stdout", "Ausgabe fehlgeschlagen.");
    return ExitOk;
}

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Read in one piece where the size is known; a pipe is read as it comes.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        bytes.resize(std::size_t(size));
        in.read(bytes.data(), size);
        if (in.gcount() == size && in.peek() == std::char_traits<char>::eof())
            return true;
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    in.clear();
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return false;
    bytes = std::move(buffer).str();
    return true;
}

// "Zeile 3, Spalte 7: " for a byte offset; a character counts once, however
// many bytes its UTF-8 takes.
std::string whereIn(QByteArrayView json, qsizetype offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (qsizetype i = 0; i < offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(json[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": ";
}

// Qt's reader lets pass two things JSON forbids and cardtool has always
// refused: control characters inside a text and unknown escapes. Finds the
// first of them before `end`; -1 when there is none.
qsizetype forbiddenInText(QByteArrayView json, qsizetype end, const char*& message)
{
    bool inText = false;
    for (qsizetype i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        if (!inText) {
            inText = c == '"';
        } else if (c == '"') {
            inText = false;
        } else if (c < 0x20) {
            message = "Steuerzeichen in einem Text (als \\n, \\t oder \\u schreiben)";
            return i;
        } else if (c == '\\' && ++i < json.size()
                   && std::string_view("\"\\/bfnrtu").find(json[i]) == std::string_view::npos) {
            message = "unbekanntes Escape";
            return i;
        }
    }
    return -1;
}

const char* parseErrorText(QJsonParseError::ParseError error, bool atEnd)
{
    if (atEnd)
        return "unerwartetes Ende";
    switch (error) {
    case QJsonParseError::UnterminatedObject: return "„,“ oder „}“ erwartet";
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::MissingValueSeparator: return "„,“ oder „]“ erwartet";
    case QJsonParseError::MissingNameSeparator: return "„:“ erwartet";
    case QJsonParseError::MissingObject: return "nach „,“ fehlt der nächste Eintrag";
    case QJsonParseError::IllegalNumber: return "ungültige Zahl";
    // Qt refuses only a broken \u escape; other unknown escapes it lets pass.
    case QJsonParseError::IllegalEscapeSequence: return "ungültiges \\u-Zeichen";
    case QJsonParseError::IllegalUTF8String: return "ungültiges UTF-8";
    case QJsonParseError::UnterminatedString: return "Text ohne schließendes Anführungszeichen";
    case QJsonParseError::DeepNesting: return "zu tief geschachtelt";
    case QJsonParseError::DocumentTooLarge: return "zu groß";
    case QJsonParseError::GarbageAtEnd: return "weiterer Text nach dem Ende";
    default: return "unerwartetes Zeichen";
    }
}

// Where a parse error lies and whether the text simply ended there. Qt names
// a syntax error just past the character at fault, and the end of the text
// when that character is the last one.
std::pair<qsizetype, bool> parseErrorPlace(QByteArrayView json, const QJsonParseError& error)
{
    const qsizetype offset = std::min(qsizetype(error.offset), json.size());
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::MissingValueSeparator:
    case QJsonParseError::MissingNameSeparator:
    case QJsonParseError::MissingObject:
    case QJsonParseError::IllegalValue: {
        const bool lastIsFine = offset == 0
                                || std::string_view(" \t\r\n[{,:").find(json[offset - 1])
                                       != std::string_view::npos;
        if (offset == json.size() && lastIsFine)
            return {offset, true};
        return {std::max<qsizetype>(offset - 1, 0), false};
    }
    case QJsonParseError::TerminationByNumber: return {offset, true};
    default: return {offset, false};
    }
}

// Parses the JSON of a build; on failure describes the problem (German, with
// line and column where there is one).
bool parseJson(std::string_view text, QJsonObject& root, std::string& problem)
{
    // A UTF-8 byte-order mark is tolerated.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const QByteArray json = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const bool parsed = error.error == QJsonParseError::NoError;
    const char* message = nullptr;
    const auto [errorAt, atEnd] = parseErrorPlace(json, error);
    const qsizetype forbidden = forbiddenInText(json, parsed ? json.size() : errorAt, message);
    if (forbidden >= 0) {
        problem = whereIn(json, forbidden) + message;
        return false;
    }
    // Qt takes nothing but an object or a list as the whole document, and
    // says little about anything else.
    qsizetype first = 0;
    while (first < json.size() && std::string_view(" \t\r\n").find(json[first]) != std::string_view::npos)
        ++first;
    if (!parsed && first < json.size() && json[first] != '{' && json[first] != '[') {
        const bool value = std::string_view("\"-0123456789tfn").find(json[first]) != std::string_view::npos;
        problem = value ? "ein JSON-Objekt erwartet" : whereIn(json, first) + "unerwartetes Zeichen";
        return false;
    }
    if (!parsed) {
        problem = whereIn(json, errorAt) + parseErrorText(error.error, atEnd);
        return false;
    }
    if (!document.isObject()) {
        problem = "ein JSON-Objekt erwartet";
        return false;
    }
    root = document.object();
    return true;
}

// Fills set from the dump shape. Unknown members are ignored, so a file may
// carry notes of its own; "cardCount" and "firstLine" are ignored too, as the
// cards array decides the count.
bool setFromJson(const QJsonObject& root, cards::CardSet& set, std::string& problem)
{
    auto text = [&problem](const QJsonObject& object, const char* name, cards::Text& into,
                           const std::string& where) {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        if (!value.isString()) {
            problem = where + "„" + name + "“ muss ein Text sein";
            return false;
        }
        into = value.toString().toStdU16String();
        return true;
    };
    if (!text(root, "title", set.title, "") || !text(root, "date", set.date, "")
        || !text(root, "language", set.language, "") || !text(root, "source", set.source, "")
        || !text(root, "fontCode", set.fontCode, ""))
        return false;
    const QJsonValue list = root.value(QLatin1String("cards"));
    if (!list.isUndefined() && !list.isArray()) {
        problem = "„cards“ muss eine Liste sein";
        return false;
    }
    const QJsonArray entries = list.toArray();
    const auto count = std::size_t(entries.size());
    if (count > std::size_t(cards::MaxCardCount)) {
        problem = std::to_string(count) + " Karten: eine Kartendatei fasst höchstens 32767";
        return false;
    }
    const cards::Text title = set.title, date = set.date, language = set.language,
                      source = set.source, fontCode = set.fontCode;
    set.resize(std::int16_t(count));
    set.title = title;
    set.date = date;
    set.language = language;
    set.source = source;
    set.fontCode = fontCode;
    for (std::size_t i = 0; i < count; ++i) {
        const QJsonValue entry = entries[qsizetype(i)];
        const std::string where = "Karte " + std::to_string(i + 1) + ": ";
        if (!entry.isObject()) {
            problem = where + "ein Objekt erwartet";
            return false;
        }
        const QJsonObject object = entry.toObject();
        cards::Card& card = set.cards[i + 1];
        if (!text(object, "germanWord", card.germanWord, where)
            || !text(object, "germanText", card.germanText, where)
            || !text(object, "foreignWord", card.foreignWord, where)
            || !text(object, "foreignText", card.foreignText, where)
            || !text(object, "phonetic", card.phonetic, where))
            return false;
    }
    return true;
}

// Qt takes file names as UTF-8; any other name would be saved elsewhere.
std::optional<QString> outputPath(const std::string& out)
{
    const QString path = QString::fromUtf8(out.data(), qsizetype(out.size()));
    if (path.toStdString() != out)
        return std::nullopt;
    return path;
}

const char* const NotUtf8Name = "Der Name der Ausgabedatei ist kein UTF-8; so kann cardtool nicht speichern.";
const char* const DeclinedText = "Datei schon da, nicht überschrieben (--force überschreibt sie).";

// tableDate: the date an imported table carries, taken when --date is not given.
// source: the file a text that cannot be saved came from.
int write(const std::string& out, cards::CardSet& set, const Arguments& args,
          const std::optional<cards::Text>& tableDate = std::nullopt, const std::string& source = {})
{
    const QString date = args.date      ? QString::fromUtf8(args.date->data(), qsizetype(args.date->size()))
                         : tableDate ? QString::fromStdU16String(*tableDate)
                                     : today();
    const std::optional<QString> named = outputPath(out);
    if (!named)
        return failure(out, NotUtf8Name);
    const QString& path = *named;
    const bool force = args.force;
    const platform::WriteResult result =
        platform::writeCardFile(path, set, date, [force] { return force; });
    switch (result.status) {
    case platform::WriteStatus::Written:
        return ExitOk;
    case platform::WriteStatus::Declined:
        return failure(out, DeclinedText);
    case platform::WriteStatus::Failed:
        break;
    }
    const bool aboutTheTexts = result.message != QString::fromUtf8(platform::WriteFailedMessage);
    return failure(aboutTheTexts && !source.empty() ? source : out, result.message.toStdString());
}

// The table goes through the same safe save as a card file: a file already
// there stays unless --force, and stays whole when the save fails.
int writeTable(const std::string& out, std::string_view bytes, bool force)
{
    const std::optional<QString> path = outputPath(out);
    if (!path)
        return failure(out, NotUtf8Name);
    const QFileInfo info(*path);
    if (info.isDir())
        return failure(out, "Die Datei kann nicht geschrieben werden: das ist ein Ordner.");
    if (info.exists() && !force)
        return failure(out, DeclinedText);
    if (!platform::saveFileSafely(*path, QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
        return failure(out, "Die Datei kann nicht geschrieben werden.");
    return ExitOk;
}

} // namespace

int main(int argc, char** argv)
{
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
    if (command == "lernplan")
        return lernplanCommand(argc, argv);
    const bool known = command == "check" || command == "dump" || command == "build" || command == "copy"
                       || command == "export" || command == "import";
    if (!known)
        return usageError("unbekannter Befehl " + command);

    const bool writes = command == "build" || command == "copy" || command == "export" || command == "import";
    Arguments args;
    std::string problem;
    if (!parseArguments(argc, argv, command == "dump", writes, writes && command != "export", args, problem))
        return usageError(problem);
    const std::size_t wanted = writes ? 2 : 1;
    if (args.positional.size() != wanted)
        return usageError(command + " braucht " + (wanted == 1 ? "eine Datei" : "zwei Dateien"));

    if (command == "check") {
        const std::string& path = args.positional[0];
        cards::CardSet& set = theSet();
        const cards::ReadResult result = cards::ReadCardFile(path, false, set);
        if (result.status != cards::ReadStatus::Valid)
            return failure(path, describe(result));
        if (std::printf("%d\n", int(set.cardCount)) < 0 || std::fflush(stdout) != 0)
            return failure("stdout", "Ausgabe fehlgeschlagen.");
        return ExitOk;
    }
    if (command == "dump")
        return dump(args.positional[0], args.headerOnly);

    cards::CardSet& set = theSet();
    if (command == "export") {
        const std::string& source = args.positional[0];
        const cards::ReadResult result = cards::ReadCardFile(source, false, set);
        if (result.status != cards::ReadStatus::Valid)
            return failure(source, describe(result));
        return writeTable(args.positional[1], exchange::exportTable(set).view(), args.force);
    }
    if (command == "import") {
        const std::string& source = args.positional[0];
        // Mapped where it can be, so a large table is not copied once more.
        QFile file(QString::fromLocal8Bit(source.data(), qsizetype(source.size())));
        const uchar* mapped = nullptr;
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            mapped = file.map(0, file.size());
        std::string bytes;
        if (!mapped && !readWholeFile(source, bytes))
            return failure(source, "Die Datei kann nicht gelesen werden.");
        exchange::ImportResult imported = exchange::importTable(
            mapped ? std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(file.size())) : bytes);
        if (!imported.ok)
            return failure(source, imported.message);
        set = std::move(imported.set);
        return write(args.positional[1], set, args, imported.date, source);
    }
    if (command == "build") {
        const std::string& source = args.positional[0];
        std::string bytes;
        if (!readWholeFile(source, bytes))
            return failure(source, "Die Datei kann nicht gelesen werden.");
        QJsonObject root;
        if (!parseJson(bytes, root, problem) || !setFromJson(root, set, problem))
            return failure(source, problem);
    } else {
        const std::string& source = args.positional[0];
        const cards::ReadResult result = cards::ReadCardFile(source, false, set);
        if (result.status != cards::ReadStatus::Valid)
            return failure(source, describe(result));
    }
    return write(args.positional[1], set, args);
}
