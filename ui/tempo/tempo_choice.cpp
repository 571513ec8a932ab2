/*
 * Keeps the tempo actions and a tool-bar combo box in step. Each action stands for a rate, the
 * choice's callback moves the box and emits chosen, and a pick in the box triggers the matching
 * action.
 */
#include "tempo/tempo_choice.h"

#include <QComboBox>

namespace quarnel {

namespace {

struct TTempoText {
    int CommandsPerSecond;
    const char* Shown; // in the box
};

// In the box's order, which is not the menu's: there the fastest comes first.
const TTempoText kShown[] = {{1, "1/s"},   {2, "2/s"},   {5, "5/s"},
                             {10, "10/s"}, {25, "25/s"}, {0, "maximal"}};

} // namespace

TTempoChoice::TTempoChoice(QObject* parent, const TActionList& actions)
    : QObject(parent), FBox(new QComboBox),
      FChoice(actions, this, "Tempo",
              {{TActionId::TempoMax, 0},
               {TActionId::Tempo1, 1},
               {TActionId::Tempo2, 2},
               {TActionId::Tempo5, 5},
               {TActionId::Tempo10, 10},
               {TActionId::Tempo25, 25}},
              0, [this](int commandsPerSecond) {
                  // The rate is stored as item data, so findData locates its entry.
                  // setCurrentIndex does not emit activated, so this does not loop back into the
                  // connection below.
                  FBox->setCurrentIndex(FBox->findData(commandsPerSecond));
                  emit chosen(commandsPerSecond);
              }) {
    FBox->setObjectName(QStringLiteral("TempoBox"));
    FBox->setAccessibleName(QStringLiteral("Tempo"));
    FBox->setToolTip(QStringLiteral("Tempo"));
    FBox->setFocusPolicy(Qt::NoFocus); // keys stay with the editor and the console
    for (const TTempoText& tempo : kShown) {
        FBox->addItem(QString::fromLatin1(tempo.Shown), tempo.CommandsPerSecond);
    }
    FBox->setCurrentIndex(FBox->findData(FChoice.Current()));
    connect(FBox, &QComboBox::activated, this,
            [this](int index) { FChoice.ActionFor(FBox->itemData(index).toInt())->trigger(); });
}

} // namespace quarnel
