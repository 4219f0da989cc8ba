#pragma once

#include <QHash>

/// Tells which application an executable is a part of, by the desktop entries that are installed.
class InstalledApplications
{
public:
    explicit InstalledApplications(const QString &home);

    /// The application's name, or empty.
    QString owning(const QString &executablePath) const;

private:
    /// By the path of a program, and by that of a folder which holds nothing but one application.
    QHash<QString, QString> m_names;
};

/// Whether the executable lies where systems keep the inner parts of applications and services, and is no tool that
/// development runs on.
bool isInstalledPart(const QString &executablePath);
