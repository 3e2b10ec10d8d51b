#include "platform/Speech.h"

#include "platform/System.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>

namespace platform {

namespace {

struct Reporter {
    QPointer<QObject> context;
    speech::ProblemHandler handler;
};

QMutex reporterMutex;
Reporter reporter;

void report(SpeechProblem problem, const std::optional<QLocale>& locale)
{
    QMutexLocker lock(&reporterMutex);
    if (!reporter.context || !reporter.handler)
        return;
    auto handler = reporter.handler;
    QMetaObject::invokeMethod(reporter.context, [handler, problem, locale] { handler(problem, locale); },
                              Qt::QueuedConnection);
}

// The closest voice locale for `wanted`: the same language and country, or
// the same language in any country.
std::optional<QLocale> closestLocale(const QList<QLocale>& available, const QLocale& wanted)
{
    std::optional<QLocale> sameLanguage;
    for (const QLocale& locale : available) {
        if (locale.language() != wanted.language())
            continue;
        if (locale.territory() == wanted.territory())
            return locale;
        if (!sameLanguage)
            sameLanguage = locale;
    }
    return sameLanguage;
}

// Lives on the speech thread; owns the engine, made on first use there, since
// connecting to the service may take a while (it can start the service).
class Speaker : public QObject {
public:
    void speak(const QList<Utterance>& utterances)
    {
        m_queue = utterances;
        m_asked = utterances.first().locale;
        if (!ensureEngine())
            return;
        m_engine->stop();
        next();
    }

    void stop()
    {
        m_queue.clear();
        if (m_engine && m_engine->state() != QTextToSpeech::Error)
            m_engine->stop();
    }

    // The program ends: nothing more is spoken, and the engine goes with its
    // connection to the service and the service's reader thread.
    void close()
    {
        m_queue.clear();
        delete m_engine;
        m_engine = nullptr;
    }

private:
    void next()
    {
        if (m_queue.isEmpty())
            return;
        const Utterance utterance = m_queue.takeFirst();
        m_asked = utterance.locale;
        if (utterance.locale) {
            const auto locale = closestLocale(m_engine->availableLocales(), *utterance.locale);
            if (!locale) {
                report(SpeechProblem::NoVoice, utterance.locale);
                return;
            }
            if (m_engine->locale() != *locale)
                m_engine->setLocale(*locale);
        } else if (m_engine->locale() != m_defaultLocale) {
            m_engine->setLocale(m_defaultLocale);
        }
        m_engine->say(utterance.text);
    }

    bool ensureEngine()
    {
        if (!m_engine) {
            m_engine = new QTextToSpeech(this);
            m_defaultLocale = m_engine->locale();
            // The next face starts when the voice has ended the one before.
            QObject::connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
                if (state == QTextToSpeech::Ready)
                    next();
            });
            QObject::connect(m_engine, &QTextToSpeech::errorOccurred, this,
                             [this](QTextToSpeech::ErrorReason reason, const QString&) {
                                 m_queue.clear();
                                 if (reason == QTextToSpeech::ErrorReason::Playback)
                                     report(SpeechProblem::NoAudio, m_asked);
                             });
        }
        if (m_engine->state() == QTextToSpeech::Error
            && m_engine->errorReason() != QTextToSpeech::ErrorReason::Playback) {
            report(SpeechProblem::NoService, m_asked);
            return false;
        }
        return true;
    }

    QTextToSpeech* m_engine = nullptr;
    QLocale m_defaultLocale;
    std::optional<QLocale> m_asked;
    QList<Utterance> m_queue;
};

class SpeechThread {
public:
    // Made on the first utterance, never at start; kept until the
    // application quits.
    static SpeechThread& instance()
    {
        if (!s_instance)
            s_instance = new SpeechThread;
        return *s_instance;
    }
    static bool started() { return s_instance != nullptr; }

    void post(std::function<void(Speaker&)> job)
    {
        if (m_thread.isFinished())
            return; // the program is ending: nothing more is spoken
        QMetaObject::invokeMethod(m_speaker, [this, job] { job(*m_speaker); }, Qt::QueuedConnection);
    }

private:
    SpeechThread()
    {
        m_thread.setObjectName(QStringLiteral("speech"));
        m_speaker = new Speaker;
        m_speaker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_speaker, &QObject::deleteLater);
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { end(); });
        m_thread.start();
    }

    // The window has gone: the speech thread ends with the engine, its
    // connection and the service's reader thread, and no thread is left.
    // Closing the connection waits for the service's answer; a service that
    // does not answer would keep the thread, and with it the program, for
    // good: then the program ends at once.
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        post([](Speaker& speaker) {
            speaker.close();
            QThread::currentThread()->quit();
        });
        if (!m_thread.wait(QDeadlineTimer(EndWait)))
            endProcess();
    }

    static constexpr int EndWait = 500; // ms
    bool m_ended = false;

    static inline SpeechThread* s_instance = nullptr;
    QThread m_thread;
    Speaker* m_speaker = nullptr;
};

struct TestRecord {
    bool enabled = false;
    QList<Utterance> spoken;
    QList<SpeechProblem> problems;
};

TestRecord& test()
{
    static TestRecord record;
    return record;
}

} // namespace

namespace speech {

void say(const QList<Utterance>& utterances)
{
    if (utterances.isEmpty())
        return;
    if (test().enabled) {
        if (!test().problems.isEmpty()) {
            report(test().problems.takeFirst(), utterances.first().locale);
            return;
        }
        test().spoken.append(utterances);
        return;
    }
    SpeechThread::instance().post([utterances](Speaker& speaker) { speaker.speak(utterances); });
}

void stop()
{
    if (test().enabled || !SpeechThread::started())
        return;
    SpeechThread::instance().post([](Speaker& speaker) { speaker.stop(); });
}

void setProblemHandler(QObject* context, ProblemHandler handler)
{
    QMutexLocker lock(&reporterMutex);
    reporter = Reporter{context, std::move(handler)};
}

} // namespace speech

namespace SpeechTest {

void enable() { test().enabled = true; }
void queueProblem(SpeechProblem problem) { test().problems.append(problem); }
QList<Utterance> spoken() { return test().spoken; }
void reset() { test() = TestRecord{}; }

} // namespace SpeechTest

} // namespace platform
