#include "platform/AgentTools.h"

#include "base/Paths.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct AgentPackage {
    QStringView entryPoint;
    QStringView agent;
};

constexpr AgentPackage agentPackages[] = {
    {u"/@anthropic-ai/claude-code/cli.js", u"claude"}, {u"/@openai/codex/bin/codex.js", u"codex"},
    {u"/@google/gemini-cli/dist/index.js", u"gemini"}, {u"/@google/gemini-cli/bundle/gemini.js", u"gemini"},
    {u"/@sourcegraph/amp/dist/main.js", u"amp"},
};

const QStringList optionsWithValue{"-r", "--require", "--import", "--loader", "-W", "-X"};

QString scriptIn(const QStringList &arguments)
{
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (optionsWithValue.contains(arguments[index]))
            ++index;
        else if (!arguments[index].startsWith(u'-'))
            return arguments[index];
    }
    return {};
}

} // namespace

bool isInterpreter(const QString &name)
{
    static const QRegularExpression names(QStringLiteral("^(node|nodejs|bun|deno|python|ruby|perl|php|java)[0-9.]*$"));
    return names.match(name).hasMatch();
}

std::optional<QString> agentRunAsScript(const QStringList &arguments)
{
    const QString script = scriptIn(arguments);
    // An installed command has no extension, so somebody's own "amp.js" is no agent.
    if (const QString name = lastPathComponent(script); agentCLINames.contains(name))
        return name;
    const auto *const package = std::ranges::find_if(
        agentPackages, [&](const AgentPackage &candidate) { return script.endsWith(candidate.entryPoint); });
    return package == std::end(agentPackages) ? std::nullopt : std::optional(package->agent.toString());
}
