#include "JsonMatchers.h"
#include "kit/TestFiles.h"
#include "kit/server/MadeUpMachine.h"
#include "server/MCPServer.h"

#include <cmath>

namespace {

QByteArray call(const QByteArray &tool, const QByteArray &arguments = "{}")
{
    return R"({"id":1,"method":"tools/call","params":{"name":"tessarune_)" + tool + R"(","arguments":)" + arguments
        + "}}";
}

QByteArray explain(const QByteArray &pid)
{
    return call("explain_process", R"({"pid":)" + pid + '}');
}

QByteArray problem(const QByteArray &sentence)
{
    return R"({"result":{"isError":true,"content":[{"type":"text","text":")" + sentence + R"("}]}})";
}

QJsonObject replyTo(const QByteArray &line, const MCPServer::Probe &probe)
{
    return parseJsonObject(MCPServer::reply(line, probe).value_or("")).value_or(QJsonObject());
}

} // namespace

TEST(Protocol, AnswersEachLineAsJsonRpcAsks)
{
    const QByteArray silence;
    const QByteArray parseError = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
    const QByteArray badPID = problem("pid must be a positive integer.");
    const QByteArray invalid = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})";
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", silence},
        {" \t\r", silence},
        {"{}", silence},
        {R"({"method":7})", silence},
        {R"({"method":"ping"})", silence},
        {R"({"id":1,"method":7})", R"({"id":1,"error":{"code":-32600,"message":"Invalid Request"}})"},
        {R"({"id":"a","method":null,"params":{"name":"tessarune_running"}})", R"({"id":"a","error":{"code":-32600}})"},
        {R"({"id":null})", invalid},
        {R"({"id":[2],"method":{"name":"ping"}})", R"({"id":[2],"error":{"code":-32600}})"},
        {R"({"method":"tools/call","params":{"name":"tessarune_running"}})", silence},
        {"{", parseError},
        {"42", parseError},
        {R"([{"id":1,"method":"ping"}])", parseError},
        {"{\"id\":\"\xff\xfe\",\"method\":\"ping\"}", parseError},
        {QByteArray(R"({"id":)").repeated(100'000), parseError},
        {"{\"id\":1,\"method\":\"ping\"}\r", R"({"jsonrpc":"2.0","id":1,"result":{}})"},
        {R"({"id":null,"method":"ping","params":[1]})", R"({"id":null,"result":{}})"},
        {R"({"id":9007199254740993,"method":"ping"})", R"({"id":9007199254740993})"},
        {R"({"id":{"a":[1.5,"b\n"]},"method":"ping"})", R"({"id":{"a":[1.5,"b\n"]}})"},
        {R"({"id":"x","method":"Ping"})", R"({"id":"x","error":{"code":-32601,"message":"Method not found: Ping"}})"},
        {R"({"id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
         R"({"result":{"protocolVersion":"2025-03-26","capabilities":{"tools":{"listChanged":false}}}})"},
        {R"({"id":1,"method":"initialize","params":{"protocolVersion":"1999"}})",
         R"({"result":{"protocolVersion":"2025-06-18","serverInfo":{"name":"tessarune"}}})"},
        {R"({"id":1,"method":"tools/call"})", R"({"error":{"code":-32602,"message":"Unknown tool: "}})"},
        {call("Disk"), R"({"error":{"code":-32602,"message":"Unknown tool: tessarune_Disk"}})"},
        {call("machine_load", "7"), R"({"result":{"isError":false}})"},
        {explain("4242"), problem("No process 4242 is running.")},
        {explain(R"("+4242")"), problem("No process 4242 is running.")},
        {explain("42.9"), problem("No process 42 is running.")},
        {explain("4294967297"), problem("No process 4294967297 is running.")},
        {call("explain_process"), badPID},
        {explain("0"), badPID},
        {explain("-3"), badPID},
        {explain("1e300"), badPID},
        {explain(R"(" 42")"), badPID},
        {explain(R"("4.2")"), badPID},
        {explain(R"("99999999999999999999")"), badPID},
    };
    MadeUpMachine machine;
    machine.addProcess(1, 0, u"/sbin/init"_s);
    MCPServer::Probe probe = machine.probe();
    probe.scan = nullptr;

    for (const auto &[line, expected] : cases) {
        SCOPED_TRACE(line.left(200).constData());
        if (expected == silence)
            EXPECT_EQ(MCPServer::reply(line, probe), std::nullopt);
        else
            EXPECT_THAT(replyTo(line, probe), Has(expected));
    }
    EXPECT_THAT(replyTo(R"({"id":1,"method":"initialize"})", probe)[u"result"][u"instructions"].toString(),
                Says(u"development work on this computer:"_s));
}

TEST(Protocol, GivesTheIdBackAsItsText)
{
    // A client matches the reply by its id, and a double holds no integer beyond 2^53 exactly.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {R"({"id":9223372036854775808,"method":"ping"})", "9223372036854775808"},
        {R"({"id":-9007199254740993,"method":"ping"})", "-9007199254740993"},
        {R"({"id":1.50,"method":"ping"})", "1.50"},
        {R"({"id":2.50E-3,"method":"ping"})", "2.50E-3"},
        {R"({"id":"a\"b\u00e9","method":"ping"})", R"("a\"b\u00e9")"},
        {R"({ "method" : "Ping" , "id" : { "x" : [ 1 , "}" ] } })", R"({ "x" : [ 1 , "}" ] })"},
        {R"({"id":1,"method":"ping","\u0069d":18446744073709551617})", "18446744073709551617"},
        {R"({"params":{"id":2},"id":true,"method":"ping"})", "true"},
        {R"({"id":null,"method":7})", "null"},
        // The parser lets these through, and written back as they came they would make the reply no JSON.
        {R"({"id":"a\q","method":"ping"})", R"("aq")"},
        {"{\"id\":\"a\\\xc2"
         "0\",\"method\":\"ping\"}",
         R"("aÂ0")"},
        {"{\"id\":[\"\t\"],\"method\":\"ping\"}", R"(["\t"])"},
        {"{\"id\":[\r1,\r2],\"method\":\"ping\"}", "[1,2]"},
    };
    MadeUpMachine machine;
    for (const auto &[line, id] : cases) {
        SCOPED_TRACE(line.constData());
        const QByteArray reply = MCPServer::reply(line, machine.probe()).value_or("");
        EXPECT_TRUE(reply.contains(R"("id":)" + id + ',')) << reply.constData();
        EXPECT_TRUE(parseJsonObject(reply)) << reply.constData();
    }
}

TEST(Protocol, WhatCouldNotBeReadIsAnErrorAndNotAnEmptyAnswer)
{
    const auto probe = MCPServer::Probe::live(macHost({{{Tool::ps, {script(u"ps"_s, "exit 1")}}}}));
    const QByteArray unread = "The process list could not be read, so ";

    EXPECT_THAT(replyTo(call("machine_load"), probe), Has(problem(unread + "the machine's load is unknown.")));
    EXPECT_THAT(replyTo(call("leftovers"), probe), Has(problem(unread + "what was left running is unknown.")));
    EXPECT_THAT(replyTo(explain("1"), probe), Has(problem(unread + "nothing is known about process 1.")));
    EXPECT_THAT(MCPServer::toolResult(QJsonObject{{u"load"_s, QJsonArray{1, std::nan("")}}}),
                Has(R"({"isError":true, "content":[{"text":"Internal error: unencodable reply. The figure at load.1 )"
                    R"(could not be read, so nothing of the answer was sent."}]})"));
}
