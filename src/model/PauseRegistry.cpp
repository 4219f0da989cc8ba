#include "model/PauseRegistry.h"

#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"

namespace {

template<typename Receipt>
Receipt withSharedFields(Receipt receipt, JsonReader &json)
{
    const auto owners = json.required<QStringList>(u"owners");
    receipt.projectID = json.required<QString>(u"projectID");
    receipt.worktreePath = json.optional<QString>(u"worktreePath");
    receipt.workingDirectory = json.required<QString>(u"workingDirectory");
    receipt.owners = QSet<QString>(owners.begin(), owners.end());
    receipt.firstPausedAt = json.requiredReferenceTime(u"firstPausedAt");
    return receipt;
}

template<typename Receipt>
QJsonObject sharedFields(const Receipt &receipt)
{
    QJsonObject json{
        {u"projectID"_s, receipt.projectID},
        {u"workingDirectory"_s, receipt.workingDirectory},
        {u"owners"_s, QJsonArray::fromStringList(receipt.owners.values())},
        {u"firstPausedAt"_s, referenceSeconds(receipt.firstPausedAt)},
    };
    if (receipt.worktreePath)
        json[u"worktreePath"] = *receipt.worktreePath;
    return json;
}

PausedContainerIdentity readContainer(JsonReader &json)
{
    const PausedContainerIdentity receipt{
        .id = json.required<QString>(u"id"),
        .name = json.required<QString>(u"name"),
        .composeProject = json.required<QString>(u"composeProject"),
    };
    return withSharedFields(receipt, json);
}

PausedProcessIdentity readProcess(JsonReader &json)
{
    const PausedProcessIdentity receipt{
        .pid = json.required<int>(u"pid"),
        .command = json.required<QString>(u"command"),
        .startTime = json.required<QString>(u"startTime"),
        .startStamp = json.optional<QString>(u"startStamp").value_or(QString()),
        .userID = json.required<int>(u"userID"),
    };
    return withSharedFields(receipt, json);
}

template<typename Receipt>
QList<RuntimeScope> scopesHolding(const Receipt &receipt)
{
    // With the project's id known, the rest of a worktree's key is its path, whatever colons either holds.
    const QString worktreePrefix = RuntimeScope::worktree(receipt.projectID, {}).ownerKey();
    return mapped(sortedUnique(receipt.owners.values()), [&](const QString &key) {
        return key.startsWith(worktreePrefix)
            ? RuntimeScope::worktree(receipt.projectID, key.mid(worktreePrefix.size()))
            : RuntimeScope::project(receipt.projectID);
    });
}

} // namespace

QList<RuntimeScope> PauseRegistry::owningScopes() const
{
    QList<RuntimeScope> scopes;
    for (const PausedContainerIdentity &receipt : containers)
        scopes += scopesHolding(receipt);
    for (const PausedProcessIdentity &receipt : processes)
        scopes += scopesHolding(receipt);
    return withoutRepeats(scopes);
}

std::optional<PauseRegistry> PauseRegistry::decode(const QByteArray &bytes)
{
    return decodeJson(bytes, [](JsonReader &json) {
        return PauseRegistry{json.requiredList(u"containers", readContainer),
                             json.requiredList(u"processes", readProcess)};
    });
}

QByteArray PauseRegistry::encode() const
{
    QJsonArray containerReceipts;
    for (const PausedContainerIdentity &receipt : containers) {
        QJsonObject json = sharedFields(receipt);
        json[u"id"] = receipt.id;
        json[u"name"] = receipt.name;
        json[u"composeProject"] = receipt.composeProject;
        containerReceipts << json;
    }
    QJsonArray processReceipts;
    for (const PausedProcessIdentity &receipt : processes) {
        QJsonObject json = sharedFields(receipt);
        json[u"pid"] = receipt.pid;
        json[u"command"] = receipt.command;
        json[u"startTime"] = receipt.startTime;
        json[u"userID"] = receipt.userID;
        if (!receipt.startStamp.isEmpty())
            json[u"startStamp"] = receipt.startStamp;
        processReceipts << json;
    }
    return compactJson({{u"containers"_s, containerReceipts}, {u"processes"_s, processReceipts}});
}
