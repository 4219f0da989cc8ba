#include "ui/monitor/LeftoverGroups.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"

namespace {

constexpr int mostNamedApps = 3;

/// Never "now", which would not read well before "ago".
QString ageSince(const QDateTime &moment, const QDateTime &now)
{
    return formattedInterval(std::max<qint64>(1, moment.secsTo(now) / 60));
}

LeftoverLine simulatorLine(const QDateTime &now, const BootedSimulator &simulator)
{
    QStringList facts{simulator.runtime};
    if (!simulator.apps.isEmpty())
        facts << u"running "_s + simulator.apps.mid(0, mostNamedApps).join(u", "_s);
    const bool reasonNamesLastUse = simulator.inUse && simulator.inUse->startsWith(u"used");
    if (simulator.lastUsedAt && !reasonNamesLastUse)
        facts << u"last used %1 ago"_s.arg(ageSince(*simulator.lastUsedAt, now));
    facts << u"%1 processes"_s.arg(simulator.processCount);
    return {.title = simulator.name + u" simulator"_s,
            .detail = dotted(facts),
            .memory = simulator.memoryBytes,
            .blocked = simulator.inUse,
            .target = simulator.target()};
}

LeftoverLine orphanLine(const QDateTime &now, const OrphanProcess &orphan)
{
    // When its parent went is not known, only when it started.
    const QString age = orphan.startedAt ? u"started %1 ago"_s.arg(ageSince(*orphan.startedAt, now)) : QString();
    return {.title = orphan.summary,
            .detail =
                dotted({abbreviatedPath(readablePath(orphan.workingDirectory)), age, u"pid %1"_s.arg(orphan.pid)}),
            .memory = orphan.memoryBytes,
            .target = orphan.target()};
}

LeftoverLine chatLine(const QDateTime &now, const IdleChat &chat)
{
    const QString children = chat.childCount > 0 ? u"keeps %1 alive"_s.arg(chat.childSummary) : QString();
    return {.title = chat.title,
            .detail = dotted({abbreviatedPath(readablePath(chat.workingDirectory)),
                              u"idle "_s + ageSince(chat.idleSince, now), children}),
            .memory = chat.totalBytes(),
            .target = chat.target()};
}

QString memoryOf(const QList<LeftoverLine> &lines)
{
    return formattedMemory(summed(lines, &LeftoverLine::memory));
}

} // namespace

QList<LeftoverLine> LeftoverGroup::readyLines() const
{
    return filtered(lines, [](const LeftoverLine &line) { return !line.blocked; });
}

QString LeftoverGroup::title() const
{
    return dotted({baseTitle, memoryOf(readyLines())});
}

ConfirmSpec LeftoverGroup::confirmSpec(const QList<LeftoverLine> &chosen, AppState &state, const Action &dismiss) const
{
    const bool isSingle = chosen.size() == 1;
    const auto listed = [](const LeftoverLine &line) {
        return ConfirmSpec::File{line.title, formattedMemory(line.memory)};
    };
    const auto named = [](const LeftoverLine &line) { return AppState::NamedLeftover{line.target, line.title}; };
    return {.title = u"%1 %2?"_s.arg(verb, isSingle ? chosen.first().title : counted(chosen.size(), u"leftover"_s)),
            .message = u"%1 Frees about %2."_s.arg(message, memoryOf(chosen)),
            .path = u"Left running by AI work"_s,
            .buttonTitle = isSingle ? verb : verb + u" All"_s,
            .files = mapped(chosen, listed),
            .action = [&state, dismiss, reviewed = mapped(chosen, named)] {
                dismiss();
                state.endLeftovers(reviewed);
            }};
}

std::array<LeftoverGroup, leftoverGroupCount> leftoverGroups(const LeftoversReport &report, const QDateTime &now)
{
    return {{
        {.baseTitle = u"Simulators left booted"_s,
         .verb = u"Shut down"_s,
         .message = u"Runs `xcrun simctl shutdown` after checking again that nothing is using it. Its apps and data "
                    "stay; boot it again any time."_s,
         .lines = mapped(report.simulators, std::bind_front(simulatorLine, now))},
        {.baseTitle = u"Running after their chat or terminal closed"_s,
         .verb = u"Quit"_s,
         .message = u"Sends SIGTERM after checking again that it is the same process and nothing adopted it. No "
                    "force-kill."_s,
         .lines = mapped(report.orphans, std::bind_front(orphanLine, now))},
        {.baseTitle = u"Chats idle for an hour or more"_s,
         .verb = u"Quit"_s,
         .message = u"Quits the chat and the MCP servers it keeps alive, after checking again that it is still idle. "
                    "The conversation stays: open it and send a message to pick up where it left off."_s,
         .lines = mapped(report.idleChats, std::bind_front(chatLine, now))},
    }};
}
