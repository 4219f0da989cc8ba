#pragma once

#include "base/FileDescriptor.h"
#include "update/Release.h"

#include <QCryptographicHash>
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
    /// Replaces the executable in one step. The one it replaced stays beside it, as `previousCopyOf` names it.
    Result<> install();
    const QString &version() const { return m_release.version; }
    const QString &path() const { return m_path; }

private:
    Failure<QString> notSaved() const;

    Release m_release;
    QString m_executable;
    QTemporaryDir m_folder;
    QString m_path;
    FileDescriptor m_file;
    qint64 m_length = 0;
    /// The system's reason why the download could not be saved, once it could not.
    std::optional<QString> m_failure;
    QCryptographicHash m_digest{QCryptographicHash::Sha256};
};

/// Where the executable that an update replaced waits until the new one has shown its main window.
QString previousCopyOf(const QString &executable);

/// Puts the executable that an update replaced back in its place, as when the new one could not be started. False
/// when there was none, or it could not be moved.
bool putBackPreviousCopy(const QString &executable);

/// What a start of the desktop application finds of an update.
enum class UpdateTrial {
    /// No update waits to be confirmed, or this is the new copy's first start and it is on trial now.
    none,
    /// The new copy started before and ended before its main window showed, so the copy that it replaced is back in
    /// its place. Start that one.
    putBack,
};

/// Called once, as soon as this is the only running copy and before anything else can fail. `version` is this copy's,
/// which the copy that is put back is told.
UpdateTrial beginUpdateTrial(const QString &executable, const QString &version);
/// The version of an update that ended before its main window showed, when the copy that it replaced runs again for
/// that reason. It is told once.
std::optional<QString> takeFailedTrial(const QString &executable);
/// Called once the main window has shown: the copy that the update replaced is no longer needed.
void endUpdateTrial(const QString &executable);

/// Removes the staging folder of a download that was cut short.
void removeUnfinishedDownloads(const QString &executable);
