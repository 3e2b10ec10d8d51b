/*
 * The parameter-fit part of the Lernstatistik window, split into a row table and a view.
 * fitPanelRows describes the controls relative to a given top. FitPanel then finds those controls
 * by name in the built Controls, so the rows must have been built first and the names must match.
 * FitPanel hands itself to a ParameterFit as its view: clicks and the scope choice go to the
 * ParameterFit, and it answers through fitText, fitProgress and fitCommands.
 */
#include "learn/FitPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace learn {

using namespace shared_ui;

namespace {

// Only the look's family and point size are used; its boldness and alignment are not applied to
// the radio button.
QRadioButton* radio(QWidget* parent, const QString& text, const TextLook& look)
{
    auto* button = new QRadioButton(text, parent);
    QFont font(look.family);
    font.setPointSizeF(look.points);
    button->setFont(font);
    return button;
}

} // namespace

// Every top is offset from `top`: the frame is 1380 twips tall, inside the 1500 of FitPanelHeight.
// The progress bar starts hidden with a range of 0 to 100, which matches the percent fitProgress
// receives.
QList<ControlRow> fitPanelRows(int top)
{
    using K = ControlKind;
    const TextLook normal = textLook(9);
    const TextLook note = textLook(8.25);
    // The text above the progress bar: while a fit runs it is one line.
    return {
        {K::Frame, "AnpassenRahmen", {120, top, 10260, 1380}, QStringLiteral("Parameter des Planers"), {}, normal},
        {K::Label, "AnpassenText", {240, top + 330, 6600, 960}, {}, {}, note},
        {K::Custom, "AnpassenFortschritt", {240, top + 990, 6600, 270}, {}, {}, normal, RowFlag::Hidden, {},
         [](QWidget* p, const ControlRow&) {
             auto* bar = new QProgressBar(p);
             bar->setRange(0, 100);
             return bar;
         }},
        {K::Custom, "NurKartei", {7020, top + 300, 3240, 300}, QStringLiteral("Wiederholungen dieser Kartei"), {},
         note, {}, {}, [](QWidget* p, const ControlRow& row) { return radio(p, row.text, row.look); }},
        {K::Custom, "AlleKarteien", {7020, top + 600, 3240, 300}, QStringLiteral("Wiederholungen aller Karteien"), {},
         note, {}, {}, [](QWidget* p, const ControlRow& row) { return radio(p, row.text, row.look); }},
        {K::PushButton, "Anpassen", {7020, top + 900, 1800, 390}, QStringLiteral("Parameter anpassen"), {}, normal},
        {K::PushButton, "Standardwerte", {8880, top + 900, 1380, 390}, QStringLiteral("Standardwerte"), {}, normal},
    };
}

// Each get uses a name from fitPanelRows. A row renamed there makes its lookup here fail.
FitPanel::FitPanel(const Controls& controls, const std::optional<lernplan::Weights>& weights, FitLogs logs,
                   ParameterFit::Keep keep)
    : m_text(controls.get<QLabel>(QStringLiteral("AnpassenText")))
    , m_progress(controls.get<QProgressBar>(QStringLiteral("AnpassenFortschritt")))
    , m_set(controls.get<QRadioButton>(QStringLiteral("NurKartei")))
    , m_all(controls.get<QRadioButton>(QStringLiteral("AlleKarteien")))
    , m_fitButton(controls.get<QPushButton>(QStringLiteral("Anpassen")))
    , m_defaults(controls.get<QPushButton>(QStringLiteral("Standardwerte")))
{
    // The scope is set to this set before m_fit exists and before the toggled connection is made,
    // so this first choice is not sent to setAllSets.
    m_set->setChecked(true);
    m_progress->setAccessibleName(QStringLiteral("Fortschritt der Anpassung"));
    m_text->setAccessibleName(QStringLiteral("Parameter des Planers"));
    // The Tab order runs through the two radio buttons, then Anpassen and Standardwerte, matching
    // first() and last().
    QWidget::setTabOrder(m_set, m_all);
    QWidget::setTabOrder(m_all, m_fitButton);
    QWidget::setTabOrder(m_fitButton, m_defaults);
    // The presenter is made only after every widget pointer is set, so any call back to the view
    // during its construction finds its controls.
    m_fit = std::make_unique<ParameterFit>(static_cast<ParameterFitView&>(*this), weights, std::move(logs), std::move(keep));
    // Only AlleKarteien is connected. Choosing NurKartei unchecks it, which sends false, so both
    // choices reach setAllSets.
    QObject::connect(m_all, &QRadioButton::toggled, m_all, [this](bool on) { m_fit->setAllSets(on); });
    QObject::connect(m_fitButton, &QPushButton::clicked, m_fitButton, [this] { m_fit->fit(); });
    QObject::connect(m_defaults, &QPushButton::clicked, m_defaults, [this] { m_fit->useDefaults(); });
}

// The presenter goes first: it stops a running fit while the controls still exist.
FitPanel::~FitPanel()
{
    m_fit.reset();
}

QWidget* FitPanel::first() const
{
    return m_set;
}

QWidget* FitPanel::last() const
{
    return m_defaults;
}

void FitPanel::fitText(const QString& text)
{
    m_text->setText(text);
}

// A negative percent hides the bar and leaves its value alone: -1 hides it, while 40 shows it at
// 40.
void FitPanel::fitProgress(int percent)
{
    m_progress->setVisible(percent >= 0);
    if (percent >= 0)
        m_progress->setValue(percent);
}

// `scope` enables or disables both radio buttons together, so one is never usable without the
// other.
void FitPanel::fitCommands(bool fit, bool defaults, bool scope)
{
    m_fitButton->setEnabled(fit);
    m_defaults->setEnabled(defaults);
    m_set->setEnabled(scope);
    m_all->setEnabled(scope);
}

} // namespace learn
