#include "update/StagedUpdate.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

StagedUpdate::StagedUpdate(Release release, const QString &executable)
    : m_release(std::move(release)),
      m_executable(executable),
      m_folder(parentPath(executable) + u"/.tessarune-update-XXXXXX"_s)
{
    if (m_folder.isValid()) {
        m_file.setFileName(m_folder.filePath(u"tessarune"_s));
        m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
}

Result<> StagedUpdate::append(const QByteArray &bytes)
{
    if (!m_file.isOpen() || m_file.write(bytes) != bytes.size())
        return notSaved();
    m_digest.addData(bytes);
    return {};
}

Result<> StagedUpdate::verify()
{
    if (!m_file.isOpen() || !m_file.flush() || ::fsync(m_file.handle()) != 0)
        return notSaved();
    if (m_file.size() != m_release.length || m_digest.result() != m_release.sha256)
        return Failure{u"The download is not the update that was signed, so it was not installed."_s};
    if (!m_file.setPermissions(QFile::permissions(m_executable)))
        return notSaved();
    m_file.close();
    return {};
}

Result<> StagedUpdate::install()
{
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_executable).constData()) != 0)
        return Failure{u"The update could not be installed: %1."_s.arg(errorText(errno))};
    return {};
}

Failure<QString> StagedUpdate::notSaved() const
{
    return {u"The update could not be saved: %1."_s.arg(m_folder.isValid() ? m_file.errorString()
                                                                           : m_folder.errorString())};
}
