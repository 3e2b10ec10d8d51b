/*
 * Maps a set's language name to a voice locale, turns a card face into one spoken string, and runs
 * the two speech menu entries. SpeechCommands holds the loaded set's language and two failure
 * flags; setLanguage is called for each set, and speak or cardShown then pass the non-empty
 * utterances to platform::speech::say unless a flag stops them. The speech layer reports failures
 * back through problem, which greys "Vorlesen" and tells each kind of failure once per
 * SpeechCommands.
 */
#include "shared_ui/CardSpeech.h"

#include "platform/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace shared_ui {

namespace {

// Names are stored in lower case because languageLocale compares them with a trimmed, lower-cased
// input.
struct LanguageName {
    const char16_t* name;
    QLocale::Language language;
    QLocale::Territory territory;
};

// The editor's eight language names (with the usual spelling of
// "Portugiesisch" beside the one its button writes) and their English names.
constexpr LanguageName Languages[] = {
    {u"englisch", QLocale::English, QLocale::UnitedKingdom},
    {u"english", QLocale::English, QLocale::UnitedKingdom},
    {u"französisch", QLocale::French, QLocale::France},
    {u"french", QLocale::French, QLocale::France},
    {u"spanisch", QLocale::Spanish, QLocale::Spain},
    {u"spanish", QLocale::Spanish, QLocale::Spain},
    {u"italienisch", QLocale::Italian, QLocale::Italy},
    {u"italian", QLocale::Italian, QLocale::Italy},
    {u"portugisisch", QLocale::Portuguese, QLocale::Portugal},
    {u"portugiesisch", QLocale::Portuguese, QLocale::Portugal},
    {u"portuguese", QLocale::Portuguese, QLocale::Portugal},
    {u"schwedisch", QLocale::Swedish, QLocale::Sweden},
    {u"swedish", QLocale::Swedish, QLocale::Sweden},
    {u"niederländisch", QLocale::Dutch, QLocale::Netherlands},
    {u"dutch", QLocale::Dutch, QLocale::Netherlands},
    {u"dänisch", QLocale::Danish, QLocale::Denmark},
    {u"danish", QLocale::Danish, QLocale::Denmark},
};

// Used for every German face and for both faces of a fact set.
const QLocale German(QLocale::German, QLocale::Germany);

QString quoted(const QString& text)
{
    // German quotation marks around a language name in the messages.
    return QStringLiteral("„") + text + QStringLiteral("“");
}

} // namespace

std::optional<QLocale> languageLocale(const QString& language)
{
    // A set's header is typed by hand: case and blanks around it do not
    // change the language it names.
    const QString name = language.trimmed().toLower();
    // First match wins; for example " Englisch " becomes "englisch" and gives English, United
    // Kingdom.
    for (const LanguageName& entry : Languages) {
        if (name == QString::fromUtf16(entry.name))
            return QLocale(entry.language, entry.territory);
    }
    // Any other name gives no locale; speak then tells the user once per such name.
    return std::nullopt;
}

QString spokenFace(const QString& word, const QString& text)
{
    // Carriage-return-plus-newline pairs are replaced first so that each becomes one break rather
    // than two.
    QString spokenText = text;
    spokenText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    spokenText.replace(QLatin1Char('\r'), QLatin1Char('\n')); // the learners show "@" as a carriage return
    spokenText.replace(QLatin1Char('@'), QLatin1Char('\n'));
    // Example: word "dog", text "der Hund@die Hunde" gives the parts "dog", "der Hund", "die
    // Hunde" and the result "dog. der Hund. die Hunde".
    const QStringList lines = spokenText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList parts;
    if (!word.trimmed().isEmpty())
        parts.append(word.trimmed());
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            parts.append(line.trimmed());
    }
    // A full stop between the parts makes the voice pause, as a person would.
    return parts.join(QStringLiteral(". "));
}

platform::Utterance germanFace(const QString& word, const QString& text)
{
    return {spokenFace(word, text), German};
}

platform::Utterance foreignFace(const QString& word, const QString& text, const QString& language, bool factSet)
{
    // A fact set speaks its foreign side in German too; otherwise the set's language decides, or
    // no locale at all.
    return {spokenFace(word, text), factSet ? std::optional<QLocale>(German) : languageLocale(language)};
}

