#pragma once
// What a screen reader is told when the face of a card in view changes: the
// card is shown, turned, covered or uncovered. One text names every face in
// view, and it is told once the event that changed the faces is done, so a
// command that shows several cards on its way (a load) is heard once, with
// the card it ends on.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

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

class FaceAnnouncer {
public:
    // `announceNow` tells the screen reader what is in view at that moment.
    FaceAnnouncer(QObject* context, std::function<void()> announceNow);

    // The faces in view changed: they are told once the current event is done.
    void changed();
    // What a command did to the pass ("Entfernt. Noch 35."): told once the
    // current event is done, before the faces in view.
    void status(const QString& text);
    bool isPending() const { return m_pending; }
    // The status of the event being told; empty once told.
    QString takeStatus() { return std::exchange(m_status, QString()); }

private:
    QObject* m_context;
    std::function<void()> m_announceNow;
    bool m_pending = false;
    QString m_status;
};

} // namespace learners
