#pragma once
// A choice the workbench remembers between starts, kept in one setting under
// "Ansicht/". The setting is read back with the choice's own reader, so a
// damaged or foreign entry names nothing and the choice keeps its default.
// TMenuChoice adds the usual shape: a table of options, each picked by a
// checkable action of the window's menus.

#include "common/workbench_settings.h"
#include "window/action_list.h"

#include <QAction>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quarnel {

template <typename Value> class TSavedChoice {
public:
    using TRead = std::function<std::optional<Value>(const QVariant& stored)>;
    using TWrite = std::function<QVariant(const Value& value)>;

    TSavedChoice(const char* key, TRead read, TWrite write)
        : FKey(QStringLiteral("Ansicht/") + QLatin1String(key)), FRead(std::move(read)),
          FWrite(std::move(write)) {}

    // Nothing when no usable value is stored.
    std::optional<Value> Stored() const { return FRead(WorkbenchSettings().value(FKey)); }
    void Store(const Value& value) const { WorkbenchSettings().setValue(FKey, FWrite(value)); }

private:
    QString FKey;
    TRead FRead;
    TWrite FWrite;
};

template <typename T> struct TChoiceOption {
    TActionId Action; // picks it
    T Value;
    // The setting's text for it; the action's object name when empty.
    const char* Stored = "";

    QString StoredName() const {
        return QLatin1String(*Stored ? Stored
                                     : ActionInfos()[static_cast<std::size_t>(Action)].Name);
    }
};

template <typename Value> class TMenuChoice {
public:
    using TOption = TChoiceOption<Value>;
    using TApply = std::function<void(const Value& value)>;

    // The initial value's action is checked; it is in effect already, so
    // apply does not run for it. owner: the actions call the choice while it
    // lives.
    TMenuChoice(const TActionList& actions, QObject* owner, const char* key,
                std::vector<TOption> options, Value initial, TApply apply)
        : FSetting(
              key, [this](const QVariant& stored) { return Find(stored); },
              [this](const Value& value) { return QVariant(Option(value).StoredName()); }),
          FOptions(std::move(options)), FApply(std::move(apply)), FCurrent(initial) {
        for (const TOption& option : FOptions) {
            QAction* action = actions[option.Action];
            FActions.push_back(action);
            const Value value = option.Value;
            QObject::connect(action, &QAction::triggered, owner, [this, value] {
                Apply(value);
                FSetting.Store(value);
            });
        }
        ActionFor(initial)->setChecked(true);
    }
    TMenuChoice(const TMenuChoice&) = delete;
    TMenuChoice& operator=(const TMenuChoice&) = delete;

    // What the last start left, if it names one of the options.
    void Restore() {
        if (const std::optional<Value> stored = FSetting.Stored(); stored && *stored != FCurrent) {
            Apply(*stored);
        }
    }

    Value Current() const { return FCurrent; }
    QAction* ActionFor(const Value& value) const { return FActions[Index(value)]; }

private:
    void Apply(const Value& value) {
        FCurrent = value;
        ActionFor(value)->setChecked(true);
        FApply(value);
    }
    std::size_t Index(const Value& value) const {
        for (std::size_t i = 0; i < FOptions.size(); ++i) {
            if (FOptions[i].Value == value) {
                return i;
            }
        }
        throw std::logic_error("a value the choice does not offer");
    }
    const TOption& Option(const Value& value) const { return FOptions[Index(value)]; }
    std::optional<Value> Find(const QVariant& stored) const {
        if (stored.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        for (const TOption& option : FOptions) {
            if (stored.toString() == option.StoredName()) {
                return option.Value;
            }
        }
        return std::nullopt;
    }

    TSavedChoice<Value> FSetting;
    std::vector<TOption> FOptions;
    std::vector<QAction*> FActions;
    TApply FApply;
    Value FCurrent;
};

} // namespace quarnel
