#pragma once

#include <QString>
#include <QUuid>

/// What an action tells the user when it ends.
struct ActionMessage {
    enum class Kind { info, success, failure };

    QString title;
    QString detail;
    Kind kind = Kind::info;
    /// Fresh for every message, so that the same words said twice are shown twice.
    QUuid id = QUuid::createUuid();

    static ActionMessage info(const QString &title, const QString &detail) { return {title, detail, Kind::info}; }
    static ActionMessage success(const QString &title, const QString &detail) { return {title, detail, Kind::success}; }
    static ActionMessage failure(const QString &title, const QString &detail) { return {title, detail, Kind::failure}; }

    bool operator==(const ActionMessage &) const = default;
};
