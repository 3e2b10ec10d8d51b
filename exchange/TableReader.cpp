#include "exchange/Exchange.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/CardLines.h"
#include "exchange/Columns.h"
#include "exchange/DelimitedReader.h"
#include "exchange/Head.h"
#include "exchange/ImportNotes.h"
#include "exchange/KeysBack.h"
#include "exchange/SplitRead.h"
#include "exchange/TablePreview.h"
#include "exchange/TableReader.h"
#include "exchange/Utf8ToCp1252.h"

#include <algorithm>

namespace exchange {

namespace {

// The first card line, after the head: on the way it sets the separator
// where the head names none, and the columns where the head did not name
// them (a first row that names them is no card). False with
// result.message on a fault; nothing in `record` where the table has no
// card line.
bool firstCardLine(Reader& reader, Head& head, const ImportOptions& options, Columns& columns,
                   std::optional<cards::Text>& headerLanguage, std::vector<std::string>& headerNames,
                   std::optional<Record>& record, ImportResult& result)
{
    Record read;
    while (!reader.atEnd()) {
        if (reader.skipNoCard())
            continue;
        if (!head.separator) {
            // Looked at once, on the first card line.
            Reader probe = reader;
            head.separator = guessSeparator(probe.takeLine());
        }
        if (!reader.takeRecord(*head.separator, read, result.message))
            return false;
        if (columns.count == 0) {
            switch (columnsFromFirstRow(read, head, options.headerRow, lineText(reader.lineAt(read.start)), columns,
                                        headerLanguage, result.message)) {
            case FirstRow::Fault:
                return false;
            case FirstRow::Header:
                headerNames.assign(read.fields.begin(), read.fields.end());
                continue;
            case FirstRow::Card:
                break;
            }
        }
        record = std::move(read);
        return true;
    }
    return true;
}

// Which column holds which card field: a table that names its columns keeps
// them, any other takes the proposal; a chooser is asked with either.
// False where the chooser calls the import off, or a first card is no UTF-8.
bool chooseColumns(const Reader& reader, const Record& first, const Head& head,
                   const std::vector<std::string>& headerNames, const ImportOptions& options, Columns& columns,
                   ImportResult& result)
{
    const bool named = head.columns || !headerNames.empty();
    if (named && !options.chooseFields)
        return true;
    std::vector<std::string> names = headerNames;
    if (head.columns) {
        for (const std::optional<cards::Field>& f : columns.fields)
            names.push_back(f ? cards::fieldDisplayName(*f) : "");
    }
    SourcePreview preview;
    preview.name = head.deck ? cards::toUtf8(*head.deck) : cards::toUtf8(cards::Text(options.title));
    std::size_t badLine = 0;
    if (!tablePreview(reader, first, head, columns, names, preview, badLine)) {
        result.message = lineText(badLine) + "kein gültiges UTF-8 (die Datei muss in UTF-8 gespeichert sein).";
        result.notUtf8 = true;
        return false;
    }
    const FieldProposal proposal =
        named ? FieldProposal{choiceOf(columns, head), "nach den Namen der Spalten"} : proposeFields(preview);
    const std::optional<FieldChoice> choice = options.chooseFields ? options.chooseFields(preview, proposal)
                                                                   : proposal.fields;
    if (!choice) {
        result.cancelled = true;
        return false;
    }
    applyChoice(*choice, head, columns);
    if (!named)
        result.mapping = "Spalten: " + describeChoice(preview.names, *choice) + " (" + proposal.reason + ").";
    return true;
}

// The set the cards and the head make: a table of ours names the header
// values; others give a deck at most.
void assemble(ImportResult& result, std::vector<cards::Card>& cardsRead, const Head& head,
              const std::optional<cards::Text>& firstDeck, const std::optional<cards::Text>& headerLanguage,
              const ImportOptions& options)
{
    cards::CardSet& set = result.set;
    set.resize(std::int16_t(cardsRead.size()));
    std::move(cardsRead.begin(), cardsRead.end(), set.cards.begin() + 1);
    set.title = head.deck.value_or(firstDeck.value_or(cards::Text(options.title)));
    if (headerLanguage)
        set.language = *headerLanguage;
    else if (std::optional<cards::Text> named = languageInName(cards::toUtf8(set.title)))
        set.language = *named; // "Englisch Grundwortschatz"
    set.fontCode = u"LA";
    for (const HeaderKey& own : OwnHeader) {
        if (const auto it = head.own.find(own.key); it != head.own.end())
            set.*own.value = it->second;
    }
    if (const auto it = head.own.find("datum"); it != head.own.end())
        result.date = it->second;
    result.ok = true;
}

ImportResult importUtf8(std::string_view bytes, const ImportOptions& options, SplitSeam& seam)
{
    ImportResult result;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    Reader reader(bytes);
    Head head;
    if (!readHead(reader, head, result.message))
        return result;

    Columns columns;
    if (head.columns && !columnsFromHead(head, lineText(reader.lineAt(head.columns->first)), columns, result.message))
        return result;

    CardLines lines(bytes.size() + Utf8ToCp1252Slack, std::min<std::size_t>(cards::MaxCardCount, bytes.size() / 2));
    std::optional<cards::Text> headerLanguage; // the language a header row names
    std::optional<Record> first;
    std::vector<std::string> headerNames; // of a first row that names the columns
    if (!firstCardLine(reader, head, options, columns, headerLanguage, headerNames, first, result))
        return result;
    if (first && !head.package && !chooseColumns(reader, *first, head, headerNames, options, columns, result))
        return result;
    const CardShape shape{bytes, head, columns, head.separator.value_or('\t')};
    if ((first && !addCard(reader, *first, shape, lines)) || !readAllCardLines(reader, shape, lines, seam)) {
        result.message = lines.fault(0);
        result.notUtf8 = lines.notUtf8;
        return result;
    }

    // A table without cards is a fault, but for one of ours from an empty set.
    if (lines.cards.empty() && head.own.empty()) {
        result.message = "Die Tabelle enthält keine Karte.";
        return result;
    }
    const KeysBack back = pronunciationsToKeys(lines.cards, head, lines.secondFrom);
    bool mayQuote = lines.mayQuote || back.mayQuote; // some card text may hold a straight quote
    if (head.own.empty()) // a set of ours comes back as it was
        moveWordBreaks(bytes, lines.cards, lines.starts, head.package, result);
    noteUnknownSigns(bytes, lines.starts, back.unknown, head.package, result);
    if (!takeUnencodable(bytes, lines.cards, lines.starts, head.package, options, mayQuote, result))
        return result;
    notePictures(bytes, lines.starts, lines.pictures, head.package, result);
    noteCardsWithoutGermanWord(bytes, lines.cards, lines.starts, head.package, result);
    noteStraightQuotes(bytes, lines.cards, lines.starts, mayQuote, head.package, result);
    assemble(result, lines.cards, head, lines.firstDeck, headerLanguage, options);
    return result;
}

} // namespace

// Whether bytes that are no UTF-8 are rather Windows-1252, as a German
// spreadsheet saves: some byte above ASCII that no UTF-8 would have there (a start byte before
// plain text, a continuation byte alone), more of them than characters of
// UTF-8. UTF-8 cut short or in a longer form than needed stays a fault.
bool looksLikeCp1252(std::string_view bytes)
{
    std::size_t evidence = 0; // bytes that no UTF-8 would have there
    std::size_t valid = 0;    // characters of two to four bytes
    const auto cont = [&](std::size_t i) { return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        if ((b & 0xC0) == 0x80) { // a continuation byte without its start
            ++evidence;
            continue;
        }
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        std::size_t k = 1;
        while (k < length && cont(i + k))
            ++k;
        if (k == length) {
            std::u16string probe;
            valid += cards::appendUtf8(bytes.substr(i, length), probe);
        } else if (k == 1 && i + 1 < bytes.size()) {
            ++evidence;
        }
        i += k - 1;
    }
    // Two Windows-1252 letters may happen to make a UTF-8 character (ß“);
    // a UTF-8 file with a fault has far more characters than faults.
    return evidence > valid;
}

ImportResult importTable(std::string_view bytes, const ImportOptions& options, SplitSeam& seam)
{
    ImportResult result = importUtf8(bytes, options, seam);
    if (result.ok || !result.notUtf8 || !looksLikeCp1252(bytes))
        return result;
    const char16_t* const decode = cards::cp1252DecodeTable();
    std::u16string wide(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        wide[i] = decode[static_cast<unsigned char>(bytes[i])];
    const std::string utf8 = cards::toUtf8(cards::Text(wide));
    result = importUtf8(utf8, options, seam);
    result.notes.insert(result.notes.begin(), "Die Tabelle ist kein UTF-8; sie wurde als Windows-1252 gelesen.");
    return result;
}

ImportResult importTable(std::string_view bytes, const ImportOptions& options)
{
    SplitSeam seam;
    return importTable(bytes, options, seam);
}

} // namespace exchange
