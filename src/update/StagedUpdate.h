#pragma once

#include "update/Release.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

/// A download on its way to becoming the executable. It lies in a private folder beside the executable, on the same
/// file system, and goes with this object unless it was installed.
class StagedUpdate
{
public:
    StagedUpdate(Release release, const QString &executable);

    Result<> append(const QByteArray &bytes);
    /// Checks that the download is whole and is the release that the feed named, and makes it ready to run.
    Result<> verify();
    /// Replaces the executable in one step.
    Result<> install();

private:
    Failure<QString> notSaved() const;

    Release m_release;
    QString m_executable;
    QTemporaryDir m_folder;
    QFile m_file;
    QCryptographicHash m_digest{QCryptographicHash::Sha256};
};
