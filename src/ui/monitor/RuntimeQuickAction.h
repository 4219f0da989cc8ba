#pragma once

#include "platform/Processes.h"

#include <functional>
#include <variant>

class AppState;
struct ProcessListener;

/// A stop that the user chose from a menu and has yet to confirm. It keeps the target that it was chosen for.
struct RuntimeQuickAction {
    struct QuitProcess {
        ProcessIdentity identity;
        QString command;
        /// Names what the process belongs to.
        QString owner;

        bool operator==(const QuitProcess &) const = default;
    };

    struct StopStack {
        QString projectID;
        QString stackID;
        QString name;

        bool operator==(const StopStack &) const = default;
    };

    struct StopAndRemoveWorktree {
        QString projectID;
        QString path;
        QString expectedHead;
        QString branch;

        bool operator==(const StopAndRemoveWorktree &) const = default;
    };

    std::variant<QuitProcess, StopStack, StopAndRemoveWorktree> target;

    static RuntimeQuickAction quitProcess(const ProcessListener &process, const QString &owner);

    struct Texts {
        QString confirmTitle;
        QString confirmMessage;
        QString targetLabel;
        QString buttonTitle;
    };
    Texts texts() const;

    /// Hands it to the store. Only a confirmation calls this.
    void perform(AppState &state) const;

    bool operator==(const RuntimeQuickAction &) const = default;
};

/// Asks the user to confirm the action.
using RequestQuickAction = std::function<void(const RuntimeQuickAction &)>;
