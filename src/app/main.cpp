#include "app/DesktopStart.h"
#include "platform/Host.h"
#include "server/MCPServer.h"

#include <string_view>

int main(int argc, char **argv)
{
    // This comes before any application object: an agent may have no display.
    if (argc > 1 && std::string_view(argv[1]) == "mcp") {
        MCPServer::run(MCPServer::Probe::live(currentHost()));
        return 0;
    }
    return runDesktop(argv[0]);
}
