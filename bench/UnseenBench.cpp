#include "Measure.h"
#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "cleanup/CleanupExecutor.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/UnreliableProcesses.h"
#include "kit/Workspace.h"
#include "platform/Trash.h"
#include "scan/SnapshotScanner.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

// Each look at a worktree that moved to the Trash leaves a time, until Git's record of it is gone, in which a change
// goes unseen: after the walk of the folder, after the reads of the process table by the full process check and by
// the quick one after the walk, after the last read of the record. The moments are observed from outside: inotify
// tells when the walk last looked into a folder of the worktree, when the record's files were last read and when the
// record went; the host's processes tell when the table was read, and a Git first among the host's candidates when
// the drop began.

namespace {

constexpr int removals = 30;
constexpr int filesPerFolder = 25;
constexpr uint32_t recordReads = IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE;

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

double millisecondsBetween(qint64 from, qint64 to)
{
    return double(to - from) / 1e6;
}

/// The real processes, noting when each read of the table began: a process started after that is not in it.
class NotedProcesses : public UnreliableProcesses
{
public:
    using UnreliableProcesses::UnreliableProcesses;

    std::optional<QList<ProcessRecord>> processTable() override
    {
        note();
        return UnreliableProcesses::processTable();
    }

    /// The quick reading tells the processes apart by this alone.
    std::optional<QList<ProcessIdentity>> processIdentities() override
    {
        note();
        return UnreliableProcesses::processIdentities();
    }

    /// The reads that began before the moment, in order, and forgets them all.
    std::vector<qint64> takeReadsBefore(qint64 moment)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<qint64> before;
        std::ranges::copy_if(m_reads, std::back_inserter(before), [&](qint64 read) { return read < moment; });
        m_reads.clear();
        return before;
    }

private:
    void note()
    {
        const std::lock_guard lock(m_mutex);
        m_reads.push_back(monotonicNanoseconds());
    }

    std::mutex m_mutex;
    std::vector<qint64> m_reads;
};

/// What inotify tells of the folders it watches, each event with the moment it was read. The reader waits on its own
/// thread, so that an event is read within microseconds of happening.
class FolderWatch
{
public:
    enum class Role { worktree, record, records };

    struct Event {
        qint64 at = 0;
        Role role = Role::worktree;
        uint32_t mask = 0;
        std::string name;
    };

    FolderWatch() : m_reader([this] { read(); }) {}
    ~FolderWatch()
    {
        const uint64_t one = 1;
        EXPECT_EQ(::write(m_stop.get(), &one, sizeof one), ssize_t(sizeof one));
        m_reader.join();
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    /// The folder and every folder in it.
    void watchTree(const QString &top, Role role, uint32_t mask)
    {
        watch(top.toStdString(), role, mask);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(top.toStdString())) {
            if (entry.is_directory() && !entry.is_symlink())
                watch(entry.path(), role, mask);
        }
    }

    /// When the folder's entry of this name was deleted, once it was.
    std::optional<qint64> deletionOf(const std::string &name, Role role)
    {
        std::unique_lock lock(m_mutex);
        std::optional<qint64> at;
        m_arrived.wait_for(lock, 10s, [&] {
            for (const Event &event : m_events) {
                if (event.role == role && (event.mask & IN_DELETE) && event.name == name)
                    at = event.at;
            }
            return at.has_value();
        });
        return at;
    }

    /// All events since the last take.
    std::vector<Event> take()
    {
        const std::lock_guard lock(m_mutex);
        EXPECT_FALSE(m_overflowed) << "inotify dropped events";
        return std::exchange(m_events, {});
    }

private:
    void watch(const std::filesystem::path &folder, Role role, uint32_t mask)
    {
        const std::lock_guard lock(m_mutex);
        const int watched = inotify_add_watch(m_inotify.get(), folder.c_str(), mask | IN_ONLYDIR);
        ASSERT_GE(watched, 0) << folder;
        m_roles[watched] = role;
    }

