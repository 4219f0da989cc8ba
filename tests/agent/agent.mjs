// Talks to the query server through the protocol's own client, which checks every reply against the protocol's schemas.
//
//   node agent.mjs EXECUTABLE CALLS
//
// CALLS is a JSON object of tool names and their arguments. It prints one object with all that it was told.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [command, calls] = process.argv.slice(2);
const client = new Client({ name: "test-agent", version: "1" });
// This is where a line on standard output that is no reply ends up.
client.onerror = (error) => {
    console.error(error);
    process.exitCode = 1;
};
await client.connect(new StdioClientTransport({ command, args: ["mcp"], env: process.env }));

const told = { server: client.getServerVersion(), tools: (await client.listTools()).tools };
for (const [name, parameters] of Object.entries(JSON.parse(calls))) {
    const { content, isError } = await client.callTool({ name, arguments: parameters });
    if (isError)
        throw new Error(`${name}: ${content[0].text}`);
    told[name] = JSON.parse(content[0].text);
}
await client.close();
console.log(JSON.stringify(told));
