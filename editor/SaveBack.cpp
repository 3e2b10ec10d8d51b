#include "editor/SaveBack.h"

#include "cardfiles/QtCardText.h"
#include "cards/Cp1252.h"

#include <QFileInfo>

namespace editor {

// The size and time are -1 when the file does not exist, so any later file at that path counts as
// changed.
void rememberSavedFile(EditorState& state, const QString& path)
{
    const QFileInfo file(path);
    state.savedFile = file.absoluteFilePath();
    state.savedFileSize = file.exists() ? file.size() : -1;
    state.savedFileTime = file.exists() ? file.lastModified().toMSecsSinceEpoch() : -1;
}

// With no remembered file nothing can have changed. A file that was removed, resized (1200 bytes
// saved, 1250 now) or touched returns true.
bool savedFileChangedOnDisk(const EditorState& state)
{
    if (!state.savedFile)
        return false;
    const QFileInfo file(*state.savedFile);
    return !file.exists() || file.size() != state.savedFileSize
           || file.lastModified().toMSecsSinceEpoch() != state.savedFileTime;
}

namespace {

// Only whether a byte exists matters here, so the byte itself is dropped.
bool encodable(char16_t unit)
{
    unsigned char byte = 0;
    return cards::unicodeToCp1252(unit, byte);
}

// Each UTF-16 unit is tested alone, so each half of a surrogate pair is checked separately.
bool encodable(const QString& text)
{
    for (QChar c : text)
        if (!encodable(char16_t(c.unicode())))
            return false;
    return true;
}

constexpr cards::Field CardFields[] = {cards::Field::GermanWord, cards::Field::GermanText, cards::Field::ForeignWord,
                                       cards::Field::ForeignText, cards::Field::Phonetic};

// Calls visit(place, text) for every text a save writes.
template<class Visit>
void forEachText(cards::CardSet& set, Visit visit)
{
    visit(QString::fromUtf8("Kopfwert „Titel“"), set.title);
    visit(QString::fromUtf8("Kopfwert „Sprache“"), set.language);
    visit(QString::fromUtf8("Kopfwert „Quelle“"), set.source);
    visit(QString::fromUtf8("Kopfwert „Schriftart“"), set.fontCode);
    // Card 0 is never visited. The bound also stays inside the vector: with cardCount 5 but only 4
    // entries, last is 3.
    const int last = std::min<int>(set.cardCount, int(set.cards.size()) - 1);
    for (int i = 1; i <= last; ++i)
        for (cards::Field f : CardFields)
            visit(QStringLiteral("Karte %1, Feld „%2“").arg(i).arg(QString::fromUtf8(cards::fieldDisplayName(f))),
                  cards::field(set.cards[std::size_t(i)], f));
}

// The text split into characters: a surrogate pair stays one.
QStringList characters(const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate counts as a pair only when a low one follows. A lone surrogate,
        // including one at the end, is a character of its own.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        out.append(text.mid(i, n));
        // Together with ++i this moves past both units of a pair.
        i += n - 1;
    }
    return out;
}

} // namespace

QString standInFor(const QString& character)
{
    static const struct {
        char16_t from;
        const char* to;
    } lookAlikes[] = {
        {u'ł', "l"}, {u'Ł', "L"}, {u'đ', "d"}, {u'Đ', "D"}, {u'ı', "i"}, {u'ħ', "h"},
        {u'‐', "-"}, {u'‑', "-"}, {u'‒', "-"}, {u'―', "-"}, {u'−', "-"}, {u'′', "'"}, {u'″', "”"},
        {u'\u00A0', " "},
    };
    // Look-alikes apply only to one-unit characters, so nothing outside the basic plane is looked
    // up here.
    if (character.size() == 1)
        for (const auto& l : lookAlikes)
            if (character.at(0).unicode() == l.from)
                return QString::fromUtf8(l.to);
    // The letter without its accent (ő gives o, ǎ gives a) when the code page has it.
    const QString decomposed = character.normalized(QString::NormalizationForm_D);
    // A character that does not decompose equals its own NFD form and falls through to "?".
    if (!decomposed.isEmpty() && decomposed != character && encodable(decomposed.left(1)))
        return decomposed.left(1);
    return QStringLiteral("?");
}

QList<BadCharacter> findUnencodable(const cards::CardSet& set)
{
    QList<BadCharacter> found;
    // The const_cast lets the one walk be shared with replaceUnencodable. This lambda takes the
    // text as const and never writes it.
    forEachText(const_cast<cards::CardSet&>(set), [&found](const QString& place, const cards::Text& text) {
        const QString shown = cardfiles::toQString(text);
        // Most texts pass this whole-text test and skip the split into characters.
        if (encodable(shown))
            return;
        for (const QString& c : characters(shown))
            if (!encodable(c))
                found.append({place, c, c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode(),
                              standInFor(c)});
    });
    return found;
}

void replaceUnencodable(cards::CardSet& set)
{
    forEachText(set, [](const QString&, cards::Text& text) {
        const QString shown = cardfiles::toQString(text);
        if (encodable(shown))
            return;
        QString mended;
        for (const QString& c : characters(shown))
            mended += encodable(c) ? c : standInFor(c);
        text = cardfiles::toCardText(mended);
    });
}

// With 20 found, 15 are listed, followed by "… und 5 weitere". Code points are shown in uppercase
// hex, padded to at least four digits, such as U+00A0.
QString unencodableQuestion(const QList<BadCharacter>& found)
{
    constexpr int Listed = 15; // a box taller than the screen hides its buttons
    QString text = QString::fromUtf8("Diese Zeichen kann eine Kartendatei nicht speichern:\n");
    for (int i = 0; i < found.size() && i < Listed; ++i) {
        const BadCharacter& b = found[i];
        text += QStringLiteral("%1: „%2“ (U+%3), Ersatz „%4“\n")
                    .arg(b.place, b.character, QStringLiteral("%1").arg(uint(b.codePoint), 4, 16, QLatin1Char('0')).toUpper(),
                         b.standIn);
    }
    if (found.size() > Listed)
        text += QString::fromUtf8("… und %1 weitere\n").arg(found.size() - Listed);
    text += QString::fromUtf8("\nJa: jedes Zeichen durch seinen Ersatz ersetzen und speichern.\n"
                              "Nein: nichts speichern, zurück zum Bearbeiten.");
    return text;
}

bool settleUnencodable(cards::CardSet& set, const Asker& ask)
{
    const QList<BadCharacter> found = findUnencodable(set);
    if (found.isEmpty())
        return true;
    // The second button, No, is the default. Any answer but Yes leaves the set untouched and stops
    // the save.
    if (ask(unencodableQuestion(found), platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation,
            QStringLiteral("Zeichen ersetzen?"), 2)
        != platform::MsgAnswer::Yes)
        return false;
    replaceUnencodable(set);
    return true;
}

} // namespace editor
