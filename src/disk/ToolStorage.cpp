#include "disk/ToolStorage.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <QFileInfo>
#include <QHash>

namespace DiskReclaimScanner {

namespace {

using enum ToolCacheItem::Kind;

struct ToolLocation {
    QString Places::*base;
    QStringView path;
    QStringView tool;
    QStringView title;
    QStringView detail;
    ToolCacheItem::Kind kind;
};

constexpr QStringView backOnLaunch = u"regenerates on the next launch";
constexpr QStringView backOnInstall = u"re-downloaded on the next install";
constexpr QStringView backOnBuild = u"re-downloaded on the next build";

constexpr ToolLocation toolLocations[]{
    {&Places::home, u".codex/sessions", u"Codex", u"Codex session transcripts",
     u"the conversations Codex resumes from. Keep them unless you're done.", data},
    {&Places::home, u".codex/archived_sessions", u"Codex", u"Codex archived sessions",
     u"transcripts Codex has already archived; it no longer opens them", data},
    {&Places::home, u".codex/generated_images", u"Codex", u"Codex generated images",
     u"images Codex produced during sessions", data},
    {&Places::home, u".codex/log", u"Codex", u"Codex logs", u"diagnostic logs. Codex writes new ones as it runs.",
     cache},
    {&Places::home, u".claude/projects", u"Claude Code", u"Claude Code transcripts",
     u"what --resume and --continue restore; also feeds Velk Zeduv's session signals", data},
    {&Places::caches, u"claude-cli-nodejs", u"Claude Code", u"Claude Code cache", u"regenerates on the next run",
     cache},
    {&Places::home, u".claude/debug", u"Claude Code", u"Claude Code debug logs", u"regenerated as Claude Code runs",
     cache},
    {&Places::applicationSupport, u"Claude/vm_bundles", u"Claude Desktop", u"Claude Desktop VM bundles",
     u"downloaded again the next time local agent mode starts", data},
    {&Places::applicationSupport, u"Claude/local-agent-mode-sessions", u"Claude Desktop",
     u"Claude Desktop local sessions", u"local agent mode session data", data},
    {&Places::applicationSupport, u"Claude/Cache", u"Claude Desktop", u"Claude Desktop cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Claude/Code Cache", u"Claude Desktop", u"Claude Desktop code cache", backOnLaunch,
     cache},
    {&Places::caches, u"com.anthropic.claudefordesktop", u"Claude Desktop", u"Claude Desktop system cache",
     backOnLaunch, cache},
    {&Places::applicationSupport, u"Cursor/Cache", u"Cursor", u"Cursor cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Cursor/CachedData", u"Cursor", u"Cursor cached data", backOnLaunch, cache},
    {&Places::applicationSupport, u"Cursor/Code Cache", u"Cursor", u"Cursor code cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Code/Cache", u"VS Code", u"VS Code cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Code/CachedData", u"VS Code", u"VS Code cached data", backOnLaunch, cache},
    {&Places::applicationSupport, u"Code/Code Cache", u"VS Code", u"VS Code code cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Windsurf/Cache", u"Windsurf", u"Windsurf cache", backOnLaunch, cache},
    {&Places::applicationSupport, u"Windsurf/CachedData", u"Windsurf", u"Windsurf cached data", backOnLaunch, cache},
    {&Places::home, u".ollama/models", u"Ollama", u"Ollama models",
     u"downloaded models. Pull them again to get them back.", data},
    {&Places::home, u".cache/huggingface", u"Hugging Face", u"Hugging Face cache",
     u"downloaded models and datasets. Fetched again the next time they're used.", data},
    {&Places::home, u".cache/lm-studio/models", u"LM Studio", u"LM Studio models",
     u"downloaded models. Fetched again the next time they're used.", data},
    {&Places::home, u".npm/_cacache", u"npm", u"npm cache", backOnInstall, cache},
    {&Places::data, u"pnpm/store", u"pnpm", u"pnpm store", backOnInstall, cache},
    {&Places::caches, u"pnpm", u"pnpm", u"pnpm cache", backOnInstall, cache},
    {&Places::caches, u"Yarn", u"Yarn", u"Yarn cache", backOnInstall, cache},
    {&Places::home, u".cache/yarn", u"Yarn", u"Yarn cache", backOnInstall, cache},
    {&Places::caches, u"pip", u"pip", u"pip cache", backOnInstall, cache},
    {&Places::home, u".cache/uv", u"uv", u"uv cache", backOnInstall, cache},
    {&Places::caches, u"Homebrew", u"Homebrew", u"Homebrew downloads", u"re-downloaded on the next brew install",
     cache},
    {&Places::caches, u"go-build", u"Go", u"Go build cache", u"rebuilt on the next build", cache},
    {&Places::home, u".cargo/registry", u"Cargo", u"Cargo registry cache", backOnBuild, cache},
    {&Places::home, u".gradle/caches", u"Gradle", u"Gradle caches", backOnBuild, cache},
    {&Places::home, u".m2/repository", u"Maven", u"Maven repository cache", backOnBuild, cache},
    {&Places::home, u"Library/Developer/Xcode/DerivedData", u"Xcode", u"Xcode DerivedData",
     u"rebuilt on the next build. Quit Xcode first.", cache},
    {&Places::home, u"Library/Developer/CoreSimulator/Caches", u"Xcode", u"Simulator caches",
     u"regenerated by the simulator", cache},
    {&Places::caches, u"ms-playwright", u"Playwright", u"Playwright browsers",
     u"re-downloaded on the next playwright install", cache},
    {&Places::home, u".cache/puppeteer", u"Puppeteer", u"Puppeteer browsers", backOnInstall, cache},
    {&Places::caches, u"Cypress", u"Cypress", u"Cypress binaries", u"re-downloaded on the next cypress install", cache},
};

QStringList ownersOf(const QString &tool)
{
    static const QHash<QString, QStringList> owners{
        {u"Codex"_s, {u"codex"_s, u"com.openai.codex"_s}},
        {u"Claude Code"_s, {u"claude"_s}},
        {u"Claude Desktop"_s, {u"com.anthropic.claudefordesktop"_s}},
        {u"Cursor"_s, {u"com.todesktop.230313mzl4w4u92"_s}},
        {u"VS Code"_s, {u"com.microsoft.VSCode"_s}},
        {u"Windsurf"_s, {u"com.exafunction.windsurf"_s}},
        {u"Ollama"_s, {u"ollama"_s}},
        {u"LM Studio"_s, {u"ai.elementlabs.lmstudio"_s}},
        {u"Xcode"_s, {u"com.apple.dt.Xcode"_s}},
    };
    return owners.value(tool);
}

} // namespace

QList<ToolCacheItem> toolCandidates(const Places &places)
{
    QList<ToolCacheItem> candidates;
    for (const ToolLocation &location : toolLocations) {
        candidates << ToolCacheItem{
            .path = places.*location.base + u'/' + location.path.toString(),
            .tool = location.tool.toString(),
            .title = location.title.toString(),
            .detail = location.detail.toString(),
            .kind = location.kind,
            .owners = ownersOf(location.tool.toString()),
        };
    }
    return candidates;
}

QList<ToolCacheItem> toolCaches(const Places &places)
{
    return filtered(toolCandidates(places), [](const ToolCacheItem &item) { return QFileInfo::exists(item.path); });
}

QString toolStorageRoot(const Places &places, const QString &path)
{
    for (const QString &base : {places.home, places.caches, places.applicationSupport, places.data}) {
        if (isAtOrUnder(path, base))
            return base;
    }
    return places.home;
}

} // namespace DiskReclaimScanner