SpeechCommands::SpeechCommands(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_speak(new QAction(QStringLiteral("Vorlesen"), window))
    , m_speakEach(new QAction(QStringLiteral("Jede neue Vokabel vorlesen"), window))
{
    m_speak->setObjectName(QStringLiteral("mnu_Vorlesen"));
    m_speak->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    m_speakEach->setObjectName(QStringLiteral("mnu_Jede_Vorlesen"));
    m_speakEach->setCheckable(true);
    // The entry itself speaks nothing: it only emits speakRequested, and the window answers by
    // calling speak with its current faces.
    connect(m_speak, &QAction::triggered, this, &SpeechCommands::speakRequested);
    // Failures come back asynchronously through problem; this object is the handler's context.
    platform::speech::setProblemHandler(
        this, [this](platform::SpeechProblem kind, const std::optional<QLocale>& locale) { problem(kind, locale); });
}

void SpeechCommands::addTo(QMenu* menu)
{
    const QList<QAction*> before = menu->actions();
    // An empty menu gets no separator, and neither does one already ending in a separator.
    if (!before.isEmpty() && !before.last()->isSeparator()) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QStringLiteral("mnu_Strich_Vorlesen"));
    }
    menu->addAction(m_speak);
    menu->addAction(m_speakEach);
}

void SpeechCommands::setLanguage(const QString& language, bool factSet)
{
    m_language = language;
    m_factSet = factSet;
    // A missing voice belongs to the set's language; another set may have one.
    m_voiceMissing = false;
    m_speak->setEnabled(!m_serviceFailed);
}

void SpeechCommands::speak(const QList<platform::Utterance>& faces)
{
    // Nothing is queued while either failure stands; this also stops cardShown.
    if (m_serviceFailed || m_voiceMissing)
        return;
    QList<platform::Utterance> said;
    for (const platform::Utterance& face : faces) {
        if (!face.text.isEmpty())
            said.append(face);
    }
    if (said.isEmpty())
        return;
    // Fact sets never count as unknown because they are spoken in German; an unknown language
    // still speaks after its note.
    const bool unknown = !m_factSet && !languageLocale(m_language).has_value();
    if (unknown && !m_unknownTold.contains(m_language)) {
        m_unknownTold.insert(m_language);
        platform::messageBox(m_window,
                             QStringLiteral("Die Sprache %1 kennt das Vorlesen nicht. Die Vokabeln werden mit der "
                                            "Standardstimme vorgelesen.")
                                 .arg(quoted(m_language.trimmed().isEmpty() ? QStringLiteral("(keine)") : m_language)),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Vorlesen"));
    }
    platform::speech::say(said);
}

void SpeechCommands::cardShown(const QList<platform::Utterance>& faces)
{
    if (m_speakEach->isChecked())
        speak(faces);
}

// Prefers "Deutsch" for a German locale, then the set's language as typed, then the locale's own
// name; with neither a language nor a locale the name is empty.
QString SpeechCommands::voiceName(const std::optional<QLocale>& locale) const
{
    if (locale && locale->language() == QLocale::German)
        return QStringLiteral("Deutsch");
    if (!m_language.trimmed().isEmpty())
        return m_language.trimmed();
    return locale ? locale->nativeLanguageName() : QString();
}

void SpeechCommands::problem(platform::SpeechProblem kind, const std::optional<QLocale>& locale)
{
    using platform::SpeechProblem;
    QString text;
    switch (kind) {
    case SpeechProblem::NoService:
        // Service and audio failures last for this object's lifetime; a missing voice lasts only
        // until the next setLanguage.
        m_serviceFailed = true;
        text = QStringLiteral("Vorlesen ist nicht möglich: Der Sprachdienst des Systems (speech-dispatcher) "
                              "antwortet nicht oder ist nicht installiert.");
        break;
    case SpeechProblem::NoAudio:
        m_serviceFailed = true;
        text = QStringLiteral("Vorlesen ist nicht möglich: Es gibt kein Gerät für die Tonausgabe.");
        break;
    case SpeechProblem::NoVoice:
        m_voiceMissing = true;
        text = QStringLiteral("Für die Sprache %1 ist keine Stimme installiert. Vorlesen bleibt für diese "
                              "Vokabeln ausgeschaltet.")
                   .arg(quoted(voiceName(locale)));
        break;
    }
    // The entry is greyed on every report, even when the message is not shown again.
    m_speak->setEnabled(false);
    // Keyed by kind alone, so a missing voice for a second language is not told again.
    if (m_told.contains(int(kind)))
        return;
    m_told.insert(int(kind));
    platform::messageBox(m_window, text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Vorlesen"));
}

} // namespace shared_ui
