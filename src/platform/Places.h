#pragma once

#include <QString>

/// The folders that differ between operating systems. None of them has to exist.
struct Places {
    QString home;
    QString temporary;
    /// Where applications keep their caches, their configuration and their data.
    QString caches;
    QString applicationSupport;
    QString data;
    /// Our own two folders.
    QString support;
    QString logs;
    /// Docker Desktop's data, and the folder of its virtual machines.
    QString dockerData;
    QString dockerMachines;
    /// Empty on a system that has none.
    QString launchAgents;
};

/// `TESSARUNE_SUPPORT_DIR` when it is set, else "Tessarune" inside `parent`.
QString supportFolderIn(const QString &parent);
