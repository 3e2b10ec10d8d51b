#pragma once
// Speaking a card: which language a face is spoken in, what is said, and the
// two menu entries the programs offer for it. The pronunciation field is never
// handed to the voice: its characters only mean something in the phonetic font.

#include "platform/Speech.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace shared_ui {

// The voice locale for a set's language, named in German as the editor's
// language buttons write it or in English; none when it names no language
// the programs know.
std::optional<QLocale> languageLocale(const QString& language);

// What a face says: its word, then its text; "@" and line breaks become
// pauses. Empty when both are empty.
QString spokenFace(const QString& word, const QString& text);

// A face of a card, in words and in the language it is spoken in.
platform::Utterance germanFace(const QString& word, const QString& text);
// The foreign face: fact sets have German on both sides; a language none
// of the known ones speaks in the user's default voice.
platform::Utterance foreignFace(const QString& word, const QString& text, const QString& language, bool factSet);

// The entries "Vorlesen" and "Jede neue Vokabel vorlesen" of a program, and
// what they do when speaking fails: one German message per kind of failure,
// and "Vorlesen" greyed while it cannot work.
class SpeechCommands : public QObject {
    Q_OBJECT
public:
    explicit SpeechCommands(QWidget* window);

    // Appends both entries to `menu`, after a separator line unless it ends in one.
    void addTo(QMenu* menu);
    QAction* speakAction() const { return m_speak; }
    QAction* speakEachAction() const { return m_speakEach; }

    // The set now loaded: its language (for the one note about an unknown
    // language) and whether a missing voice greys the entry.
    void setLanguage(const QString& language, bool factSet);

    // Speaks at once (the "Vorlesen" entry). Empty utterances are left out.
    void speak(const QList<platform::Utterance>& faces);
    // A new card came on screen: spoken when "Jede neue Vokabel vorlesen" is on.
    void cardShown(const QList<platform::Utterance>& faces);

signals:
    // "Vorlesen" was chosen: the window answers with speak(its faces).
    void speakRequested();

private:
    void problem(platform::SpeechProblem problem, const std::optional<QLocale>& locale);
    QString voiceName(const std::optional<QLocale>& locale) const;

    QWidget* m_window;
    QAction* m_speak;
    QAction* m_speakEach;
    QString m_language;
    bool m_factSet = false;
    bool m_serviceFailed = false;
    bool m_voiceMissing = false;
    QSet<int> m_told; // kinds of failure already told (SpeechProblem)
    QSet<QString> m_unknownTold;
};

} // namespace shared_ui
