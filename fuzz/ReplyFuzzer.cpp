#include "Fuzzer.h"
#include "base/Json.h"
#include "kit/MadeUp.h"
#include "kit/server/MadeUpMachine.h"
#include "server/MCPServer.h"

namespace {

MadeUpMachine busyMachine()
{
    MadeUpMachine machine;
    ProjectSnapshot &shop = machine.snapshot.projects.emplaceBack(MadeUp::project(u"shop"_s));
    shop.listeners = {MadeUp::agentChat(2, shop.rootPath), MadeUp::server(3, 3000, shop.rootPath)};
    machine.addProcess(1, 0, u"/sbin/init"_s);
    machine.addProcess(2, 1, u"/bin/codex"_s, shop.rootPath);
    machine.addProcess(3, 2, u"/bin/node"_s);
    machine.report.worktrees = {{.path = shop.rootPath, .projectName = shop.name}};
    return machine;
}

} // namespace

void fuzz(const QByteArray &input)
{
    static const MadeUpMachine machine = busyMachine();
    const auto line = MCPServer::reply(input, machine.probe());
    if (!line)
        return;
    const QJsonObject message = parseJsonObject(*line).value_or(QJsonObject());
    require(!line->contains('\n') && line->isValidUtf8());
    require(message.contains(u"id") && message.contains(u"result") != message.contains(u"error"));
}
