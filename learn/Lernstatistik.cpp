/*
 * A modal dialog with the statistics and settings of the learning plan. It shows a bar chart of
 * due reviews per day, a pie of cards by state, the retention figure and a read-only summary,
 * along with boxes for new cards per day, the retention target, a sync folder and a computer name.
 * The constructor builds every control from one row table and then finds the controls by name.
 * settings() and sync() read the boxes back through findChild, so those row names must stay
 * unchanged. showLernstatistik fills the dialog from a PlanLearning, runs it and writes back only
 * the values that changed.
 */
#include "learn/Lernstatistik.h"

#include "learn/PlanLearning.h"
#include "platform/System.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace learn {

using namespace shared_ui;

namespace {

// The dialog's client size in twips, handed to fixClientSize.
constexpr int ClientWidth = 10500;
constexpr int ClientHeight = 10380;

// LearningColour is shared by the due bars and the "im Lernen" slice, so both charts colour cards
// in learning alike.
const QColor NewColour(100, 149, 237);
const QColor LearningColour(255, 165, 0);
const QColor KnownColour(60, 179, 113);

// Only exactly 1 takes the singular: 0 gives "0 Karten".
QString cards(int n)
{
    return n == 1 ? QStringLiteral("1 Karte") : QStringLiteral("%1 Karten").arg(n);
}

// Adds the first `days` entries of duePerDay, so `days` must not exceed its size: 7 covers today
// and the six days after it.
int sum(const lernplan::Statistics& stats, int days)
{
    return std::accumulate(stats.duePerDay.begin(), stats.duePerDay.begin() + days, 0);
}

// Both charts use this one title font, draw without animation and have square corners and small
// margins.
QChart* plainChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QFont smallFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.5);
    return font;
}

