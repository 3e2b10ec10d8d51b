/*
 * Builds the four JSON texts that fill the legacy `col` row: conf, models, decks and dconf, each
 * serialized compactly. The note type has five fields and one card template. The decks are
 * "Default" with id 1 and the set's deck, whose id is the timestamp `now`. Both decks point
 * through "conf": 1 at the single options group, which also has id 1. The conf object names the
 * set's deck and NoteTypeId as current, and carries the export head under HeadKey. Every "mod"
 * value is `now / 1000`.
 */
#include "apkg/CollectionSettings.h"

#include "exchange/Exchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace apkg {

namespace {

// The note type's fields, in the order of exchange::ColumnOrder.
constexpr const char* NoteFieldNames[5] = {"Deutsch", "Vokabel", "Text für Deutsch", "Text für die Vokabel",
                                           "Aussprache"};

// Each field's "ord" is its position k, so the fields keep the order of NoteFieldNames. Field 0,
// Deutsch, is the front and also the sort field ("sortf": 0). The "did" entry makes the set's deck
// this note type's deck.
QJsonObject noteType(qint64 deckId, qint64 now)
{
    QJsonArray fields;
    for (int k = 0; k < 5; ++k)
        fields.append(QJsonObject{{"name", QString::fromUtf8(NoteFieldNames[k])}, {"ord", k}, {"sticky", false},
                                  {"rtl", false}, {"font", "Arial"}, {"size", 20}, {"media", QJsonArray()}});
    // Each optional field sits inside a {{#Field}}…{{/Field}} section, so a note with that field
    // empty shows neither the field nor its line breaks.
    const QString back = QStringLiteral(
        "{{FrontSide}}<hr id=answer>{{Vokabel}}{{#Aussprache}}<br>[{{Aussprache}}]{{/Aussprache}}"
        "{{#Text für Deutsch}}<br><br>{{Text für Deutsch}}{{/Text für Deutsch}}"
        "{{#Text für die Vokabel}}<br>{{Text für die Vokabel}}{{/Text für die Vokabel}}");
    const QJsonObject card{{"name", "Deutsch → Vokabel"}, {"ord", 0}, {"qfmt", "{{Deutsch}}"}, {"afmt", back},
                           {"did", QJsonValue::Null}, {"bqfmt", ""}, {"bafmt", ""}};
    // The "req" value [0, "any", [0]] says card template 0 is made when field 0 is not empty.
    return QJsonObject{{"id", NoteTypeId}, {"name", exchange::NoteTypeName}, {"type", 0}, {"mod", now / 1000},
                       {"usn", -1}, {"sortf", 0}, {"did", deckId}, {"tmpls", QJsonArray{card}}, {"flds", fields},
                       {"css", ".card { font-family: Arial; font-size: 20px; text-align: center; }"},
                       {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                                    "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                                    "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
                       {"latexPost", "\\end{document}"}, {"latexsvg", false},
                       {"req", QJsonArray{QJsonArray{0, "any", QJsonArray{0}}}}, {"tags", QJsonArray()},
                       {"vers", QJsonArray()}};
}

// The "conf" value 1 links the deck to the options group made by deckOptions, whose "id" is 1.
QJsonObject deck(qint64 id, const QString& name, qint64 now)
{
    return QJsonObject{{"id", id}, {"name", name}, {"desc", ""}, {"mod", now / 1000}, {"usn", -1},
                       {"collapsed", false}, {"browserCollapsed", false}, {"newToday", QJsonArray{0, 0}},
                       {"revToday", QJsonArray{0, 0}}, {"lrnToday", QJsonArray{0, 0}},
                       {"timeToday", QJsonArray{0, 0}}, {"dyn", 0}, {"conf", 1}, {"extendNew", 10},
                       {"extendRev", 50}};
}

QJsonObject deckOptions(qint64 now)
{
    return QJsonObject{
        {"id", 1}, {"name", "Default"}, {"mod", now / 1000}, {"usn", -1}, {"maxTaken", 60}, {"autoplay", true},
        {"timer", 0}, {"replayq", true}, {"dyn", false},
        {"new", QJsonObject{{"delays", QJsonArray{1, 10}}, {"ints", QJsonArray{1, 4, 0}}, {"initialFactor", 2500},
                            {"order", 1}, {"perDay", 20}, {"bury", false}}},
        {"rev", QJsonObject{{"perDay", 200}, {"ease4", 1.3}, {"ivlFct", 1}, {"maxIvl", 36500}, {"bury", false},
                            {"hardFactor", 1.2}}},
        {"lapse", QJsonObject{{"delays", QJsonArray{10}}, {"mult", 0}, {"minInt", 1}, {"leechFails", 8},
                              {"leechAction", 1}}}};
}

} // namespace

std::array<std::string, 4> collectionSettings(const CollectionInput& in, const std::string& keyLines)
{
    const qint64 now = in.now;
    // The deck id equals `now`, as in buildCollection, so the cards' "did" there matches this
    // deck's key.
    const qint64 deckId = now;
    // The head carries `keyLines`, which NoteMaker collects only after all notes are made, so this
    // runs last.
    const std::string head = exchange::exportHead(in.set, keyLines);
    QJsonObject models{{QString::number(NoteTypeId), noteType(deckId, now)}};
    // The keys of "models" and "decks" are the ids written as decimal strings, matching each
    // object's "id".
    QJsonObject decks{{"1", deck(1, QStringLiteral("Default"), now)},
                      {QString::number(deckId), deck(deckId, QString::fromStdString(in.deckName), now)}};
    QJsonObject conf{{"nextPos", 1}, {"estTimes", true}, {"activeDecks", QJsonArray{1}}, {"sortType", "noteFld"},
                     {"timeLim", 0}, {"sortBackwards", false}, {"addToCur", true}, {"curDeck", deckId},
                     {"newBury", true}, {"newSpread", 0}, {"dueCounts", true}, {"curModel", NoteTypeId},
                     {"collapseTime", 1200}, {HeadKey, QString::fromStdString(head)}};
    const auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); };
    // The array order (conf, models, decks, dconf) is the order buildCollection binds to the `col`
    // columns 4 to 7.
    return {json(conf), json(models), json(decks), json(QJsonObject{{"1", deckOptions(now)}})};
}

} // namespace apkg
