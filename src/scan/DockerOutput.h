#pragma once

#include "model/ContainerSnapshot.h"

#include <QHash>

#include <optional>

// Each reader takes what Docker prints for the format above it, and gives nothing for any other bytes.

/// For `docker ps`. It names its fields because "{{json .}}" makes the engine measure every container's disk.
inline constexpr QStringView containerListFormat =
    uR"({"id":{{json .ID}},"name":{{json .Names}},"ports":{{json .Ports}},"state":{{json .State}},)"
    uR"("status":{{json .Status}},"project":{{json (.Label "com.docker.compose.project")}},)"
    uR"("service":{{json (.Label "com.docker.compose.service")}},)"
    uR"("folder":{{json (.Label "com.docker.compose.project.working_dir")}}})";
std::optional<QList<ContainerSnapshot>> parseContainerList(const QByteArray &output);

struct ContainerMounts {
    /// The host folders that it mounts.
    QStringList folders;
    /// The host folder that its own working folder shows through one of them, or empty.
    QString workingFolder;
    /// The named volumes that it mounts, each of which may be bound to a host folder.
    QStringList volumes;

    bool operator==(const ContainerMounts &) const = default;
};

/// For `docker inspect`, by the container's id.
inline constexpr QStringView containerMountsFormat =
    uR"({"id":{{json .Id}},"workdir":{{json .Config.WorkingDir}},"mounts":{{json .Mounts}}})";
std::optional<QHash<QString, ContainerMounts>> parseContainerMounts(const QByteArray &output);

/// For `docker volume inspect`: the host folder that each volume is bound to, by its name. Compose makes such a volume
/// from `driver_opts` with `type: none`, `o: bind` (or `rbind`) and the folder as `device`. A volume of its own has
/// none.
inline constexpr QStringView volumeOptionsFormat = uR"({"name":{{json .Name}},"options":{{json .Options}}})";
std::optional<QHash<QString, QString>> parseBoundVolumes(const QByteArray &output);

struct ContainerStats {
    double cpuPercent = 0;
    quint64 residentMemoryBytes = 0;
};

/// For `docker stats`, by id. A container for which Docker has no figures yet is left out.
inline constexpr QStringView containerStatsFormat = u"{{json .}}";
std::optional<QHash<QString, ContainerStats>> parseContainerStats(const QByteArray &output);