    void read()
    {
        // Woken first, where the system lets it, so that a busy machine delays the moment less.
        const sched_param priority{.sched_priority = 1};
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        alignas(inotify_event) char buffer[1 << 16];
        std::array<pollfd, 2> waiting{{{m_inotify.get(), POLLIN, 0}, {m_stop.get(), POLLIN, 0}}};
        while (!(waiting[1].revents & POLLIN)) {
            if (poll(waiting.data(), waiting.size(), -1) <= 0 || !(waiting[0].revents & POLLIN))
                continue;
            const ssize_t size = ::read(m_inotify.get(), buffer, sizeof buffer);
            const qint64 at = monotonicNanoseconds();
            const std::lock_guard lock(m_mutex);
            for (ssize_t offset = 0; offset < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                m_overflowed = m_overflowed || (event->mask & IN_Q_OVERFLOW);
                if (const auto role = m_roles.find(event->wd); role != m_roles.end())
                    m_events.push_back({at, role->second, event->mask, event->len ? event->name : ""});
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
            m_arrived.notify_all();
        }
    }

    FileDescriptor m_inotify{inotify_init1(IN_CLOEXEC | IN_NONBLOCK)};
    FileDescriptor m_stop{eventfd(0, EFD_CLOEXEC)};
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<int, Role> m_roles;
    std::vector<Event> m_events;
    bool m_overflowed = false;
    std::thread m_reader;
};

std::optional<qint64> lastBefore(const std::vector<FolderWatch::Event> &events, FolderWatch::Role role, qint64 moment)
{
    std::optional<qint64> last;
    for (const FolderWatch::Event &event : events) {
        if (event.role == role && event.at < moment)
            last = event.at;
    }
    return last;
}

/// What a worktree holds and what else runs.
struct Size {
    const char *name;
    int packages;
    int modulesEach;
    int buildFolders;
    int otherProcesses;
};

/// One finished worktree of a project, with its tracked files in packages and an ignored build folder, removed by the
/// real executor again and again. After each removal the folder is put back from the Trash and its record copied back
/// as it was, so that every removal meets the same worktree.
class Removals
{
public:
    explicit Removals(const Size &size)
    {
        for (int other = 0; other < size.otherProcesses; ++other)
            m_others.emplace_back(u"other"_s, Sandbox::home(), QStringList{u"orphan"_s});
        for (int package = 0; package < size.packages; ++package) {
            for (int module = 0; module < size.modulesEach; ++module)
                for (int file = 0; file < filesPerFolder; ++file)
                    m_shop.write(u"packages/p%1/src/m%2/f%3.ts"_s.arg(package).arg(module).arg(file),
                                 u"export const value = %1;\n"_s.arg(file).toUtf8());
        }
        m_shop.git({u"add"_s, u"--all"_s});
        m_shop.git({u"commit"_s, u"--quiet"_s, u"--message"_s, u"Add the packages"_s});
        m_shop.git({u"push"_s, u"--quiet"_s, u"origin"_s, u"main"_s});
        m_shop.write(u".git/info/exclude"_s, "build/\n");
        m_tree = m_shop.mergedWorktree(u"checkout"_s);
        for (int folder = 0; folder < size.buildFolders; ++folder) {
            for (int file = 0; file < filesPerFolder; ++file)
                m_tree.write(u"build/o%1/f%2.o"_s.arg(folder).arg(file), "object\n");
        }
        m_head = m_tree.head();
        m_record = m_tree.git({u"rev-parse"_s, u"--absolute-git-dir"_s});
        // Git refreshes the index now, so that the copy of the record needs no refreshing when it is put back.
        m_tree.git({u"status"_s, u"--porcelain"_s});
        std::filesystem::copy(m_record.toStdString(), m_savedRecord.toStdString(),
                              std::filesystem::copy_options::recursive);

        auto processes = std::make_shared<NotedProcesses>(m_host.processes);
        m_processes = processes.get();
        m_host.processes = processes;
        qputenv("NOTED_GIT_LOG", QFile::encodeName(m_gitLog));
        m_snapshot = SnapshotScanner(m_host).scanResult(m_workspace.settings());

        m_watch.watchTree(m_tree.path, FolderWatch::Role::worktree, IN_OPEN | IN_CLOSE_NOWRITE);
        // The branch's reflog lies with the refs that all worktrees share, and counts as part of the record.
        m_watch.watchTree(m_shop.path + u"/.git/logs/refs/heads"_s, FolderWatch::Role::record, recordReads);
        watchRecord();
    }

    ~Removals() { qunsetenv("NOTED_GIT_LOG"); }
    Removals(const Removals &) = delete;
    Removals &operator=(const Removals &) = delete;

    QList<double> afterWalk, afterFullProcessCheck, afterQuickProcessCheck, afterRecordRead, drop;

