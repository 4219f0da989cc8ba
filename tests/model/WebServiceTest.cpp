#include "model/WebService.h"

#include "model/WorkspaceRow.h"

#include <gtest/gtest.h>

namespace {

ContainerSnapshot container(const QString &name, const QString &ports, quint64 memory)
{
    return {.name = name, .ports = ports, .residentMemoryBytes = memory};
}

} // namespace

TEST(PrimaryWebService, IsTheLargestThatIsNoInfrastructure)
{
    const ContainerSnapshot web = container(u"web"_s, u"0.0.0.0:8080->80/tcp"_s, 100);
    const ContainerSnapshot admin = container(u"PostgreSQL Admin"_s, u"0.0.0.0:8081->80/tcp"_s, 900);
    const ContainerSnapshot mail = container(u"mailpit"_s, u"0.0.0.0:8025->80/tcp"_s, 50);
    const ContainerSnapshot silentFirst = container(u"api"_s, u"0.0.0.0:22->22/tcp, 0.0.0.0:8082->80/tcp"_s, 999);
    const auto node = [](quint64 memory) {
        return ProcessListener{.pid = 7, .command = u"node"_s, .port = 3000, .residentMemoryBytes = memory};
    };
    const std::pair<RuntimeScopeSnapshot, std::optional<WebService>> cases[] = {
        {{.containers = {admin, web}}, WebService{u"web"_s, 8080}},
        {{.containers = {mail, admin}}, WebService{u"PostgreSQL Admin"_s, 8081}},
        {{.containers = {web}, .listeners = {node(100)}}, WebService{u"web"_s, 8080}},
        {{.containers = {web}, .listeners = {node(101)}}, WebService{u"node"_s, 3000}},
        {{.containers = {silentFirst}, .listeners = {{.pid = 8, .port = 0}}}, std::nullopt},
    };
    for (const auto &[runtime, expected] : cases)
        EXPECT_EQ(primaryWebService({.runtime = runtime}, [](int port) { return port != 22; }), expected);
}
