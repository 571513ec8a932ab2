#include "window/status_panels.h"

#include "editor/code_editor.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace quarnel {

namespace {

// Shows a path that does not fit with "…" in its middle, so both the start
// and the file name stay readable; text() keeps the whole text.
class TElidedLabel : public QLabel {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

struct TPanelInfo {
    const char* ObjectName;
    const char* Description;
    int Width;
};
const TPanelInfo kPanels[TStatusPanels::kCount] = {{"PositionPanel", "Position", 150},
                                                   {"StatePanel", "Zustand", 100},
                                                   {"InputModePanel", "Eingabemodus", 100},
                                                   {"StatusField", "Statusfeld", 50}};

} // namespace

TStatusPanels::TStatusPanels(QStatusBar* bar) : QObject(bar) {
    const auto& panels = kPanels;
    for (int i = 0; i < kCount; ++i) {
        FPanels[i] = new QLabel;
        FPanels[i]->setObjectName(QString::fromLatin1(panels[i].ObjectName));
        // A screen reader reads a panel's text as its name; what the panel
        // is for goes into the description.
        FPanels[i]->setAccessibleDescription(QString::fromUtf8(panels[i].Description));
        FPanels[i]->setFixedWidth(panels[i].Width);
        if (i < kCount - 1) {
            FPanels[i]->setAlignment(Qt::AlignCenter);
        }
        bar->addWidget(FPanels[i]);
    }
    FPanels[0]->setText(QStringLiteral("Zeile: 0  Spalte: 0"));

    // Apart from the four panels, so they keep their texts and widths; a
    // long path is shortened rather than widening the window, and the tool
    // tip shows it whole.
    FSyntaxSource = new TElidedLabel;
    FSyntaxSource->setObjectName(QStringLiteral("SyntaxSourcePanel"));
    FSyntaxSource->setAccessibleDescription(QStringLiteral("Befehlssatz"));
    FSyntaxSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(FSyntaxSource, 1);

    // QStatusBar's own message would hide every panel while it shows.
    FMessage = new QLabel;
    FMessage->setObjectName(QStringLiteral("MessagePanel"));
    FMessage->setAccessibleDescription(QStringLiteral("Meldung"));
    FMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FMessage->hide();
    bar->addWidget(FMessage, 1);
    FMessageTimer = new QTimer(this);
    FMessageTimer->setSingleShot(true);
    connect(FMessageTimer, &QTimer::timeout, this, [this] {
        FMessage->clear();
        FMessage->hide();
        FSyntaxSource->show();
    });
}

void TStatusPanels::Scale(double factor) {
    for (int i = 0; i < kCount; ++i) {
        FPanels[i]->setFixedWidth(static_cast<int>(kPanels[i].Width * factor + 0.5));
    }
    FitFreeField();
}

void TStatusPanels::ShowMessage(const QString& text, int milliseconds) {
    FMessage->setText(text);
    FMessage->setToolTip(text);
    FSyntaxSource->hide();
    FMessage->show();
    FMessageTimer->start(milliseconds);
}

QString TStatusPanels::Message() const {
    return FMessage->text();
}

void TStatusPanels::ShowSyntaxSource(const QString& note) {
    FSyntaxSource->setText(note);
    FSyntaxSource->setToolTip(note);
}

void TStatusPanels::ShowExecutedCount(quint64 count) {
    QLabel* field = FPanels[kCount - 1];
    field->setText(QStringLiteral("Schritte: %1").arg(count));
    FitFreeField();
}

void TStatusPanels::FitFreeField() {
    QLabel* field = FPanels[kCount - 1];
    const int wanted = field->fontMetrics().horizontalAdvance(field->text()) + 8;
    if (wanted > field->width()) {
        field->setFixedWidth(wanted);
    }
}

void TStatusPanels::Show(const TCodeEditor& editor) {
    int line = 0, column = 0;
    editor.CaretLineColumn(&line, &column);
    FPanels[0]->setText(QStringLiteral("Zeile: %1  Spalte: %2").arg(line).arg(column));
    FPanels[1]->setText(editor.isModified() ? QStringLiteral("ge\u00E4ndert") : QString());
    FPanels[2]->setText(editor.InsertMode() ? QStringLiteral("Einf\u00FCgen")
                                            : QStringLiteral("\u00DCberschreiben"));
}

} // namespace quarnel