    /// Removes the worktree once through the executor, and Git drops the record of the moved folder once more.
    void measureOnce()
    {
        QFile::remove(m_gitLog);
        m_watch.take();
        const MassAction::RemoveWorktree removal{m_shop.path + u"/.git"_s, m_tree.path, m_head};
        const auto status = execute(m_host, MassActionItem::single(removal, u"Remove"_s), m_snapshot, {});
        ASSERT_TRUE(status.isSuccess()) << status.text;
        const auto gone = m_watch.deletionOf(recordName(), FolderWatch::Role::records);
        const auto dropStart = lastDropStart();
        ASSERT_TRUE(gone && dropStart);
        // The check before the move reads the table first, then the second look's full check and its quick one.
        const auto tableReads = m_processes->takeReadsBefore(*dropStart);
        const auto events = m_watch.take();
        const auto recordRead = lastBefore(events, FolderWatch::Role::record, *dropStart);
        const auto walked = lastBefore(events, FolderWatch::Role::worktree, *gone);
        ASSERT_GE(tableReads.size(), 3U);
        ASSERT_TRUE(recordRead);
        afterFullProcessCheck << millisecondsBetween(tableReads.end()[-2], *gone);
        afterQuickProcessCheck << millisecondsBetween(tableReads.back(), *gone);
        afterRecordRead << millisecondsBetween(*recordRead, *gone);
        if (walked)
            afterWalk << millisecondsBetween(*walked, *gone);

        // The same record, with its folder in the Trash, dropped by Git alone.
        restoreRecord();
        const qint64 start = monotonicNanoseconds();
        const auto pruned = m_host.programs.run(Tool::git, {u"worktree"_s, u"prune"_s}, 60s,
                                                {.currentDirectory = m_shop.path + u"/.git"_s});
        const auto prunedAt = m_watch.deletionOf(recordName(), FolderWatch::Role::records);
        ASSERT_TRUE(Shell::outputOf(pruned) && prunedAt);
        drop << millisecondsBetween(start, *prunedAt);

        restoreRecord();
        const auto notes = m_host.trash->notesNaming(m_tree.path);
        ASSERT_EQ(notes.size(), 1);
        ASSERT_TRUE(m_host.trash->putBack({m_tree.path, notes.first().item, notes.first().path}));
    }

private:
    std::string recordName() const { return QFileInfo(m_record).fileName().toStdString(); }

    /// When the last Git that drops a record began.
    std::optional<qint64> lastDropStart() const
    {
        std::optional<qint64> start;
        for (const QByteArray &line : readFile(m_gitLog).value_or("").split('\n')) {
            if (line.contains(" worktree remove ") || line.contains(" worktree prune"))
                start = line.left(line.indexOf(' ')).toLongLong();
        }
        return start;
    }

    void restoreRecord()
    {
        std::filesystem::create_directories(parentPath(m_record).toStdString());
        std::filesystem::copy(m_savedRecord.toStdString(), m_record.toStdString(),
                              std::filesystem::copy_options::recursive);
        watchRecord();
    }

    /// Git removes the folder of records with the last of them.
    void watchRecord()
    {
        m_watch.watchTree(parentPath(m_record), FolderWatch::Role::records, IN_DELETE);
        m_watch.watchTree(m_record, FolderWatch::Role::record, recordReads);
    }

    /// The machine's own containers are not ours to see.
    Host m_host = linuxHost({{{Tool::docker, {}}, {Tool::git, {QStringLiteral(NOTED_GIT)}}}});
    NotedProcesses *m_processes = nullptr;
    const Workspace m_workspace;
    const Repository m_shop = m_workspace.repository(u"shop"_s);
    const QString m_gitLog = Sandbox::root() + u"/git.log"_s;
    const QString m_savedRecord = Sandbox::root() + u"/record"_s;
    std::list<Child> m_others;
    Checkout m_tree;
    QString m_head;
    QString m_record;
    SnapshotScanResult m_snapshot;
    FolderWatch m_watch;
};

void measure(const Size &size)
{
    Removals removals(size);
    for (int round = 0; round < ::removals && !testing::Test::HasFatalFailure(); ++round)
        removals.measureOnce();
    ASSERT_EQ(removals.drop.size(), ::removals);
    ASSERT_EQ(removals.afterWalk.size(), ::removals) << "The walk of the moved folder went unseen";

    const double yardstick = median(removals.drop);
    const auto line = [&](const char *what) { return std::string(size.name) + ": " + what; };
    reportSpread(line("Git dropping the record alone").c_str(), removals.drop, yardstick);
    reportSpread(line("unseen after the walk").c_str(), removals.afterWalk, yardstick);
    reportSpread(line("unseen after the quick process check").c_str(), removals.afterQuickProcessCheck, yardstick);
    reportSpread(line("unseen after the full process check").c_str(), removals.afterFullProcessCheck, yardstick);
    reportSpread(line("unseen after the record's last read").c_str(), removals.afterRecordRead, yardstick);
}

TEST(Unseen, AFewThousandFilesAndFewProcesses)
{
    measure({.name = "3,000 files, 10 processes",
             .packages = 8,
             .modulesEach = 10,
             .buildFolders = 40,
             .otherProcesses = 10});
}

TEST(Unseen, ThirtyThousandFilesAndThreeHundredProcesses)
{
    measure({.name = "30,000 files, 300 processes",
             .packages = 40,
             .modulesEach = 22,
             .buildFolders = 320,
             .otherProcesses = 300});
}

} // namespace
