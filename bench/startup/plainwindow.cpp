// A floor for a program's start: its first window's controls, from the same
// table, made of plain Qt controls in the same places, texts and font sizes,
// without anything of ours (no font set-up, pictures, colours, commands or
// screen-reader names). Image buttons and pictures become empty labels; the
// phonetic font becomes DejaVu Sans, the other families Liberation Sans; the
// learners get a menu bar with their menus' titles. Started by the start-up
// benchmark next to the bare window and the program, it shows how much of the
// program's start is Qt's for that window alone.
//
// Built three times: PLAIN_WINDOW names the program whose window it copies.

#include "platform/Twips.h"

#if PLAIN_WINDOW == 1
#include "learn/ALLETable.h"
namespace table = learn;
#elif PLAIN_WINDOW == 2
#include "compare/AlleTable.h"
namespace table = compare;
#else
#include "editor/NeueVokabelnTable.h"
namespace table = editor;
#endif

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QList<shared_ui::ControlRow>& rows()
{
#if PLAIN_WINDOW == 0
    return table::neueVokabelnControls();
#else
    return table::alleControls();
#endif
}

QStringList menus()
{
#if PLAIN_WINDOW == 1
    return {QStringLiteral("Datei"), QStringLiteral("Lernen"), QStringLiteral("Info")};
#elif PLAIN_WINDOW == 2
    return {QStringLiteral("&Datei"), QStringLiteral("&Lernen"), QStringLiteral("&Abdeckung"), QStringLiteral("&Info")};
#else
    return {};
#endif
}

QFont plainFont(const shared_ui::TextLook& look)
{
    QFont font(look.family.startsWith(QLatin1String("Lautschrift")) ? QStringLiteral("DejaVu Sans")
                                                                      : QStringLiteral("Liberation Sans"));
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const QString& title : menus())
        window.menuBar()->addMenu(title);
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    using K = shared_ui::ControlKind;
    for (const shared_ui::ControlRow& row : rows()) {
        QWidget* w = nullptr;
        switch (row.kind) {
        case K::Label: w = new QLabel(row.text, client); break;
        case K::TextBox: w = new QLineEdit(row.text, client); break;
        case K::TextArea: w = new QPlainTextEdit(row.text, client); break;
        case K::PushButton:
        case K::PicturePushButton: w = new QPushButton(row.text, client); break;
        default: w = new QLabel(client); break;
        }
        if (row.kind <= K::PicturePushButton)
            w->setFont(plainFont(row.look));
        w->setGeometry(platform::twips(row.place.left), platform::twips(row.place.top),
                       platform::twips(row.place.width), platform::twips(row.place.height));
        if (row.flags.testFlag(shared_ui::RowFlag::Hidden))
            w->hide();
    }
    const QSize size = platform::twipsSize(table::ClientWidth, table::ClientHeight);
    client->setFixedSize(size);
    window.setFixedSize(size.width(), size.height() + (menus().isEmpty() ? 0 : window.menuBar()->sizeHint().height()));
    window.show();
    return app.exec();
}
