#include "compare/Alle.h"

#include "compare/AlleTable.h"
#include "learners/CardText.h"
#include "learners/LearnerHelp.h"
#include "cardfiles/QtCardText.h"
#include "platform/ImageButton.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/ControlTable.h"
#include "learners/HeaderTitle.h"
#include "shared_ui/ScreenReader.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>

namespace compare {

using learners::breakLines;
using learners::displayText;
using cardfiles::toQString;

const QString Alle::Caption = QStringLiteral("VERGLEICHEN (Vorlernen, beide Seiten sehen)  \u2013  "
                                             "zweiblick, Vokabelsuite");
const QString Alle::ReadmitMessage = QStringLiteral("Vokabeln neu gemischt. Neubeginn!");

namespace {

shared_ui::ButtonImageStore& store()
{
    return shared_ui::ButtonImageStore::learners();
}

const QString FontButtonMessage = QStringLiteral("Sprachtaste gedrückt");
const QString FontChangedMessage = QStringLiteral("Schrifttyp geändert");

} // namespace

Alle::Alle(learners::LearnerState& state, learners::Random& random, QWidget* parent)
    : LearnerWindow(state, random, learners::Variant::Compare, parent)
{
    setObjectName(QStringLiteral("Alle"));
    setWindowTitle(Caption);
    // Fixed dialog border: a caption and a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    m_client->setObjectName(QStringLiteral("AlleFläche"));
    buildMenu();
    buildControls();
    connectCommands();
    setHints();
    m_client->setCursor(store().cursor(QStringLiteral("Hand2")));

    // Alt+L is the access key of both the cover button "&L" and the menu
    // "&Lernen". Two owners would make it ambiguous and neither would act, so
    // the menu bar alone holds it and hands it to the cover button.
    m_abdeckungButton[1]->setShortcut(QKeySequence());
    menuBar()->installEventFilter(this);
    m_client->setFocus();
}

Alle::~Alle() = default;

// ---------------------------------------------------------------- building

void Alle::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menüleiste"));
    const MenuCaptions captions{QStringLiteral("&Datei"), QStringLiteral("Öffnen (Vokabeln)"),
                                QStringLiteral("&Verlassen"), QStringLiteral("&Beenden"),
                                QStringLiteral("&Info"),      QStringLiteral("&Hilfe"),
                                QStringLiteral("&Webseite")};
    addFileMenu(bar, captions);
    QMenu* learn = shared_ui::addMenu(bar, QStringLiteral("mnu_Lernen"), QStringLiteral("&Lernen"),
                       QList<shared_ui::MenuRow>{
                           {"mnu_nächste_Vokabel", "&Nächste Vokabel", Qt::Key_F1, [this] { cardCommand(0); }},
                           {"mnu_Vokabel_raus", "&Rausnehmen", Qt::Key_F4, [this] { cardCommand(1); }},
                           {"mnu_Alle_Vokabeln", "&Alle Vokbeln", Qt::Key_F5, [this] { readmitAll(); }},
                           {"mnu_Pausenstrich1", {}},
                       } + stepMenuRows(QStringLiteral("mnu_Stich_Abd"))
                           + QList<shared_ui::MenuRow>{{"mnu_Pausenstrich2", {}}},
                       this);
    addSpeechEntries(learn);
    shared_ui::addMenu(bar, QStringLiteral("mnu_Abdeckung"), QStringLiteral("&Abdeckung"),
                       {
                           {"mnu_Abdeckung_links", "Links", Qt::Key_F2, [this] { coverCommand(1); }},
                           {"mnu_Abdeckung_rechts", "Rechts", Qt::Key_F3, [this] { coverCommand(0); }},
                       },
                       this);
    learners::addKeyHints(findChild<QMenu*>(QStringLiteral("mnu_Abdeckung")), QStringLiteral("mnu_Strich_Tastatur"),
                       {{QStringLiteral("mnu_Abdeckung_anheben"), QStringLiteral("Unter die Abdeckung sehen"),
                         QStringLiteral("Leertaste halten")}});
    addInfoMenu(bar, captions);
}

