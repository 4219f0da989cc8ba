#include "runtime/InspectedContainer.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <algorithm>

namespace {

constexpr auto dockerTimeout = 20s;
constexpr qsizetype fullIDLength = 64;
constexpr qsizetype inspectedFieldCount = 6;

std::optional<QByteArray> docker(const Host &host, const QStringList &arguments)
{
    return Shell::outputOf(host.programs.run(Tool::docker, arguments, dockerTimeout));
}

bool isFullID(const QString &text)
{
    return isHexadecimal(text, fullIDLength) && text == text.toLower();
}

bool isTrue(const QString &field)
{
    return field.compare(u"true", Qt::CaseInsensitive) == 0;
}

/// Docker prints a label that is not set in one of two ways.
QString labelValue(const QString &field)
{
    return field == u"<no value>" ? QString() : field;
}

} // namespace

std::optional<InspectedContainer> inspectContainer(const Host &host, const QString &id)
{
    const QString format = uR"({{.Id}}|{{.Name}}|{{index .Config.Labels "com.docker.compose.project"}}|)"
                           uR"({{index .Config.Labels "com.docker.compose.project.working_dir"}}|)"
                           uR"({{.State.Running}}|{{.State.Paused}})"_s;
    const auto output = docker(host, {u"inspect"_s, u"--format"_s, format, id});
    return output ? parseInspectedContainer(*output) : std::nullopt;
}

std::optional<InspectedContainer> parseInspectedContainer(const QByteArray &output)
{
    const QString line = QString::fromUtf8(output).trimmed();
    const QStringList fields = line.split(u'|');
    if (fields.size() < inspectedFieldCount)
        return std::nullopt;
    // The folder may hold a "|" of its own, so the two flags are counted from the end.
    return InspectedContainer{
        .id = fields[0],
        .name = fields[1].startsWith(u'/') ? fields[1].mid(1) : fields[1],
        .composeProject = labelValue(fields[2]),
        .workingDirectory = normalizedPath(labelValue(line.section(u'|', 3, -3))),
        .isRunning = isTrue(fields[fields.size() - 2]),
        .isPaused = isTrue(fields.last()),
    };
}

bool containerIsMissing(const Host &host, const QString &id)
{
    const auto listing = docker(host, {u"ps"_s, u"--all"_s, u"--no-trunc"_s, u"--format"_s, u"{{.ID}}"_s});
    return listing && containerListingConfirmsAbsence(id, *listing);
}

bool containerListingConfirmsAbsence(const QString &id, const QByteArray &listing)
{
    const QStringList listed = QString::fromUtf8(listing).simplified().split(u' ', Qt::SkipEmptyParts);
    return isFullID(id) && std::ranges::all_of(listed, isFullID) && !listed.contains(id);
}

bool pauseContainer(const Host &host, const QString &id)
{
    return docker(host, {u"pause"_s, id}).has_value();
}

bool unpauseContainer(const Host &host, const QString &id)
{
    return docker(host, {u"unpause"_s, id}).has_value();
}
