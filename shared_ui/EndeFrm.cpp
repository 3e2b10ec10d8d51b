#include "shared_ui/EndeFrm.h"

#include "platform/ImageButton.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QLabel>
#include <memory>

namespace shared_ui {

EndeFrm::EndeFrm(QWidget* parent)
    : QDialog(parent)
{
    makeBareDialog(this, QStringLiteral("EndeFrm"));
    // No caption on screen; a screen reader names the window by its question.
    setAccessibleName(QStringLiteral("Programm verlassen?"));
    const ButtonImageStore& store = ButtonImageStore::learners();

    // The grey band is the floor the child stands on, so it lies below the pictures.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setGeometry(platform::twipsRect(0, 3000, 6135, 975));
    QPalette bandPal = band->palette();
    bandPal.setColor(QPalette::Window, QColor(192, 192, 192));
    band->setPalette(bandPal);
    band->setAutoFillBackground(true);

    QLabel* door = makePicture(this, QStringLiteral("Image2"), {480, 480, 2070, 2760});
    door->setPixmap(drawPicture(QStringLiteral(":/images/windows/EndeTuer.svg")));
    door->setAccessibleName(QStringLiteral("Ein Kind öffnet eine Tür"));

    QLabel* question = makePicture(this, QStringLiteral("Image1"), {2520, 600, 3315, 1440});
    question->setPixmap(drawPicture(QStringLiteral(":/images/windows/EndeFrage.svg")));
    question->setAccessibleName(QStringLiteral("Programm verlassen?"));

    platform::ImageButton* yes = makeImageButton(this, QStringLiteral("ExitJa"), {2880, 2160, 750, 750}, QString());
    setButtonLooks(yes, store, QStringLiteral("Ja_normal"), QStringLiteral("Ja_gedrückt"));
    yes->setAccessibleName(QStringLiteral("Ja"));
    connect(yes, &QAbstractButton::clicked, this, [this] {
        platform::endProcess();
        // Only reached where ending is replaced (tests): leave the dialog too.
        accept();
    });

    platform::ImageButton* no = makeImageButton(this, QStringLiteral("ExitNein"), {4200, 2160, 750, 750}, QString());
    setButtonLooks(no, store, QStringLiteral("Nein_normal"), QStringLiteral("Nein_gedrückt"));
    no->setAccessibleName(QStringLiteral("Nein"));
    connect(no, &QAbstractButton::clicked, this, &QDialog::reject);

    fixClientSize(this, 6150, 4545);
    makeDraggable(this);

    // Load steps: no thick border for this window.
    platform::ScreenPointer::normal();
    CentreWindow(this);
}

void showEndeFrm(QWidget* parent)
{
    auto form = std::make_unique<EndeFrm>(parent);
    platform::runModal(form.get());
}

} // namespace shared_ui
