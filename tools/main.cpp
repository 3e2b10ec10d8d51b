// cardtool: check, dump, build and copy card files from the command line.

#include "Json.h"

#include "cards/CardFile.h"
#include "cards/Cp1252.h"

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
    "\n"
    "--date TEXT  Datum für die Kopfdaten (sonst: heute, im kurzen Datumsformat des Systems)\n"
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

struct Arguments {
    std::vector<std::string> positional;
    bool headerOnly = false;
    bool force = false;
    std::optional<std::string> date;
};

// Options may stand anywhere after the command; "--" ends them.
bool parseArguments(int argc, char** argv, bool allowHeaderOnly, bool allowWriteOptions,
                    Arguments& args, std::string& problem)
{
    bool optionsDone = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            args.positional.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (allowHeaderOnly && arg == "--header-only") {
            args.headerOnly = true;
        } else if (allowWriteOptions && arg == "--force") {
            args.force = true;
        } else if (allowWriteOptions && arg == "--date") {
            if (i + 1 >= argc) {
                problem = "--date braucht einen Text";
                return false;
            }
            args.date = argv[++i];
        } else if (allowWriteOptions && arg.rfind("--date=", 0) == 0) {
            args.date = arg.substr(7);
        } else {
            problem = "unbekannte Option " + arg;
            return false;
        }
    }
    return true;
}

// Today in the system's short date format (the locale's %x).
cards::Text today()
{
    std::setlocale(LC_TIME, "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%x", &local);
    const std::string_view text(buffer, n);
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") != 0)
        return cards::decodeCp1252(text); // a single-byte locale: near enough to Latin-1
    return cards::fromUtf8(text);
}

std::string describe(const cards::ReadResult& result)
{
    return result.message.empty() ? std::string("Keine gültige Sprach- oder Datenlerndatei.")
                                  : result.message;
}

void appendMember(std::string& out, const char* indent, const char* name, const cards::Text& text,
                  bool comma = true)
{
    out += indent;
    out += '"';
    out += name;
    out += "\": ";
    json::appendString(out, text);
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
    std::string out = "{\n";
    appendMember(out, "  ", "firstLine", h.firstLine);
    out += "\n  \"cardCount\": " + std::to_string(h.cardCount) + ",\n";
    appendMember(out, "  ", "title", h.title);
    out += '\n';
    appendMember(out, "  ", "date", h.date);
    out += '\n';
    appendMember(out, "  ", "language", h.language);
    out += '\n';
    appendMember(out, "  ", "source", h.source);
    out += '\n';
    appendMember(out, "  ", "fontCode", h.fontCode, !headerOnly);
    out += '\n';
    if (!headerOnly) {
        out += "  \"cards\": [";
        for (std::size_t i = 1; i < set.cards.size(); ++i) {
            const cards::Card& c = set.cards[i];
            out += i == 1 ? "\n    {" : ",\n    {";
            appendMember(out, "", "germanWord", c.germanWord);
            appendMember(out, " ", "germanText", c.germanText);
            appendMember(out, " ", "foreignWord", c.foreignWord);
            appendMember(out, " ", "foreignText", c.foreignText);
            appendMember(out, " ", "phonetic", c.phonetic, false);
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
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return false;
    bytes = std::move(buffer).str();
    return true;
}

// Fills set from the dump shape. Unknown members are ignored, so a file may
// carry notes of its own; "cardCount" and "firstLine" are ignored too, as the
// cards array decides the count.
bool setFromJson(const json::Value& root, cards::CardSet& set, std::string& problem)
{
    using Type = json::Value::Type;
    if (root.type != Type::Object) {
        problem = "ein JSON-Objekt erwartet";
        return false;
    }
    auto text = [&problem](const json::Value& object, const char* name, cards::Text& into,
                           const std::string& where) {
        const json::Value* v = object.find(name);
        if (!v)
            return true;
        if (v->type != Type::String) {
            problem = where + "„" + name + "“ muss ein Text sein";
            return false;
        }
        into = v->string;
        return true;
    };
    if (!text(root, "title", set.title, "") || !text(root, "date", set.date, "")
        || !text(root, "language", set.language, "") || !text(root, "source", set.source, "")
        || !text(root, "fontCode", set.fontCode, ""))
        return false;
    const json::Value* list = root.find("cards");
    if (list && list->type != Type::Array) {
        problem = "„cards“ muss eine Liste sein";
        return false;
    }
    const std::size_t count = list ? list->array.size() : 0;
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
        const json::Value& entry = list->array[i];
        const std::string where = "Karte " + std::to_string(i + 1) + ": ";
        if (entry.type != Type::Object) {
            problem = where + "ein Objekt erwartet";
            return false;
        }
        cards::Card& card = set.cards[i + 1];
        if (!text(entry, "germanWord", card.germanWord, where)
            || !text(entry, "germanText", card.germanText, where)
            || !text(entry, "foreignWord", card.foreignWord, where)
            || !text(entry, "foreignText", card.foreignText, where)
            || !text(entry, "phonetic", card.phonetic, where))
            return false;
    }
    return true;
}

int write(const std::string& out, cards::CardSet& set, const Arguments& args)
{
    const cards::Text date = args.date ? cards::fromUtf8(*args.date) : today();
    const bool force = args.force;
    const cards::WriteResult result =
        cards::WriteCardFile(out, set, date, [force] { return force; });
    switch (result.status) {
    case cards::WriteStatus::Written:
        return ExitOk;
    case cards::WriteStatus::Declined:
        return failure(out, "Datei schon da, nicht überschrieben (--force überschreibt sie).");
    case cards::WriteStatus::Failed:
        break;
    }
    return failure(out, result.message);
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
    const bool known =
        command == "check" || command == "dump" || command == "build" || command == "copy";
    if (!known)
        return usageError("unbekannter Befehl " + command);

    const bool writes = command == "build" || command == "copy";
    Arguments args;
    std::string problem;
    if (!parseArguments(argc, argv, command == "dump", writes, args, problem))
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
    if (command == "build") {
        const std::string& source = args.positional[0];
        std::string bytes;
        if (!readWholeFile(source, bytes))
            return failure(source, "Die Datei kann nicht gelesen werden.");
        json::Value root;
        if (!json::parse(bytes, root, problem) || !setFromJson(root, set, problem))
            return failure(source, problem);
    } else {
        const std::string& source = args.positional[0];
        const cards::ReadResult result = cards::ReadCardFile(source, false, set);
        if (result.status != cards::ReadStatus::Valid)
            return failure(source, describe(result));
    }
    return write(args.positional[1], set, args);
}
