#include "scan/RunningApplications.h"

#include "base/Paths.h"
#include "platform/Processes.h"

#include <unistd.h>

namespace {

struct KnownApplication {
    QString identifier;
    /// The name of its bundle or desktop entry.
    QString application;
    /// In lower case.
    QStringList executables;
};

const KnownApplication knownApplications[] = {
    {"com.openai.codex", "Codex", {"codex-desktop"}},
    {"com.anthropic.claudefordesktop", "Claude", {"claude-desktop"}},
    {"com.todesktop.230313mzl4w4u92", "Cursor", {"cursor"}},
    {"com.microsoft.VSCode", "Visual Studio Code", {"code"}},
    {"com.exafunction.windsurf", "Windsurf", {"windsurf"}},
    {"ai.elementlabs.lmstudio", "LM Studio", {"lm-studio", "lmstudio", "lm studio"}},
    {"com.apple.dt.Xcode", "Xcode", {"xcode"}},
};

bool isPartOf(const ProcessRecord &process, const KnownApplication &known)
{
    return process.application == known.application || known.executables.contains(process.command, Qt::CaseInsensitive)
        || known.executables.contains(lastPathComponent(process.executablePath), Qt::CaseInsensitive);
}

} // namespace

std::optional<QSet<QString>> runningApplications(const Host &host)
{
    const auto table = host.processes->processTable();
    if (!table)
        return std::nullopt;
    const auto userID = int(::getuid());
    QSet<QString> identifiers;
    for (const ProcessRecord &process : *table) {
        for (const KnownApplication &known : knownApplications) {
            if (process.userID == userID && isPartOf(process, known))
                identifiers << known.identifier;
        }
    }
    return identifiers;
}
