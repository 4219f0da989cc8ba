#include "platform/Host.h"

Host currentHost()
{
    return QSysInfo::kernelType() == u"darwin" ? macHost() : linuxHost();
}
