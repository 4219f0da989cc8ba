#pragma once

#include <QString>
#include <QUuid>

#include <utility>

/// What an action tells the user when it ends.
struct ActionMessage {
    enum class Kind { info, success, failure };
    enum class Stay {
        /// It goes when it has had its time.
        briefly,
        /// It stays until the user dismisses it or another such message takes its place, and a brief one shown
        /// meanwhile gives it back when that one goes.
        untilDismissed,
    };

    QString title;
    QString detail;
    Kind kind = Kind::info;
    /// Fresh for every message, so that the same words said twice are shown twice.
    QUuid id = QUuid::createUuid();
    Stay stay = Stay::briefly;

    static ActionMessage info(const QString &title, const QString &detail) { return {title, detail, Kind::info}; }
    static ActionMessage success(const QString &title, const QString &detail) { return {title, detail, Kind::success}; }
    static ActionMessage failure(const QString &title, const QString &detail) { return {title, detail, Kind::failure}; }

    ActionMessage untilDismissed() &&
    {
        stay = Stay::untilDismissed;
        return std::move(*this);
    }

    bool operator==(const ActionMessage &) const = default;
};
