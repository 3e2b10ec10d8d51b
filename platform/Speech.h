#pragma once
// The desktop's speech service (speech-dispatcher on Linux desktops), driven
// from a thread of its own: connecting to the service, choosing a voice and
// speaking never wait inside a window's handler. Tests record instead.

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace platform {

struct Utterance {
    QString text;
    // The language to speak in; none: the voice the user chose as default.
    std::optional<QLocale> locale;

    bool operator==(const Utterance&) const = default;
};

enum class SpeechProblem {
    NoService, // no speech service, or it would not start
    NoVoice,   // the service has no voice for the language
    NoAudio,   // the service could not play (no audio device)
};

namespace speech {

// Stops what is being spoken and speaks `utterances` one after the other.
// Returns at once.
void say(const QList<Utterance>& utterances);
void stop();

// `handler` runs on `context`'s thread each time speaking fails; the locale
// is the one asked for, if any. One handler at a time; a destroyed context
// drops it.
using ProblemHandler = std::function<void(SpeechProblem, const std::optional<QLocale>&)>;
void setProblemHandler(QObject* context, ProblemHandler handler);

} // namespace speech

namespace SpeechTest {
// Once enabled, nothing reaches the service: each utterance is recorded, and
// a queued problem is reported for the next one in its place.
void enable();
void queueProblem(SpeechProblem problem);
QList<Utterance> spoken();
void reset(); // forget records and problems, back to the real service
} // namespace SpeechTest

} // namespace platform
