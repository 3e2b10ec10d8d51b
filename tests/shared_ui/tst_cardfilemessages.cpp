// The box a card file that cannot be opened gives: each program's own words
// for a file that is no card file, the reader's reason for any other fault.

#include "shared_ui/CardFileMessages.h"

#include <QTest>

using shared_ui::ReadingProgram;

class TestCardFileMessages : public QObject {
    Q_OBJECT

private slots:
    // Four rows cross the two failure reasons with the two reading programs. A file that is no
    // card file gets each program's own fixed text and no icon, while an unreadable file gets the
    // reader's message with an exclamation icon in both programs.
    void messages_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        // Both unreadable rows expect this text, which is the message messages() puts into the
        // result for that reason, so these rows check that the reader's message reaches the box
        // unchanged.
        const QString why = QString::fromUtf8("Die Datei kann nicht geöffnet werden.");
        QTest::newRow("editor, no card file") << int(cardfiles::Reason::NotACardFile) << int(ReadingProgram::Editor)
                                              << QString::fromUtf8("Keine gültige Sprach- oder Datenlerndatei.")
                                              << int(platform::MsgIcon::None);
        QTest::newRow("learner, no card file") << int(cardfiles::Reason::NotACardFile) << int(ReadingProgram::Learner)
                                               << QString::fromUtf8("Unglültige Datei") << int(platform::MsgIcon::None);
        QTest::newRow("editor, unreadable") << int(cardfiles::Reason::Unreadable) << int(ReadingProgram::Editor) << why
                                            << int(platform::MsgIcon::Exclamation);
        QTest::newRow("learner, unreadable") << int(cardfiles::Reason::Unreadable) << int(ReadingProgram::Learner)
                                             << why << int(platform::MsgIcon::Exclamation);
    }
    void messages()
    {
        QFETCH(int, reason);
        QFETCH(int, program);
        QFETCH(QString, text);
        QFETCH(int, icon);
        cardfiles::Result result;
        result.status = cardfiles::Status::Failed;
        result.reason = cardfiles::Reason(reason);
        // For NotACardFile the reader's message is longer than the expected text, so a passing row
        // shows that the program's own words replace the reader's message instead of showing it.
        result.message = reason == int(cardfiles::Reason::Unreadable)
                             ? QString::fromUtf8("Die Datei kann nicht geöffnet werden.")
                             : QString::fromUtf8("Keine gültige Sprach- oder Datenlerndatei: die erste Zeile ist "
                                                 "nicht „Tovaleksystem V.3“.");
        // Only status, reason and message are set on the result, so the text and icon can depend
        // only on these and on the program.
        const shared_ui::CardFileMessage message = shared_ui::readFailureMessage(result, ReadingProgram(program));
        QCOMPARE(message.text, text);
        QCOMPARE(int(message.icon), icon);
    }
};

QTEST_GUILESS_MAIN(TestCardFileMessages)
#include "tst_cardfilemessages.moc"
