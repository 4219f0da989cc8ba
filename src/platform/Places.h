#pragma once

#include <QString>

/// The folders that differ between operating systems. None of them has to exist.
struct Places {
    /// Empty without a home folder (see `homeFolder`), so that nothing takes the root or a folder that is not there
    /// for the user's. The folders below are named from the toolkit's home path all the same.
    QString home;
    QString temporary;
    /// Where applications keep their caches, their configuration and their data.
    QString caches;
    QString applicationSupport;
    QString data;
    /// Our own two folders. Either is empty where there is none: without a home folder, unless the environment names
    /// another place.
    QString support;
    QString logs;
    /// Docker Desktop's data, and the folder of its virtual machines.
    QString dockerData;
    QString dockerMachines;
    /// Empty on a system that has none.
    QString launchAgents;
};

/// `TESSARUNE_SUPPORT_DIR` when it is set, else "Tessarune" inside `parent`, and nothing without a parent.
QString supportFolderIn(const QString &parent);
/// `$HOME` when it names a folder that exists, by its absolute path, other than the root; else nothing. Qt calls "/"
/// the home folder when there is none, and nothing of ours may be written there.
QString homeFolder();
/// Says why nothing of ours is read or saved where there is no home folder.
inline constexpr QStringView withoutHomeFolder = u"HOME names no home folder, so Velk Zeduv has no folder of its own";
/// `name` (which begins with "/") inside `folder`, or nothing without a folder.
QString placeIn(const QString &folder, QStringView name);
