#include "disk/insight/PullRequestCache.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonWriting.h"
#include "base/Literals.h"
#include "scan/Git.h"

#include <QJsonDocument>

namespace {

using ByBranch = PullRequestCache::ByBranch;
using Entry = PullRequestCache::Entry;
using PullRequest = PullRequestCache::PullRequest;

constexpr auto freshFor = 1h;
constexpr auto gitTimeout = 20s;
constexpr auto listTimeout = 30s;
/// A branch takes a hundred bytes or two, so this holds tens of thousands. A larger file is none that we wrote, and
/// reading it would hold several times its size: it counts as damaged, and the states are asked again.
constexpr qint64 largestCache = qint64(4) << 20;

QString cachePath(const QString &supportFolder)
{
    return supportFolder + u"/pull-requests.json"_s;
}

Result<ByBranch> askGitHub(const Programs &programs, const QString &checkout)
{
    const auto origin =
        Shell::outputOf(runGit(programs, checkout, {u"remote"_s, u"get-url"_s, u"origin"_s}, gitTimeout));
    if (!origin || !origin->contains("github.com"))
        return Failure{u"origin is not on GitHub, so pull request states are not checked."_s};

    const QStringList arguments{u"pr"_s,      u"list"_s, u"--state"_s, u"all"_s,
                                u"--limit"_s, u"500"_s,  u"--json"_s,  u"number,headRefName,state,url,headRefOid"_s};
    const ShellOptions options{
        {{u"GH_PROMPT_DISABLED"_s, u"1"_s}, {u"GH_NO_UPDATE_NOTIFIER"_s, u"1"_s}, {u"NO_COLOR"_s, u"1"_s}}, checkout};
    const auto listed = programs.run(Tool::gh, arguments, listTimeout, options);
    if (!listed)
        return Failure{u"gh pr list timed out."_s};
    if (listed->exitCode != 0)
        return Failure{u"gh pr list failed: "_s + listed->complaint()};
    if (auto byBranch = PullRequestCache::parse(listed->standardOutput))
        return *std::move(byBranch);
    return Failure{u"gh pr list failed: its answer could not be read."_s};
}

template<typename Value, typename Encode>
QJsonObject encodeMap(const QHash<QString, Value> &values, Encode encode)
{
    QJsonObject object;
    for (const auto &[key, value] : values.asKeyValueRange())
        object.insert(key, encode(value));
    return object;
}

template<typename Decode, typename Value = std::invoke_result_t<Decode, JsonReader &>>
QHash<QString, Value> decodeMap(JsonReader &reader, QStringView key, Decode decode)
{
    const auto object = reader.required<QJsonObject>(key);
    JsonReader members(object);
    QHash<QString, Value> values;
    for (const QString &name : object.keys()) {
        // A null in place of one would read as pull request #0, or as an entry fetched at no time and never due.
        if (!object.value(name).isObject())
            members.invalidate();
        values.insert(name, members.optionalObject(name, decode).value_or(Value()));
    }
    if (!members.isValid())
        reader.invalidate();
    return values;
}

QJsonObject encodePullRequest(const PullRequest &pullRequest)
{
    QJsonObject object = pullRequest.ref.encode();
    if (!pullRequest.headCommit.isEmpty())
        object.insert(u"headRefOid", pullRequest.headCommit);
    return object;
}

PullRequest decodePullRequest(JsonReader &reader)
{
    return {PullRequestRef::decode(reader), reader.optional<QString>(u"headRefOid").value_or(QString())};
}

QJsonObject encodeEntry(const Entry &entry)
{
    return {
        {u"fetchedAt"_s, isoText(entry.fetchedAt)},
        {u"byBranch"_s, encodeMap(entry.byBranch, encodePullRequest)},
        {u"problem"_s, jsonOrLeftOut(entry.problem)},
    };
}

Entry decodeEntry(JsonReader &reader)
{
    return {
        .fetchedAt = reader.required<QDateTime>(u"fetchedAt"),
        .byBranch = decodeMap(reader, u"byBranch", decodePullRequest),
        .problem = reader.optional<QString>(u"problem"),
    };
}

} // namespace

bool PullRequestCache::isDue(const QString &checkout, const QDateTime &now) const
{
    return !entries.contains(checkout)
        || std::chrono::milliseconds(entries[checkout].fetchedAt.msecsTo(now)) > freshFor;
}

Entry PullRequestCache::fetch(const Programs &programs, const QString &checkout, const QDateTime &now)
{
    const auto answer = askGitHub(programs, checkout);
    return answer ? Entry{.fetchedAt = now, .byBranch = *answer} : Entry{.fetchedAt = now, .problem = answer.error()};
}

std::optional<ByBranch> PullRequestCache::parse(const QByteArray &answer)
{
    const auto document = QJsonDocument::fromJson(answer);
    if (!document.isArray())
        return std::nullopt;
    ByBranch byBranch;
    for (const QJsonValue row : document.array()) {
        if (!row.isObject())
            return std::nullopt;
        const QString branch = row[u"headRefName"].toString();
        const qint64 number = row[u"number"].toInteger(-1);
        const auto state = PullRequestRef::stateNamed(row[u"state"].toString());
        if (!branch.isEmpty() && state && number >= byBranch.value(branch).ref.number)
            byBranch.insert(branch, {{number, *state, row[u"url"].toString()}, row[u"headRefOid"].toString()});
    }
    return byBranch;
}

PullRequestCache PullRequestCache::load(const QString &supportFolder)
{
    // Without a folder of ours there is no cache, and nothing at the root stands in for it.
    if (supportFolder.isEmpty())
        return {};
    const auto decode = [](JsonReader &reader) { return PullRequestCache{decodeMap(reader, u"entries", decodeEntry)}; };
    return decodeJson(readFile(cachePath(supportFolder), largestCache).value_or(""), decode)
        .value_or(PullRequestCache());
}

void PullRequestCache::save(const QString &supportFolder) const
{
    if (supportFolder.isEmpty())
        return;
    std::ignore =
        writeFileAtomically(cachePath(supportFolder), compactJson({{u"entries"_s, encodeMap(entries, encodeEntry)}}));
}
