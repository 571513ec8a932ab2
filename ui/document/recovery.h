#pragma once
// Keeps a copy of unsaved work in the user's state folder, so that a crash,
// a kill or a power cut loses at most the last moments of typing, and offers
// such copies again at the next start.
//
// Each window writes its own copy (a name from the process id and a unique
// id) with a small description beside it and holds a lock file for it as long
// as it lives, so a copy is only offered once its owner is gone, never to a
// second instance while the first still runs.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QLockFile;
class QWidget;

namespace quarnel {

class TCodeEditor;
class TDocument;

class TRecovery : public QObject {
    Q_OBJECT
public:
    // The question before a copy is restored, answering Yes or No; tests
    // replace it.
    static std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)>
        AskRestore;
    // $XDG_STATE_HOME/quarnel32/recovery, or ~/.local/state/quarnel32/recovery.
    static QString Folder();
    // How long after the last change the copy is written.
    static constexpr int kDelayMs = 2000;

    TRecovery(TDocument& document, TCodeEditor* editor, QWidget* window);
    // A clean end: the copy is no longer needed.
    ~TRecovery() override;

    // Offers the copies whose owners are gone, one after the other, until one
    // is restored; the rest wait for the next start. No discards a copy.
    void OfferCopies();
    // Writes the copy at once; without unsaved changes, removes it.
    void WriteCopy();
    QString CopyPath() const;

private:
    QString PathFor(const QString& id, const char* suffix) const;
    void RemoveCopy();
    // True when the copy was restored.
    bool Offer(const QString& id);

    TDocument& FDocument;
    TCodeEditor* FEditor;
    QWidget* FWindow;
    QString FId;
    QTimer FTimer;
    std::unique_ptr<QLockFile> FLock;
};

} // namespace quarnel
