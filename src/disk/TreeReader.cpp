#include "disk/TreeReader.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <fcntl.h>

namespace {

constexpr size_t mostOpenFolders = 12;

std::optional<DiskFileIdentity> identityOf(const FileDescriptor &folder)
{
    const auto status = folder ? fileStatus(folder.get(), ".") : std::nullopt;
    return status ? std::optional(status->identity) : std::nullopt;
}

} // namespace

TreeReader::TreeReader(const QString &folder) : m_path(QFile::encodeName(folder).toStdString())
{
    descend(open(AT_FDCWD, m_path.c_str()));
    m_prefixLength = m_path.size();
}

bool TreeReader::next()
{
    while (!m_levels.empty() && m_levels.back().remaining.empty())
        ascend();
    if (m_levels.empty())
        return false;

    Level &level = m_levels.back();
    m_name = &level.names[level.remaining.back()];
    level.remaining.pop_back();
    m_path.resize(level.pathLength);
    m_path += m_name;
    return true;
}

void TreeReader::enter()
{
    descend(open(m_levels.back().folder.get(), m_name.data()));
}

QString TreeReader::path() const
{
    return QFile::decodeName(m_path.c_str());
}

bool TreeReader::hasTextPath() const
{
    return QByteArrayView(m_path).isValidUtf8();
}

std::optional<FileStatus> TreeReader::status() const
{
    return fileStatus(m_levels.back().folder.get(), m_name.data());
}

FileDescriptor TreeReader::open(int parent, const char *name)
{
    return FileDescriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void TreeReader::descend(FileDescriptor folder)
{
    if (!folder) {
        m_isComplete = false;
        return;
    }
    if (!m_path.ends_with('/'))
        m_path += '/';

    Level level{.folder = std::move(folder), .pathLength = m_path.size()};
    m_isComplete &= readFolderNames(level.folder.get(), level.names, level.remaining);
    std::ranges::sort(level.remaining, [names = level.names.data()](size_t left, size_t right) {
        return std::strcmp(names + left, names + right) > 0;
    });
    m_levels.push_back(std::move(level));

    if (m_levels.size() <= mostOpenFolders)
        return;
    if (Level &distant = m_levels[m_levels.size() - mostOpenFolders - 1]; distant.folder) {
        distant.closedAs = identityOf(distant.folder);
        distant.folder.close();
    }
}

void TreeReader::ascend()
{
    const FileDescriptor child = std::move(m_levels.back().folder);
    m_levels.pop_back();
    if (m_levels.empty() || m_levels.back().folder)
        return;

    // When the child was moved meanwhile, ".." leads out of the tree.
    Level &parent = m_levels.back();
    parent.folder = open(child.get(), "..");
    const auto reopened = identityOf(parent.folder);
    if (!reopened || !parent.closedAs || !reopened->isSameObjectAs(*parent.closedAs)) {
        m_isComplete = false;
        m_levels.clear();
    }
}
