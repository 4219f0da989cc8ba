#pragma once

#include "platform/linux/ProcText.h"

/// The name people know a process by. It reads the arguments only when the kernel's name does not tell.
QString commandName(const ProcStat &process, const QString &executablePath);

/// The service that a control group stands for, as "syncthing" for ".../syncthing.service". The unit in which a
/// desktop launched an application is none: all that its user starts there lands in it too.
std::optional<QString> serviceName(const QString &controlGroup);