void Alle::buildControls()
{
    // The covers and the help frame count where they show, so that none is ever cut off.
    buildFromTable(alleControls(), alleLooks(), ClientWidth, ClientHeight,
                   {{QStringLiteral("Abdeckung(0)"), CoverLeftEdge[0], CoverTop},
                    {QStringLiteral("Abdeckung(1)"), CoverLeftEdge[1], CoverTop},
                    {QStringLiteral("HilfeSeite"), HelpFrameShownLeft, HelpFrameShownTop}});

    m_seitenInfo = m_controls.get<QLabel>(QStringLiteral("SeitenINFO"));
    m_maxLernFeld = m_controls.get<QLabel>(QStringLiteral("MaxLernFeld"));
    m_vokNr = m_controls.get<QLabel>(QStringLiteral("VokNr"));
    m_lautschriftFeld = m_controls.get<QLabel>(QStringLiteral("LautschriftFeld"));
    m_neuMischen = m_controls.get<platform::ImageButton>(QStringLiteral("Neu_mischen_Taste"));
    for (int i = 0; i < 2; ++i) {
        const auto at = std::size_t(i);
        m_vokabelFeld[at] = m_controls.get<QLabel>(QStringLiteral("VokabelFeld"), i);
        m_textFeld[at] = m_controls.get<QLabel>(QStringLiteral("TextFeld"), i);
        m_abdeckungButton[at] = m_controls.get<QPushButton>(QStringLiteral("Abdeckung_Button"), i);
        m_abdeckung[at] = m_controls.get<QGroupBox>(QStringLiteral("Abdeckung"), i);
    }
    m_cardFields = {{m_vokabelFeld[0], m_vokabelFeld[1]}, m_lautschriftFeld, {m_textFeld[0], m_textFeld[1]}};
    setUpHelpFrame(QStringLiteral("HilfeSeite"), HelpFrameShownLeft, HelpFrameShownTop, helpTexts());
    setHintFields(alleHintFields());
    setFontModeMessages(FontButtonMessage, FontChangedMessage);

    // The title acts for the header bar lying under it: pressed look, and a click loads.
    new learners::HeaderTitle(m_titelText, m_controls.get<platform::ImageButton>(QStringLiteral("Kopf")),
                               store().later(QStringLiteral("Kopf1")), store().later(QStringLiteral("Kopf2")),
                               [this] { loadAndGoToFirst(); });

    // "alle" only looks pressed while there is a set to readmit; its release
    // look is the normal one in every case.
    m_neuMischen->setPressLookCondition([this] { return m_state.setLoaded; });
    // The counters are read by their meaning, with their numbers as values.
    shared_ui::readAsNamedValue(m_vokNr, QStringLiteral("Laufende Vokabelnummer"));
    shared_ui::readAsNamedValue(m_maxLernFeld, QStringLiteral("Rest"));
    // L and R are read as toggles: pressed while their side is covered.
    m_abdeckungButton[1]->setAccessibleDescription(QStringLiteral("Linke Seite abdecken"));
    m_abdeckungButton[0]->setAccessibleDescription(QStringLiteral("Rechte Seite abdecken"));
    for (QPushButton* button : m_abdeckungButton)
        shared_ui::readAsToggle(button, false);
    // The card is both faces together.
    setUpKeyboard(m_vokabelFeld[1]->geometry() | m_textFeld[0]->geometry(), alleTabOrder());

    // While the help frame is shown its lower edge crosses the first line of
    // this text; starting the text just below that edge keeps it whole.
    m_seitenInfo->setContentsMargins(0, platform::twips(HelpFrameShownTop + HelpHeight) - m_seitenInfo->y() + 1, 0, 0);
}

void Alle::connectCommands()
{
    QList<shared_ui::CommandRow> rows = {
        {QStringLiteral("Kopf"), [this] { loadAndGoToFirst(); }},
        {QStringLiteral("Neu_mischen_Taste"), [this] { readmitAll(); }},
        {QStringLiteral("NeueVokabelnHolen"), [this] { loadReset(); }},
    };
    for (int i = 0; i < 2; ++i) {
        rows.append({shared_ui::indexedName(QStringLiteral("Taste"), i), [this, i] { cardCommand(i); }});
        rows.append({shared_ui::indexedName(QStringLiteral("Abdeckung_Button"), i), [this, i] { coverCommand(i); }});
    }
    addCommonCommands(rows);
    shared_ui::connectCommands(m_controls, rows, this);

    // Ctrl+L and Ctrl+R cover as L and R do (the help text names them).
    const std::pair<Qt::Key, int> coverKeys[] = {{Qt::Key_L, 1}, {Qt::Key_R, 0}};
    for (const auto& [key, index] : coverKeys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        addAction(action);
        connect(action, &QAction::triggered, this, [this, index = index] { coverCommand(index); });
    }
}

void Alle::setHints()
{
    // The word fields also put the title back after a step message; the
    // credit line comes with moves over the bare window only.
    setUpHints(alleHints(), {QStringLiteral("VokabelFeld(0)"), QStringLiteral("VokabelFeld(1)")},
               alleBackgroundHint(), false);
}

bool Alle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuWidget() && event->type() == QEvent::Shortcut) {
        const auto* e = static_cast<QShortcutEvent*>(event);
        if (e->key() == QKeySequence::mnemonic(m_abdeckungButton[1]->text())) {
            m_abdeckungButton[1]->animateClick();
            return true;
        }
    }
    return LearnerWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- view

void Alle::setRestText(const QString& text) { shared_ui::setValueText(m_maxLernFeld, text); }
void Alle::setStepText(const QString& text) { shared_ui::setValueText(m_vokNr, text); }
void Alle::showCard(std::int16_t card) { ShowCard(card); }
void Alle::readmitted()
{
    m_infoFeld->setText(ReadmitMessage);
    LearnerWindow::readmitted();
}

