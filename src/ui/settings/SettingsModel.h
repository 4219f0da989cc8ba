#pragma once

#include <QList>
#include <QString>

struct AppSettings;

/// One entry of a value menu.
template<typename Value>
struct MenuOption {
    Value value;
    QString title;
};

/// The texts of the Settings window that follow the settings. A stored value that no menu offers has its own text.
struct SettingsModel {
    QString projectRoots;
    QString fullScan;
    QString protectedFolders;
    QString highCPU;
    QString highMemory;
    QString inactivity;
    QString dismissedSuggestions;
    QString menuBarDisplay;
    QString staleRuntimeHelp;
};

SettingsModel settingsModel(const AppSettings &settings);

QList<MenuOption<qint64>> fullScanOptions();
QList<MenuOption<double>> highCPUOptions();
QList<MenuOption<quint64>> highMemoryOptions();
QList<MenuOption<qint64>> inactivityOptions();
QList<MenuOption<QString>> menuBarDisplayOptions();
