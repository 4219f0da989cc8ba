#pragma once

#include <QStringList>

/// What an application that we open is called on each host.
struct KnownApplication {
    QString bundleID;
    /// Its folder in "Applications" on a Mac.
    QString bundleName;
    QStringList executables;
    QStringList desktopEntries;
};

/// Null for an application that we do not know.
const KnownApplication *knownApplication(const QString &bundleID);
