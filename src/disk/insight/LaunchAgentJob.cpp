#include "disk/insight/LaunchAgentJob.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <algorithm>
#include <memory>

#include <plist/plist.h>

namespace {

constexpr qint64 largestPropertyList = 1 << 20;
constexpr QStringView logArguments[] = {u"--logfile=", u"--log-file=", u"--log="};
constexpr const char *periodicKeys[] = {"StartInterval", "StartCalendarInterval", "WatchPaths", "QueueDirectories",
                                        "StartOnMount"};

using PropertyList = std::unique_ptr<void, decltype(&plist_free)>;

PropertyList readPropertyList(const QString &path)
{
    const QByteArray bytes = readFile(path, largestPropertyList).value_or("");
    const auto parse = bytes.startsWith("bplist") ? plist_from_bin : plist_from_xml;
    plist_t root = nullptr;
    parse(bytes.constData(), quint32(bytes.size()), &root);
    return {root, plist_free};
}

std::optional<QString> textOf(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    return QString::fromUtf8(plist_get_string_ptr(node, nullptr));
}

/// Empty unless it is an array of texts only.
QStringList textsOf(plist_t node)
{
    QStringList texts;
    for (quint32 index = 0; index < plist_array_get_size(node); ++index) {
        const auto text = textOf(plist_array_get_item(node, index));
        if (!text)
            return {};
        texts << *text;
    }
    return texts;
}

QStringList logPathsOf(plist_t job, const QStringList &arguments, const QString &home)
{
    QStringList paths;
    for (const char *key : {"StandardErrorPath", "StandardOutPath"}) {
        if (const auto path = textOf(plist_dict_get_item(job, key)))
            paths << *path;
    }
    for (const QString &argument : arguments) {
        for (const QStringView prefix : logArguments) {
            if (argument.startsWith(prefix))
                paths << argument.mid(prefix.size());
        }
    }
    for (QString &path : paths) {
        if (isAtOrUnder(path, u"~"))
            path.replace(0, 1, home);
    }
    paths.removeDuplicates();
    return paths;
}

} // namespace

std::optional<LaunchAgentJob> LaunchAgentJob::read(const QString &plistPath, const QString &home)
{
    const PropertyList list = readPropertyList(plistPath);
    const auto member = [&](const char *key) { return plist_dict_get_item(list.get(), key); };
    const auto label = textOf(member("Label"));
    if (!label || plist_bool_val_is_true(member("Disabled")))
        return std::nullopt;

    const QStringList arguments = textsOf(member("ProgramArguments"));
    return LaunchAgentJob{
        .label = *label,
        .plistPath = plistPath,
        .program = textOf(member("Program")).value_or(arguments.value(0)),
        .logPaths = logPathsOf(list.get(), arguments, home),
        .isPeriodic = std::ranges::any_of(periodicKeys, member),
    };
}
