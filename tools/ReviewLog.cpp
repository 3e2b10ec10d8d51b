/*
 * Reads a tab-separated review log into a list of logged grades and stops at the first bad line
 * with a German message that names the path and the line. The whole file is read at once and
 * walked line by line. Each line must split at exactly two tabs, and its date, with an optional
 * minute, and its grade of 1 to 4 are checked. The previous day and minute keep the lines in time
 * order. A hash gives each card name a number in order of first appearance, and each grade is
 * stored with that number and the Julian day; the minute only serves the order check.
 */
#include "tools/ReviewLog.h"

#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QHash>

namespace {

// The digits of text[from, from + count), or -1.
int number(QByteArrayView text, qsizetype from, qsizetype count)
{
    // Each byte must be an ASCII digit or the result is -1; "12" gives 1 * 10 + 2 = 12. The
    // callers read at most four digits, so the value stays small.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM": the date and the minute of the day
// (-1 without a time). Read by hand: the date is UTC, and a time zone
// lookup for each of many thousand lines would cost more than the fit.
std::pair<QDate, int> dateAndMinute(QByteArrayView text)
{
    // The length fixes the layout: 10 bytes is a date alone, 16 a date with " HH:MM". Checking the
    // size first keeps the reads at positions 4 and 7 in range.
    if ((text.size() != 10 && text.size() != 16) || text[4] != '-' || text[7] != '-')
        return {};
    const QDate day(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    // QDate accepts negative years, so a year field with a non-digit, read as -1, could still pass
    // isValid; the second check turns it away.
    if (!day.isValid() || number(text, 0, 4) < 0)
        return {};
    if (text.size() == 10)
        return {day, -1};
    // A time of "08:30" gives hour 8 and minute 30, and the pair returns 8 * 60 + 30 = 510.
    const int hour = number(text, 11, 2);
    const int minute = number(text, 14, 2);
    if (text[10] != ' ' || text[13] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    return {day, hour * 60 + minute};
}

} // namespace

ReviewLog readReviewLog(const QString& path)
{
    ReviewLog log;
    QFile file(path);
    // An unreadable file gives an empty grade list with the error set.
    if (!file.open(QIODevice::ReadOnly)) {
        log.error = QStringLiteral("%1: Die Datei kann nicht gelesen werden.").arg(path);
        return log;
    }
    const QByteArray bytes = file.readAll();
    // The number of a new name is the hash size before it is inserted, so the cards are numbered
    // 0, 1, 2 in order of first appearance.
    QHash<QByteArray, std::int64_t> cards;
    QDate previousDay;
    int previousMinute = -1; // -1: no time on this day yet
    qsizetype lineNumber = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        // A last line without '\n' runs to the end of the file, and start then moves past the end,
        // which ends the loop.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines are skipped but still counted, so the line number in a message is the one an
        // editor shows.
        if (line.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral("%1: Zeile %2: ").arg(path).arg(lineNumber);
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        // Exactly two tabs are required; a third tab also counts as a wrong number of columns.
        if (tab2 < 0 || line.indexOf('\t', tab2 + 1) >= 0) {
            log.error = where + QStringLiteral("erwartet drei Spalten (Karte, Datum, Note), durch Tabulatoren getrennt.");
            return log;
        }
        const QByteArrayView when = line.sliced(tab1 + 1, tab2 - tab1 - 1).trimmed();
        const auto [day, minute] = dateAndMinute(when);
        if (!day.isValid()) {
            log.error = where + QStringLiteral("„%1“ ist kein Datum der Form JJJJ-MM-TT oder JJJJ-MM-TT HH:MM.")
                                    .arg(QString::fromUtf8(line.sliced(tab1 + 1, tab2 - tab1 - 1)));
            return log;
        }
        const QByteArrayView gradeText = line.sliced(tab2 + 1).trimmed();
        const int grade = gradeText.size() == 1 ? number(gradeText, 0, 1) : -1;
        if (grade < 1 || grade > 4) {
            log.error = where + QStringLiteral("die Note ist 1, 2, 3 oder 4, nicht „%1“.")
                                    .arg(QString::fromUtf8(line.sliced(tab2 + 1)));
            return log;
        }
        // A line without a time may stand anywhere in its day.
        if (previousDay.isValid()
            && (day < previousDay || (day == previousDay && minute >= 0 && previousMinute > minute))) {
            log.error = where + QStringLiteral("die Wiederholungen stehen nicht in zeitlicher Reihenfolge.");
            return log;
        }
        if (day != previousDay)
            previousMinute = -1;
        if (minute >= 0)
            previousMinute = minute;
        previousDay = day;
        const QByteArray cardName = line.first(tab1).toByteArray();
        auto card = cards.constFind(cardName);
        if (card == cards.constEnd())
            card = cards.insert(cardName, std::int64_t(cards.size()));
        log.grades.push_back({card.value(), day.toJulianDay(), grade});
    }
    return log;
}
