#pragma once

#include "model/AppSection.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

class AppState;

struct SidebarRowModel {
    QString id;
    /// What a click chooses: a section, or the name of a project.
    std::variant<AppSection, QString> target;
    QString title;
    QString symbol;
    /// The figure at the row's end. It may be empty.
    QString trailing;
    QString toolTip;
    bool isLive = false;
    bool isSelected = false;

    bool operator==(const SidebarRowModel &) const = default;
};

/// What the user has chosen in the window.
struct SidebarChoice {
    AppSection section = AppSection::smartScan;
    std::optional<QString> projectFilter;
    bool showsAllProjects = false;
};

struct SidebarModel {
    QList<SidebarRowModel> sections;
    QList<SidebarRowModel> projects;
    /// "3 more" or "Show fewer". Empty when all projects fit.
    QString toggleTitle;
    QString version;
    /// Empty before the first scan, and during one.
    QString scanAge;
};

SidebarModel sidebarModel(const AppState &state, const SidebarChoice &choice);
