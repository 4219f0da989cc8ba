#pragma once

#include "platform/FileStatus.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>

/// Steps through the entries of a folder in the byte order of their names, and through those of each folder that it is
/// told to enter. It follows no link, reads no contents, and holds a few descriptors however deep the tree is.
class TreeReader
{
public:
    explicit TreeReader(const QString &folder);

    /// Moves to the next entry. False at the end.
    bool next();
    /// Makes the contents of the current entry, a folder, come next.
    void enter();

    /// False once a folder could not be listed, the first one included.
    bool isComplete() const { return m_isComplete; }

    std::string_view name() const { return m_name; }
    std::string_view relativePath() const { return std::string_view(m_path).substr(m_prefixLength); }
    QString path() const;
    /// Whether `path()` names this entry: it does not when the bytes are no valid UTF-8.
    bool hasTextPath() const;
    std::optional<FileStatus> status() const;

private:
    struct CloseFolder {
        void operator()(DIR *folder) const { ::closedir(folder); }
    };
    using OpenFolder = std::unique_ptr<DIR, CloseFolder>;

    struct Level {
        OpenFolder folder;
        /// What the folder was when it was closed to spare a descriptor.
        std::optional<DiskFileIdentity> closedAs;
        /// All names, each ended by NUL, and where those begin that are still to come, the next one last.
        std::vector<char> names;
        std::vector<size_t> remaining;
        size_t pathLength = 0;
    };

    static OpenFolder open(int parent, const char *name);
    void descend(OpenFolder folder);
    void ascend();

    std::vector<Level> m_levels;
    std::string m_path;
    size_t m_prefixLength = 0;
    std::string_view m_name;
    bool m_isComplete = true;
};
