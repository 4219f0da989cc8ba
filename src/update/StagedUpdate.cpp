#include "update/StagedUpdate.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString stagingPrefix = u".tessarune-update-"_s;
const QString stagedName = u"tessarune"_s;

/// Says that the new copy has started and its main window has not shown yet.
QString trialMarkOf(const QString &executable)
{
    return parentPath(executable) + u"/."_s + lastPathComponent(executable) + u"-on-trial"_s;
}

/// Names the version that ended before its window showed, for the copy that was put back in its place.
QString failedTrialOf(const QString &executable)
{
    return parentPath(executable) + u"/."_s + lastPathComponent(executable) + u"-put-back"_s;
}

int renamed(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

} // namespace

StagedUpdate::StagedUpdate(Release release, const QString &executable)
    : m_release(std::move(release)),
      m_executable(executable),
      m_folder(parentPath(executable) + u'/' + stagingPrefix + u"XXXXXX"_s)
{
    if (!m_folder.isValid()) {
        m_failure = m_folder.errorString();
        return;
    }
    m_path = m_folder.filePath(stagedName);
    m_file = FileDescriptor(
        ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!m_file)
        m_failure = errorText(errno);
}

Result<> StagedUpdate::append(const QByteArray &bytes)
{
    if (!m_failure) {
        if (const Result<> written = writeAll(m_file.get(), bytes); !written)
            m_failure = written.error();
    }
    if (m_failure)
        return notSaved();
    m_digest.addData(bytes);
    m_length += bytes.size();
    return {};
}

Result<> StagedUpdate::verify()
{
    if (!m_failure && ::fsync(m_file.get()) != 0)
        m_failure = errorText(errno);
    if (m_failure)
        return notSaved();
    if (m_length != m_release.length || m_digest.result() != m_release.sha256)
        return Failure{u"The download is not the update that was signed, so it was not installed."_s};
    struct stat running;
    if (::stat(QFile::encodeName(m_executable).constData(), &running) != 0
        || ::fchmod(m_file.get(), running.st_mode & ALLPERMS) != 0) {
        m_failure = errorText(errno);
        return notSaved();
    }
    m_file.close();
    return {};
}

Result<> StagedUpdate::install()
{
    // The new copy starts its own trial.
    QFile::remove(trialMarkOf(m_executable));
    // A hard link keeps the running copy without copying it, and the rename then leaves no moment without one.
    const QByteArray previous = QFile::encodeName(previousCopyOf(m_executable));
    if (::unlink(previous.constData()) != 0 && errno != ENOENT)
        return Failure{u"The update could not be installed: %1."_s.arg(errorText(errno))};
    if (::link(QFile::encodeName(m_executable).constData(), previous.constData()) != 0)
        return Failure{u"The update could not be installed, because the running copy could not be kept: %1."_s.arg(
            errorText(errno))};
    if (renamed(m_path, m_executable) != 0) {
        const int error = errno;
        ::unlink(previous.constData());
        return Failure{u"The update could not be installed: %1."_s.arg(errorText(error))};
    }
    return {};
}

Failure<QString> StagedUpdate::notSaved() const
{
    return {u"The update could not be saved: %1."_s.arg(m_failure.value_or(QString()))};
}

QString previousCopyOf(const QString &executable)
{
    return parentPath(executable) + u"/."_s + lastPathComponent(executable) + u"-previous"_s;
}

bool putBackPreviousCopy(const QString &executable)
{
    return QFileInfo::exists(previousCopyOf(executable)) && renamed(previousCopyOf(executable), executable) == 0;
}

UpdateTrial beginUpdateTrial(const QString &executable, const QString &version)
{
    const QString trial = trialMarkOf(executable);
    if (!QFileInfo::exists(previousCopyOf(executable))) {
        QFile::remove(trial);
        return UpdateTrial::none;
    }
    // The mark is made by the new copy's first start and goes once its window has shown, so a start that finds it
    // follows one that ended on the way, by a crash or an exit.
    if (!entryExists(trial)) {
        std::ignore = writeFileAtomically(trial, {});
        return UpdateTrial::none;
    }
    if (!putBackPreviousCopy(executable))
        return UpdateTrial::none;
    QFile::remove(trial);
    std::ignore = writeFileAtomically(failedTrialOf(executable), version.toUtf8());
    return UpdateTrial::putBack;
}

std::optional<QString> takeFailedTrial(const QString &executable)
{
    const QString note = failedTrialOf(executable);
    constexpr qint64 longestVersion = 256;
    const std::optional<QByteArray> version = readFile(note, longestVersion);
    QFile::remove(note);
    if (!version)
        return std::nullopt;
    return QString::fromUtf8(*version);
}

void endUpdateTrial(const QString &executable)
{
    QFile::remove(previousCopyOf(executable));
    QFile::remove(trialMarkOf(executable));
}

void removeUnfinishedDownloads(const QString &executable)
{
    // A staging folder holds nothing but the download; one that holds more is not ours, and stays.
    const QDir folder(parentPath(executable));
    for (const QString &name : folder.entryList({stagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        QDir staging(folder.filePath(name));
        staging.remove(stagedName);
        folder.rmdir(name);
    }
}
