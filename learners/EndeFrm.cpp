#include "learners/EndeFrm.h"

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/ControlTable.h"
#include "learners/Keyboard.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <memory>

namespace learners {

using namespace shared_ui;

namespace {

const QList<ControlRow>& endeControls()
{
    using K = ControlKind;
    static const QList<ControlRow> rows = [] {
        TextLook band;
        band.background = QColor(192, 192, 192);
        return QList<ControlRow>{
            // The grey band is the floor the child stands on, so it lies below the pictures.
            {K::Shape, "Shape1", {0, 3000, 6135, 975}, {}, {}, band},
            {K::Picture, "Image2", {480, 480, 2070, 2760}, {}, {}, {}, {}, ":/images/windows/EndeTuer.svg"},
            {K::Picture, "Image1", {2520, 600, 3315, 1440}, {}, {}, {}, {}, ":/images/windows/EndeFrage.svg"},
            {K::ImageButton, "ExitJa", {2880, 2160, 750, 750}, {}, {}, {}},
            {K::ImageButton, "ExitNein", {4200, 2160, 750, 750}, {}, {}, {}},
        };
    }();
    return rows;
}

const QList<LookRow>& endeLooks()
{
    static const QList<LookRow> rows = {
        {"ExitJa", "Ja_normal", "Ja_gedrückt"},
        {"ExitNein", "Nein_normal", "Nein_gedrückt"},
    };
    return rows;
}

} // namespace

EndeFrm::EndeFrm(QWidget* parent)
    : QDialog(parent)
{
    makeBareDialog(this, QStringLiteral("EndeFrm"));
    // No caption on screen; a screen reader names the window by its question.
    setAccessibleName(QStringLiteral("Programm verlassen?"));

    const Controls controls = buildControls(this, endeControls());
    applyLooks(controls, endeLooks(), ButtonImageStore::learners());
    // The question is part of a picture; screen readers get it, and the buttons' answers, as names.
    controls.widget(QStringLiteral("Image2"))->setAccessibleName(QStringLiteral("Ein Kind öffnet eine Tür"));
    controls.widget(QStringLiteral("Image1"))->setAccessibleName(QStringLiteral("Programm verlassen?"));
    controls.widget(QStringLiteral("ExitJa"))->setAccessibleName(QStringLiteral("Ja"));
    controls.widget(QStringLiteral("ExitNein"))->setAccessibleName(QStringLiteral("Nein"));
    connectCommands(controls,
                    {
                        {QStringLiteral("ExitJa"),
                         [this] {
                             platform::endProcess();
                             // Only reached where ending is replaced (tests): leave the dialog too.
                             accept();
                         }},
                        {QStringLiteral("ExitNein"), [this] { reject(); }},
                    },
                    this);

    // With the keyboard: Tab between yes and no, no first, so Enter stays.
    setTabChain(controls, {QStringLiteral("ExitJa"), QStringLiteral("ExitNein")});
    controls.widget(QStringLiteral("ExitNein"))->setFocus();

    fixClientSize(this, 6150, 4545);
    makeDraggable(this);
    // Its fixed dialog border, drawn by us: without a window manager none would be.
    platform::addDialogBorder(this);

    // Load steps: no thick border for this window.
    platform::ScreenPointer::normal();
    CentreWindow(this);
}

void showEndeFrm(QWidget* parent)
{
    auto form = std::make_unique<EndeFrm>(parent);
    platform::runModal(form.get());
}

} // namespace learners
