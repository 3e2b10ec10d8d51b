// The date a save writes into a header, under the locale the test is run
// with: TODAY_FORMAT names the short date format that locale has.

#include "cardfiles/CardFiles.h"

#include <QDate>
#include <QtTest>

class TestToday : public QObject {
    Q_OBJECT

private slots:
    void systemShortDate()
    {
        const QString format = qEnvironmentVariable("TODAY_FORMAT");
        QVERIFY2(!format.isEmpty(), "run through ctest, which names the locale's format");
        const QDate before = QDate::currentDate();
        const QString today = cardfiles::today();
        const QDate after = QDate::currentDate();
        QVERIFY2(today == before.toString(format) || today == after.toString(format), qPrintable(today));
    }
};

QTEST_GUILESS_MAIN(TestToday)
#include "today_check.moc"
