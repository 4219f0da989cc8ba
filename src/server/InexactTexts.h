#pragma once

#include <QJsonObject>

namespace MCPServer {

/// A process name or folder that is not valid UTF-8 holds bytes that the written answer repairs into U+FFFD, and it
/// could then be read as another file or folder, one that exists under that spelling. The answer lists such texts as
/// `readablePath` writes them.
QJsonObject withInexactTextsMarked(QJsonObject answer);

} // namespace MCPServer
