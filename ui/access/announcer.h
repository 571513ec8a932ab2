#pragma once
// Speaks a sentence through the screen reader. Qt 6.4 has no announcement
// event, and Orca 43 cannot read a changed name or description from Qt 6.4
// (the bridge sends the object where Orca expects the new text). What Orca
// does read is a notification coming into view, so the announcer keeps a
// notification object in the window, gives it the sentence as its name and
// tells the accessibility bus that it is showing.

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace quarnel {

class TAnnouncer : public QObject {
    Q_OBJECT
public:
    // host: where the notification object lives (it is never painted).
    explicit TAnnouncer(QWidget* host);

    // Sentences given in one turn of the event loop are one event: only the
    // last is spoken, so a burst never queues up stale news.
    void Announce(const QString& sentence);
    // The last sentence spoken, empty before the first.
    QString Last() const { return FLast; }

signals:
    void announced(const QString& sentence);

private:
    void Present();

    // Readers ask for a notification's name after the event, maybe after
    // the next sentence: each sentence takes the next object of a few, so
    // that its name still holds when they ask.
    static constexpr int kNotes = 4;
    QLabel* FNotes[kNotes] = {};
    int FNext = 0;
    QString FPending;
    QString FLast;
    bool FQueued = false;
};

} // namespace quarnel
