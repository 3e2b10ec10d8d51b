#include "learn/LearnerWindow.h"

#include "platform/CardTextConv.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"

#include <QLabel>
#include <QLineEdit>

namespace learn {

LearnerWindow::LearnerWindow(shared_ui::LearnerState& state, Random& random, Variant variant, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_learning(variant, state.set, state.setLoaded, *this, random)
{
    m_client = shared_ui::makeClientArea(this);
}

void LearnerWindow::buildFromTable(const QList<shared_ui::ControlRow>& rows, const QList<shared_ui::LookRow>& looks,
                                   int clientWidth, int clientHeight, const QList<shared_ui::ShownPlace>& frames)
{
    m_controls = shared_ui::buildControls(m_client, rows);
    shared_ui::applyLooks(m_controls, looks, shared_ui::ButtonImageStore::learners());
    shared_ui::fixClientSizeWithFrames(this, clientWidth, clientHeight, m_controls, frames);
    m_titelText = m_controls.get<QLabel>(QStringLiteral("TitelText"));
    m_infoFeld = m_controls.get<QLabel>(QStringLiteral("InfoFeld"));
    m_maxVokFeld = m_controls.get<QLineEdit>(QStringLiteral("MaxVokFeld"));
    // The text box has no caption; screen readers get its meaning.
    m_maxVokFeld->setAccessibleName(QStringLiteral("Gesamt"));
}

QString LearnerWindow::title() const
{
    return platform::toQString(m_state.set.title);
}

void LearnerWindow::ApplyFonts()
{
    shared_ui::applyFonts(platform::toQString(m_state.set.fontCode), m_wordFont, m_phoneticFont, m_cardFields);
}

void LearnerWindow::setFontSize(int index)
{
    if (shared_ui::setFontSizes(index, m_cardFields))
        ApplyFonts();
}

void LearnerWindow::endAtOnce()
{
    platform::endProcess();
}

void LearnerWindow::setTotalText(const QString& text)
{
    m_maxVokFeld->setText(text);
}

void LearnerWindow::setTitleText(const QString& text)
{
    m_titelText->setText(text);
}

} // namespace learn