QString Alle::cardCountText() const { return QString::number(m_state.set.cardCount); }

// ---------------------------------------------------------------- card display

void Alle::ShowCard(std::int16_t card)
{
    // A card number outside the set skips the steps that read it; the controls
    // keep what they showed (the phonetic field has been cleared by then).
    cards::Card* c = card >= 0 && std::size_t(card) < m_state.set.cards.size()
                         ? &m_state.set.cards[std::size_t(card)]
                         : nullptr;
    if (c)
        m_vokabelFeld[0]->setText(toQString(c->germanWord));
    m_lautschriftFeld->clear();
    if (c) {
        m_announcer.changed();
        breakLines(c->germanText);
        m_textFeld[0]->setText(displayText(c->germanText));
        m_vokabelFeld[1]->setText(toQString(c->foreignWord));
        m_lautschriftFeld->setText(toQString(c->phonetic));
        breakLines(c->foreignText);
        m_textFeld[1]->setText(displayText(c->foreignText));
    }
}

// ---------------------------------------------------------------- commands

void Alle::windowStart()
{
    centreAndLoad();
    platform::ScreenPointer::normal();
    m_coverLeft = false;
    m_coverRight = false;
}

void Alle::loadReset()
{
    fetchCardSet();
    platform::ScreenPointer::normal();
    setTitleText(title());
    ApplyFonts();
    // Still the previous pass: its draw may land beyond the new set, which
    // shows empty card controls until the steps below show position 1.
    m_learning.nextCard();
    m_maxVokFeld->setText(cardCountText());
    m_learning.stepPos = 0;
    m_learning.stepUp();
    m_learning.restCount = m_state.set.cardCount;
    m_learning.readmitAll();
    m_learning.stepDown();
    setTitleText(title());
    const int mode = shared_ui::fontModeIndex(toQString(m_state.set.fontCode));
    if (mode >= 0)
        setFontMode(mode);
    ApplyFonts();
    // A new set: its first card is told, not the readmit the reset did on the way.
    m_announcer.takeStatus();
}

void Alle::loadAndGoToFirst()
{
    platform::ScreenPointer::normal();
    loadReset();
    platform::ScreenPointer::normal();
    setTitleText(title());
    for (int i = 0; i < 2; ++i) {
        m_vokabelFeld[std::size_t(i)]->clear();
        m_lautschriftFeld->clear();
        m_textFeld[std::size_t(i)]->clear();
    }
    m_maxVokFeld->setText(cardCountText());
    m_learning.first();
}

void Alle::cardCommand(int index)
{
    if (index == 0)
        m_learning.nextCard();
    else if (index == 1)
        m_learning.remove();
}

void Alle::readmitAll() { m_learning.readmitAll(); }

void Alle::coverCommand(int index)
{
    if (index == 0) {
        m_coverLeft = false;
        m_coverRight = !m_coverRight;
    } else if (index == 1) {
        m_coverRight = false;
        m_coverLeft = !m_coverLeft;
    }
    showCovers();
    for (int i = 0; i < 2; ++i)
        m_abdeckung[std::size_t(i)]->move(platform::twips(CoverLeftEdge[std::size_t(i)]), platform::twips(CoverTop));
    // The help frame, when shown, stays on top of a cover.
    if (!m_hilfeSeite->isHidden())
        learners::raiseHelpFrame(m_hilfeSeite);
}

void Alle::showCovers()
{
    const bool left = m_coverLeft && !m_peeking;
    const bool right = m_coverRight && !m_peeking;
    // A cover put on or lifted changes the faces in view.
    if (left != !m_abdeckung[0]->isHidden() || right != !m_abdeckung[1]->isHidden())
        m_announcer.changed();
    m_abdeckung[0]->setVisible(left);
    m_abdeckung[1]->setVisible(right);
    shared_ui::readAsToggle(m_abdeckungButton[1], m_coverLeft);
    shared_ui::readAsToggle(m_abdeckungButton[0], m_coverRight);
}

// ---------------------------------------------------------------- keyboard and screen readers

void Alle::spaceDown()
{
    // Under the help frame the covers are out of sight anyway.
    if (!m_hilfeSeite->isHidden())
        return;
    m_peeking = true;
    showCovers();
}

void Alle::spaceUp()
{
    m_peeking = false;
    showCovers();
}

QList<learners::FaceInView> Alle::facesInView() const
{
    // Foreign face left, German face right, as they lie.
    return {{QStringLiteral("Fremdsprache"), m_vokabelFeld[1]->text(), m_lautschriftFeld->text(),
             m_textFeld[1]->text(), !m_abdeckung[0]->isHidden()},
            {QStringLiteral("Deutsch"), m_vokabelFeld[0]->text(), QString(), m_textFeld[0]->text(),
             !m_abdeckung[1]->isHidden()}};
}


} // namespace compare
