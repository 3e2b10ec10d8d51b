#pragma once
// What a screen reader is told when the face of a card in view changes: the
// card is shown, turned, covered or uncovered. One text names every face in
// view, and it is told once the event that changed the faces is done, so a
// command that shows several cards on its way (a load) is heard once, with
// the card it ends on.

#include "shared_ui/Announcer.h"

#include <QList>
#include <QString>

namespace learners {

// One face of the card as the window shows it.
struct FaceInView {
    QString side; // "Deutsch", "Fremdsprache"
    QString word;
    QString phonetic;
    QString text;
    bool covered = false;
};

// "Deutsch: Haus. Das Haus steht hier." for each face in turn; a covered
// face only says that it is covered. Line breaks read as blanks; the
// pronunciation is read as IPA, never as the phonetic font's keys.
QString announcement(const QList<FaceInView>& faces);

// Tells the faces in view once the event that changed them is done, after
// what a command did to the pass ("Entfernt. Noch 35."): the suite's one
// announcer, its bursts the events of the learner window.
using FaceAnnouncer = shared_ui::Announcer;

} // namespace learners
