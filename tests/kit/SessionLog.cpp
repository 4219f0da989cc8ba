#include "kit/SessionLog.h"

#include "base/Files.h"
#include "base/Log.h"
#include "platform/Host.h"

SessionLog::SessionLog()
{
    Log::start(linuxHost().places.logs);
}

SessionLog::~SessionLog()
{
    Log::shutdownCleanly();
}

std::string SessionLog::text() const
{
    return readFile(Log::fileURL(linuxHost().places.logs)).value_or("").toStdString();
}
