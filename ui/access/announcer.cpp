#include "access/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTimer>

namespace quarnel {

namespace {

// The notification object: a label that assistive tools see as a
// notification named by its text.
class TNotificationLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class TNotificationAccessible : public QAccessibleWidget {
public:
    explicit TNotificationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TNotificationLabel*>(object)) {
        return new TNotificationAccessible(label);
    }
    return nullptr;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* host) : QObject(host) {
    static const bool installed = [] {
        QAccessible::installFactory(NotificationFactory);
        return true;
    }();
    (void)installed;
    for (QLabel*& note : FNotes) {
        note = new TNotificationLabel(host);
        note->setObjectName(QStringLiteral("Announcement"));
        note->hide();
    }
}

void TAnnouncer::Announce(const QString& sentence) {
    FPending = sentence;
    if (!FQueued) {
        FQueued = true;
        QTimer::singleShot(0, this, &TAnnouncer::Present);
    }
}

void TAnnouncer::Present() {
    FQueued = false;
    FLast = FPending;
    QLabel* note = FNotes[FNext];
    FNext = (FNext + 1) % kNotes;
    note->setText(FLast);
    // The label stays hidden: it would only repeat on screen what the
    // window shows already. The bus hears that it came into view, after
    // its new name, which readers keep in a cache until told of a change.
    QAccessibleEvent renamed(note, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(note, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit announced(FLast);
}

} // namespace quarnel

#include "announcer.moc"