// Without statistics every bar is zero. `most` holds the largest count and sets the y axis.
QChartView* dueChart(QWidget* parent, const std::optional<lernplan::Statistics>& stats, QDate today)
{
    QChart* chart = plainChart(QStringLiteral("Fällige Wiederholungen der nächsten 30 Tage"));
    auto* set = new QBarSet(QStringLiteral("fällig"));
    set->setColor(LearningColour);
    int most = 0;
    for (int day = 0; day < lernplan::StatisticsDays; ++day) {
        const int due = stats ? stats->duePerDay[std::size_t(day)] : 0;
        *set << due;
        most = std::max(most, due);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    // Days counted from today: thirty named days would not fit under the bars.
    auto* x = new QValueAxis;
    // The range from -0.5 to StatisticsDays - 0.5 puts each bar on its whole day number, and the
    // ticks fall every five days from 0.
    x->setRange(-0.5, lernplan::StatisticsDays - 0.5);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(5);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setLabelsFont(smallFont());
    x->setGridLineVisible(false);
    x->setTitleText(QStringLiteral("Tage ab heute (0 = heute, %1 = %2)")
                        .arg(lernplan::StatisticsDays - 1)
                        .arg(today.addDays(lernplan::StatisticsDays - 1).toString(QStringLiteral("dd.MM."))));
    x->setTitleFont(smallFont());
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // The y axis reaches at least 4 so that empty or small counts still get an axis. With a top
    // count of 2 it runs from 0 to 4 with 5 ticks; with 12 it runs from 0 to 12 with 6 ticks,
    // before applyNiceNumbers rounds it.
    y->setRange(0, std::max(most, 4));
    y->setTickCount(std::min(std::max(most, 4), 5) + 1);
    y->applyNiceNumbers();
    y->setLabelsFont(smallFont());
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Three slices in fixed order, new, learning and known, each labelled "name: count". Without
// statistics all three are zero.
QChartView* stateChart(QWidget* parent, const std::optional<lernplan::Statistics>& stats)
{
    QChart* chart = plainChart(QStringLiteral("Karten nach Stand"));
    auto* series = new QPieSeries;
    series->setHoleSize(0.4);
    series->setPieSize(0.75);
    const struct {
        QString name;
        int count;
        QColor colour;
    } parts[] = {
        {QStringLiteral("neu"), stats ? stats->newCards : 0, NewColour},
        {QStringLiteral("im Lernen"), stats ? stats->learning : 0, LearningColour},
        {QStringLiteral("gekonnt"), stats ? stats->known : 0, KnownColour},
    };
    for (const auto& part : parts) {
        QPieSlice* slice = series->append(QStringLiteral("%1: %2").arg(part.name).arg(part.count), part.count);
        slice->setColor(part.colour);
        slice->setBorderColor(Qt::white);
    }
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(smallFont());
    chart->legend()->setMarkerShape(QLegend::MarkerShapeRectangle);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// The range is set before the value so the value is not clamped to the spin box's earlier range.
QSpinBox* spinBox(QWidget* parent, int minimum, int maximum, int value, const TextLook& look)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    QFont font(look.family);
    font.setPointSizeF(look.points);
    box->setFont(font);
    return box;
}

} // namespace

// No retention gives a dash. Otherwise it is a rounded whole percent: 0.876 gives "88 %".
QString retentionFigure(const lernplan::Statistics& stats)
{
    const std::optional<double> retention = stats.retention();
    if (!retention)
        return QStringLiteral("–");
    return QStringLiteral("%1 %").arg(int(std::lround(*retention * 100.0)));
}

// Without statistics the summary is one line. Otherwise the lines are the card states, the due
// counts, a per-day line only when some day is due, and the retention line. The constructor reads
// these lines by position, so their order matters.
QString statisticsSummary(const std::optional<lernplan::Statistics>& stats, QDate today)
{
    if (!stats)
        return QStringLiteral("Keine Kartei geladen: der Lernplan hat nichts zu zeigen.");
    QStringList lines;
    lines << QStringLiteral("Karten nach Stand: %1 neu, %2 im Lernen, %3 gekonnt.")
                 .arg(stats->newCards)
                 .arg(stats->learning)
                 .arg(stats->known);
    lines << QStringLiteral("Fällig heute: %1. Morgen: %2. In den nächsten 7 Tagen: %3. In den nächsten 30 Tagen: %4.")
                 .arg(cards(stats->duePerDay[0]))
                 .arg(cards(stats->duePerDay[1]))
                 .arg(cards(sum(*stats, 7)))
                 .arg(cards(sum(*stats, lernplan::StatisticsDays)));
    QStringList days;
    for (int day = 0; day < lernplan::StatisticsDays; ++day) {
        // Only days with something due are listed: day 0 as "heute", the others by date.
        if (const int due = stats->duePerDay[std::size_t(day)])
            days << QStringLiteral("%1: %2")
                        .arg(day == 0 ? QStringLiteral("heute") : today.addDays(day).toString(QStringLiteral("dd.MM.")))
                        .arg(due);
    }
    if (!days.isEmpty())
        lines << QStringLiteral("Fällig je Tag: %1.").arg(days.join(QStringLiteral(", ")));
    if (stats->retention())
        lines << QStringLiteral("Behalten in den letzten 30 Tagen: %1 (%2 von %3 Wiederholungen gewusst).")
                     .arg(retentionFigure(*stats))
                     .arg(stats->knownLast30)
                     .arg(stats->reviewsLast30);
    else
        lines << QStringLiteral("Behalten in den letzten 30 Tagen: noch keine Wiederholungen.");
    return lines.join(QLatin1Char('\n'));
}

// The chart and spin-box factories capture `stats`, `today` and `settings` by reference, so they
// must run before this constructor returns.
Lernstatistik::Lernstatistik(const std::optional<lernplan::Statistics>& stats, const lernplan::PlanSettings& settings,
                             const QString& setTitle, QDate today, QWidget* parent, const PlanLearningSync& sync)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Lernstatistik"));
    setWindowTitle(QStringLiteral("Lernstatistik – merkzug"));
    setModal(true);

    using K = ControlKind;
    const TextLook normal = textLook(9);
    const TextLook figure = textLook(22, true, Qt::AlignRight | Qt::AlignVCenter);
    TextLook note = textLook(8.25);
    const TextLook field = textLook(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    TextLook summaryLook = textLook(9);
    summaryLook.background = Qt::white;
    // An empty set title leaves the heading as "Lernstatistik" alone; otherwise it reads
    // "Lernstatistik: " followed by the title.
    const QString title = setTitle.isEmpty() ? QString() : QStringLiteral(": %1").arg(setTitle);
    const QList<ControlRow> rows = {
        {K::Label, "StatTitel", {240, 120, 10020, 360}, QStringLiteral("Lernstatistik%1").arg(title), {},
         textLook(12, true)},
        {K::Custom, "FaelligChart", {120, 540, 6600, 3720}, {}, {}, normal, {}, {},
         [&](QWidget* p, const ControlRow&) { return dueChart(p, stats, today); }},
        {K::Custom, "StandChart", {6780, 540, 3600, 3720}, {}, {}, normal, {}, {},
         [&](QWidget* p, const ControlRow&) { return stateChart(p, stats); }},
        {K::Label, "BehaltenZahl", {240, 4380, 1860, 720}, stats ? retentionFigure(*stats) : QStringLiteral("–"),
         {}, figure},
        {K::Label, "BehaltenText", {2220, 4380, 8040, 720},
         QStringLiteral("behalten in den letzten 30 Tagen: der Anteil der Wiederholungen, bei denen du die Karte "
                        "gewusst hast"),
         {}, textLook(9, false, Qt::AlignLeft | Qt::AlignVCenter)},
        {K::TextArea, "Zusammenfassung", {240, 5220, 6000, 2220}, statisticsSummary(stats, today), {}, summaryLook},
        {K::Label, "NeueLabel", {6480, 5280, 2400, 300}, QStringLiteral("Neue Karten pro Tag:"), {}, normal},
        {K::Custom, "NeueProTag", {9000, 5220, 1260, 390}, {}, {}, normal, {}, {},
         [&](QWidget* p, const ControlRow& row) {
             return spinBox(p, lernplan::PlanSettings::MinNewPerDay, lernplan::PlanSettings::MaxNewPerDay,
                            settings.newPerDay, row.look);
         }},
        {K::Label, "ZielLabel", {6480, 5820, 2400, 300}, QStringLiteral("Behaltensziel in %:"), {}, normal},
        {K::Custom, "Behaltensziel", {9000, 5760, 1260, 390}, {}, {}, normal, {}, {},
         [&](QWidget* p, const ControlRow& row) {
             // The target is edited in whole percent: a stored 0.9 shows as 90, and the bounds are
             // converted the same way.
             return spinBox(p, int(std::lround(lernplan::PlanSettings::MinRetention * 100)),
                            int(std::lround(lernplan::PlanSettings::MaxRetention * 100)),
                            int(std::lround(settings.retention * 100)), row.look);
         }},
        {K::Label, "ZielHinweis", {6480, 6300, 3780, 1140},
         QStringLiteral("Ein höheres Ziel bringt die Karten öfter; neue Werte gelten ab der nächsten Karte "
                        "und beim nächsten Laden."),
         {}, note},
        {K::Label, "SoGehts", {240, 7560, 10020, 1320}, lernplan::helpText(settings.newPerDay), {}, note},
        {K::Label, "AbgleichLabel", {240, 9030, 1980, 300}, QStringLiteral("Abgleichsordner:"), {}, normal},
        {K::TextBox, "Abgleichsordner", {2220, 8970, 4380, 390}, sync.folder, {}, field},
        {K::Label, "RechnerLabel", {6780, 9030, 1500, 300}, QStringLiteral("Dieser Computer:"), {}, normal},
        {K::TextBox, "Rechnername", {8280, 8970, 1980, 390}, sync.name, {}, field},
        {K::Label, "AbgleichHinweis", {240, 9450, 8280, 660},
         QStringLiteral("Ein Ordner, den Syncthing, Nextcloud oder ein Netzlaufwerk mit deinen anderen Computern "
                        "abgleicht: dort trifft sich der Lernplan aller Computer. Leer: kein Abgleich."),
         {}, note},
        {K::PushButton, "Schliessen", {8760, 9690, 1500, 450}, QStringLiteral("Schließen"), {}, normal},
    };
    // Every row becomes a control here, so each later get and findChild depends on these names.
    const Controls controls = buildControls(this, rows);

    auto* summary = controls.get<QPlainTextEdit>(QStringLiteral("Zusammenfassung"));
    summary->setReadOnly(true);
    summary->setAccessibleName(QStringLiteral("Zusammenfassung der Lernstatistik"));
    // The text box keeps Tab for moving on: a keyboard user reads it and leaves it.
    summary->setTabChangesFocus(true);
    // The pictures tell screen readers their numbers: the summary's lines.
    const QStringList lines = statisticsSummary(stats, today).split(QLatin1Char('\n'));
    auto* due = controls.get<QChartView>(QStringLiteral("FaelligChart"));
    due->setAccessibleName(QStringLiteral("Fällige Wiederholungen der nächsten 30 Tage"));
    due->setAccessibleDescription(lines.mid(1, 2).join(QLatin1Char(' ')));
    // Neither chart takes focus, so Tab goes from the summary straight to the settings.
    due->setFocusPolicy(Qt::NoFocus);
    auto* state = controls.get<QChartView>(QStringLiteral("StandChart"));
    state->setAccessibleName(QStringLiteral("Karten nach Stand"));
    state->setAccessibleDescription(lines.value(0));
    state->setFocusPolicy(Qt::NoFocus);
    auto* newPerDay = controls.get<QSpinBox>(QStringLiteral("NeueProTag"));
    newPerDay->setAccessibleName(QStringLiteral("Neue Karten pro Tag"));
    // Each caption label is set as the buddy of its box, so the label names the box it belongs to.
    controls.get<QLabel>(QStringLiteral("NeueLabel"))->setBuddy(newPerDay);
    auto* retention = controls.get<QSpinBox>(QStringLiteral("Behaltensziel"));
    retention->setAccessibleName(QStringLiteral("Behaltensziel in Prozent"));
    controls.get<QLabel>(QStringLiteral("ZielLabel"))->setBuddy(retention);
    controls.get<QLabel>(QStringLiteral("BehaltenZahl"))
        ->setAccessibleName(QStringLiteral("Behalten in den letzten 30 Tagen"));
    auto* folder = controls.get<QLineEdit>(QStringLiteral("Abgleichsordner"));
    folder->setAccessibleName(QStringLiteral("Abgleichsordner"));
    controls.get<QLabel>(QStringLiteral("AbgleichLabel"))->setBuddy(folder);
    auto* computer = controls.get<QLineEdit>(QStringLiteral("Rechnername"));
    computer->setAccessibleName(QStringLiteral("Name dieses Computers"));
    // The computer name is limited to 64 characters as it is typed.
    computer->setMaxLength(64);
    controls.get<QLabel>(QStringLiteral("RechnerLabel"))->setBuddy(computer);
    auto* close = controls.get<QPushButton>(QStringLiteral("Schliessen"));
    // Schließen is the default button, so Enter accepts the dialog.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(summary, newPerDay);
    setTabOrder(newPerDay, retention);
    setTabOrder(retention, folder);
    setTabOrder(folder, computer);
    setTabOrder(computer, close);
    // Focus starts in the summary, and Tab runs through the settings to Schließen.
    summary->setFocus();

    // The size is fixed only after every control has been built.
    fixClientSize(this, ClientWidth, ClientHeight);
    CentreWindow(this);
}

lernplan::PlanSettings Lernstatistik::settings() const
{
    lernplan::PlanSettings s;
    s.newPerDay = findChild<QSpinBox*>(QStringLiteral("NeueProTag"))->value();
    // The percent is turned back into a fraction, and clamped() then keeps the result within the
    // plan's bounds.
    s.retention = findChild<QSpinBox*>(QStringLiteral("Behaltensziel"))->value() / 100.0;
    return s.clamped();
}

PlanLearningSync Lernstatistik::sync() const
{
    // Surrounding spaces are trimmed, so input of only spaces becomes empty, which the dialog's
    // note describes as no sync.
    return {findChild<QLineEdit*>(QStringLiteral("Abgleichsordner"))->text().trimmed(),
            findChild<QLineEdit*>(QStringLiteral("Rechnername"))->text().trimmed()};
}

void showLernstatistik(QWidget* parent, PlanLearning& plan, const QString& setTitle)
{
    const lernplan::PlanSettings before = plan.settings();
    const PlanLearningSync syncBefore = plan.syncChoice();
    auto window = std::make_unique<Lernstatistik>(plan.statistics(), before, setTitle,
                                                  QDate::currentDate(), parent, syncBefore);
    // The dialog's result is not checked, so its values are read back however it closed.
    platform::runModal(window.get());
    const lernplan::PlanSettings after = window->settings();
    // Unchanged settings write nothing: a learner who only looks creates no database.
    if (after != before)
        plan.setSettings(after);
    // The sync choice is compared separately from the settings, so each one is written only when
    // it changed.
    const PlanLearningSync syncAfter = window->sync();
    if (syncAfter != syncBefore)
        plan.setSyncChoice(syncAfter);
}

} // namespace learn
