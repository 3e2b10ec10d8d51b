// Speaking a card: the language a face is spoken in, what it says, the menu
// entries and what a learner is told when speaking fails; and that a real
// voice exists for every language the programs name.

#include "platform/MessageBox.h"
#include "platform/Speech.h"
#include "shared_ui/CardSpeech.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using platform::SpeechProblem;
using platform::Utterance;
using shared_ui::SpeechCommands;

class TestCardSpeech : public QObject {
    Q_OBJECT
private slots:
    // Each test function runs with the speech and message box test modes switched on, and cleanup
    // resets both, so utterances, queued problems and shown boxes cannot carry over into the next
    // test.
    void init()
    {
        platform::SpeechTest::enable();
        platform::MessageBoxTest::enable();
    }
    void cleanup()
    {
        platform::SpeechTest::reset();
        platform::MessageBoxTest::reset();
    }

    // The rows cover each German language name, both spellings of Portuguese, an English name, and
    // a name in lower case with spaces around it. Latin and the empty name have no voice, so
    // languageLocale gives nothing for them.
    void languageLocale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale"); // empty: the user's default voice
        QTest::newRow("Englisch") << "Englisch" << "en_GB";
        QTest::newRow("Französisch") << "Französisch" << "fr_FR";
        QTest::newRow("Spanisch") << "Spanisch" << "es_ES";
        QTest::newRow("Italienisch") << "Italienisch" << "it_IT";
        QTest::newRow("Portugisisch, as the button writes it") << "Portugisisch" << "pt_PT";
        QTest::newRow("Portugiesisch") << "Portugiesisch" << "pt_PT";
        QTest::newRow("Schwedisch") << "Schwedisch" << "sv_SE";
        QTest::newRow("Niederländisch") << "Niederländisch" << "nl_NL";
        QTest::newRow("Dänisch") << "Dänisch" << "da_DK";
        QTest::newRow("English name") << "Dutch" << "nl_NL";
        QTest::newRow("typed by hand") << " englisch " << "en_GB";
        QTest::newRow("unknown") << "Latein" << "";
        QTest::newRow("empty") << "" << "";
    }
    void languageLocale()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        const auto found = shared_ui::languageLocale(language);
        // An empty result becomes an empty QString, so the rows with no voice expect "".
        QCOMPARE(found ? found->name() : QString(), locale);
    }

    // spokenFace joins the word and the text with ". ", and each @, CR or CRLF in the text becomes
    // the same pause. Blank parts are dropped, so " " and "@" give "". For example, "to go" and
    // "went@gone" give "to go. went. gone".
    void faces_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("word only") << "thought" << "" << "thought";
        QTest::newRow("word and text") << "die Nacht" << "Plural: die Nächte" << "die Nacht. Plural: die Nächte";
        QTest::newRow("@ is a pause") << "to go" << "went@gone" << "to go. went. gone";
        QTest::newRow("line breaks") << "" << "eins\r\nzwei" << "eins. zwei";
        QTest::newRow("as the learners show @") << "to go" << "went\rgone" << "to go. went. gone";
        QTest::newRow("nothing") << " " << "@" << "";
    }
    void faces()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(shared_ui::spokenFace(word, text), spoken);
    }

    void faceLanguages()
    {
        // The German face is spoken as de_DE. A foreign face takes its locale from the set's
        // language unless the last argument marks a fact set.
        QCOMPARE(shared_ui::germanFace("die Nacht", "").locale->name(), QStringLiteral("de_DE"));
        QCOMPARE(shared_ui::foreignFace("night", "", "Englisch", false).locale->name(), QStringLiteral("en_GB"));
        // Fact sets hold German on both sides, whatever their topic says.
        QCOMPARE(shared_ui::foreignFace("1871", "", "Geschichte", true).locale->name(), QStringLiteral("de_DE"));
        // A language with no known voice leaves the utterance without a locale.
        QVERIFY(!shared_ui::foreignFace("nox", "", "Latein", false).locale);
    }

    void speakEntry()
    {
        QWidget window;
        QMenu menu;
        SpeechCommands speech(&window);
        speech.addTo(&menu);
        QCOMPARE(speech.speakAction()->text(), QStringLiteral("Vorlesen"));
        QCOMPARE(speech.speakAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
        QVERIFY(menu.actions().contains(speech.speakEachAction()));

        // The speak entry only emits speakRequested. The window answers that signal by calling
        // speak with the card's faces.
        QSignalSpy asked(&speech, &SpeechCommands::speakRequested);
        speech.speakAction()->trigger();
        QCOMPARE(asked.count(), 1);

        speech.setLanguage("Englisch", false);
        const Utterance german = shared_ui::germanFace("die Nacht", "");
        const Utterance foreign = shared_ui::foreignFace("night", "", "Englisch", false);
        // The middle utterance has no text, and only the other two are recorded, so a face with
        // nothing to say is skipped.
        speech.speak({german, {QString(), QLocale()}, foreign});
        QCOMPARE(platform::SpeechTest::spoken(), (QList<Utterance>{german, foreign}));

        // Each new card only while the second entry is on.
        speech.cardShown({german});
        // The "each card" entry starts off, so cardShown speaks nothing. After one trigger, the
        // next card adds one utterance and the count goes from 2 to 3.
        QCOMPARE(platform::SpeechTest::spoken().size(), 2);
        speech.speakEachAction()->trigger();
        speech.cardShown({german});
        QCOMPARE(platform::SpeechTest::spoken().size(), 3);
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
    }

    // A language with no voice is still spoken on both calls, but the box that names it and
    // mentions the default voice appears only once.
    void unknownLanguageToldOnce()
    {
        QWidget window;
        SpeechCommands speech(&window);
        speech.setLanguage("Latein", false);
        const Utterance face = shared_ui::foreignFace("nox", "", "Latein", false);
        speech.speak({face});
        speech.speak({face});
        QCOMPARE(platform::SpeechTest::spoken().size(), 2);
        const auto boxes = platform::MessageBoxTest::shown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(QStringLiteral("„Latein“")));
        QVERIFY(boxes[0].text.contains(QStringLiteral("Standardstimme")));
    }

    // Each problem must name its cause in the box. A missing service or a missing audio output
    // keeps the entry greyed after another language is set. A missing voice belongs to Swedish
    // alone, so setting English enables the entry again.
    void failures_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("greyedAfterAnotherSet");
        QTest::newRow("no service") << int(SpeechProblem::NoService) << "Sprachdienst" << true;
        QTest::newRow("no audio") << int(SpeechProblem::NoAudio) << "Tonausgabe" << true;
        QTest::newRow("no voice") << int(SpeechProblem::NoVoice) << "„Schwedisch“" << false;
    }
    void failures()
    {
        QFETCH(int, problem);
        QFETCH(QString, says);
        QFETCH(bool, greyedAfterAnotherSet);
        QWidget window;
        SpeechCommands speech(&window);
        speech.setLanguage("Schwedisch", false);
        // Two problems are queued so that a second attempt would fail as well. The single box
        // counted later therefore shows that the greyed entry tried nothing.
        platform::SpeechTest::queueProblem(SpeechProblem(problem));
        platform::SpeechTest::queueProblem(SpeechProblem(problem));
        const Utterance face = shared_ui::foreignFace("natten", "", "Schwedisch", false);
        speech.speak({face});
        // The failure comes back from the speech thread: never inside the call.
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
        // QTRY_VERIFY runs the event loop until the failure arrives and greys the entry.
        QTRY_VERIFY(!speech.speakAction()->isEnabled());
        speech.speak({face}); // greyed: nothing more is tried or told
        // This gives any failure from the second call its chance to arrive before the boxes are
        // counted.
        QCoreApplication::processEvents();
        const auto boxes = platform::MessageBoxTest::shown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(says), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].title, QStringLiteral("Vorlesen"));

        speech.setLanguage("Englisch", false);
        QCOMPARE(speech.speakAction()->isEnabled(), !greyedAfterAnotherSet);
    }

    // A real voice for each language the programs name, rendered to a file:
    // what the speech service on a Debian desktop speaks with.
    void realVoices_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::newRow("Englisch") << "Englisch" << "thought";
        QTest::newRow("Französisch") << "Französisch" << "la nuit";
        QTest::newRow("Spanisch") << "Spanisch" << "la noche";
        QTest::newRow("Italienisch") << "Italienisch" << "la notte";
        QTest::newRow("Portugiesisch") << "Portugiesisch" << "a noite";
        QTest::newRow("Schwedisch") << "Schwedisch" << "natten";
        QTest::newRow("Niederländisch") << "Niederländisch" << "de nacht";
        QTest::newRow("Dänisch") << "Dänisch" << "natten";
        QTest::newRow("Deutsch (fact sets)") << "" << "die Nacht";
    }
    void realVoices()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
        if (espeak.isEmpty())
            QSKIP("espeak-ng is not installed (the set-up installs it)");
        // The empty language stands for fact sets, which are spoken in German. Every other row
        // dereferences languageLocale's result directly, so each listed language must have a
        // locale.
        const QLocale locale = language.isEmpty() ? QLocale(QLocale::German, QLocale::Germany)
                                                  : *shared_ui::languageLocale(language);
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("word.wav"));
        QProcess process;
        // espeak-ng names its voices by language and, where it has several, country.
        process.start(espeak, {QStringLiteral("-v"), QLocale::languageToCode(locale.language()),
                               QStringLiteral("-w"), wav, word});
        // The wait allows 30 seconds before the row fails.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // A missing voice is caught from the error output as well as from the exit code.
        QVERIFY2(!process.readAllStandardError().contains("not found"), "no such voice");
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // A WAV file starts with "RIFF", and bytes 8 to 11 hold "WAVE".
        QVERIFY(data.startsWith("RIFF") && data.mid(8, 4) == "WAVE");
        // 16-bit mono at 22050 Hz: a word or two lasts a fifth of a second to a few seconds.
        const double seconds = double(data.size() - 44) / (22050 * 2);
        QVERIFY2(seconds > 0.2 && seconds < 4.0, qPrintable(QString::number(seconds)));
    }
};

QTEST_MAIN(TestCardSpeech)
#include "tst_cardspeech.moc"
