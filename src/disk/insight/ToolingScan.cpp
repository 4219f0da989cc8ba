#include "disk/insight/ToolingScan.h"

#include "base/Lists.h"
#include "base/Literals.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

namespace {

constexpr quint64 smallestBytes = 1 << 20;
constexpr qsizetype mostParts = 8;

struct HolderSpec {
    QString Places::*place;
    QStringView relativePath;
    QStringView tool;
};

constexpr HolderSpec holderSpecs[] = {
    {&Places::home, u".codex", u"Codex"},
    {&Places::home, u".claude", u"Claude Code"},
    {&Places::applicationSupport, u"Claude", u"Claude Desktop"},
    {&Places::caches, u"claude-cli-nodejs", u"Claude Code"},
    {&Places::home, u".cursor", u"Cursor"},
    {&Places::home, u".gemini", u"Gemini CLI"},
    {&Places::home, u".cache/uv", u"uv"},
    {&Places::home, u".npm", u"npm"},
    {&Places::home, u".ollama", u"Ollama"},
    {&Places::home, u".cache/huggingface", u"Hugging Face"},
};

/// The numbered files of one database, with their journals, are one part: "logs_*.sqlite".
QString partName(const QString &child)
{
    static const QRegularExpression number(uR"(_\d+$)"_s);
    const qsizetype extension = child.indexOf(u".sqlite");
    return extension < 0 ? child : child.left(extension).replace(number, u"_*"_s) + u".sqlite"_s;
}

ToolingHolder measureHolder(const QString &path, const QString &tool, FolderSizes &sizes)
{
    const QDir folder(path, {}, QDir::NoSort, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList children = folder.entryList();
    const auto measured = sizes.of(mapped(children, [&](const QString &name) { return folder.filePath(name); }));
    QMap<QString, quint64> bytesByPart;
    for (qsizetype index = 0; index < children.size(); ++index)
        bytesByPart[partName(children[index])] += measured[index].value_or(0);

    ToolingHolder holder{.path = path, .tool = tool};
    for (const auto &[name, bytes] : bytesByPart.asKeyValueRange()) {
        holder.bytes += bytes;
        if (bytes >= smallestBytes)
            holder.parts.append({name, bytes});
    }
    std::ranges::stable_sort(holder.parts, std::greater(), &ToolingHolder::Part::bytes);
    holder.parts = holder.parts.mid(0, mostParts);
    return holder;
}

} // namespace

QList<ToolingHolder> toolingHolders(const Places &places, FolderSizes &sizes)
{
    QList<ToolingHolder> holders;
    for (const auto &[place, relativePath, tool] : holderSpecs)
        holders << measureHolder(places.*place + u'/' + relativePath.toString(), tool.toString(), sizes);
    holders.removeIf([](const ToolingHolder &holder) { return holder.bytes < smallestBytes; });
    std::ranges::stable_sort(holders, std::greater(), &ToolingHolder::bytes);
    return holders;
}
