#include "disk/TreeReader.h"

#include "base/FileDescriptor.h"
#include "base/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace {

constexpr size_t mostOpenFolders = 12;

std::optional<DiskFileIdentity> identityOf(DIR *folder)
{
    const auto status = folder ? fileStatus(::dirfd(folder), ".") : std::nullopt;
    return status ? std::optional(status->identity) : std::nullopt;
}

} // namespace

TreeReader::TreeReader(const QString &folder) : m_path(encodedPath(folder).toStdString())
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
    descend(open(::dirfd(m_levels.back().folder.get()), m_name.data()));
}

QString TreeReader::path() const
{
    return decodedPath(QByteArrayView(m_path.data(), qsizetype(m_path.size())));
}

bool TreeReader::hasTextPath() const
{
    return QByteArrayView(m_path).isValidUtf8();
}

std::optional<FileStatus> TreeReader::status() const
{
    return fileStatus(::dirfd(m_levels.back().folder.get()), m_name.data());
}

TreeReader::OpenFolder TreeReader::open(int parent, const char *name)
{
    FileDescriptor descriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    OpenFolder folder(descriptor ? ::fdopendir(descriptor.get()) : nullptr);
    if (folder)
        descriptor.release();
    return folder;
}

void TreeReader::descend(OpenFolder folder)
{
    if (!folder) {
        m_isComplete = false;
        return;
    }
    if (!m_path.ends_with('/'))
        m_path += '/';

    Level level{.folder = std::move(folder), .pathLength = m_path.size()};
    const auto read = [&] {
        errno = 0;
        return ::readdir(level.folder.get());
    };
    while (const dirent *entry = read()) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        level.remaining.push_back(level.names.size());
        level.names.insert(level.names.end(), name.data(), name.data() + name.size() + 1);
    }
    m_isComplete &= errno == 0;
    std::ranges::sort(level.remaining, [names = level.names.data()](size_t left, size_t right) {
        return std::strcmp(names + left, names + right) > 0;
    });
    m_levels.push_back(std::move(level));

    if (m_levels.size() <= mostOpenFolders)
        return;
    if (Level &distant = m_levels[m_levels.size() - mostOpenFolders - 1]; distant.folder) {
        distant.closedAs = identityOf(distant.folder.get());
        distant.folder.reset();
    }
}

void TreeReader::ascend()
{
    const OpenFolder child = std::move(m_levels.back().folder);
    m_levels.pop_back();
    if (m_levels.empty() || m_levels.back().folder)
        return;

    // When the child was moved meanwhile, ".." leads out of the tree.
    Level &parent = m_levels.back();
    parent.folder = open(::dirfd(child.get()), "..");
    const auto reopened = identityOf(parent.folder.get());
    if (!reopened || !parent.closedAs || !reopened->isSameObjectAs(*parent.closedAs)) {
        m_isComplete = false;
        m_levels.clear();
    }
}
