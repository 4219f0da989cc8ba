#pragma once

#include "model/SnapshotScanResult.h"
#include "platform/Processes.h"

/// A snapshot, without issues, in which each container and process stands under the project that holds its folder most
/// closely. What the projects held before is dropped. Paths are compared as text, so all must be canonical; a container
/// whose host folder, or a process whose working folder, reaches a checkout or a folder above one by another way, a
/// bind mount or a second name, is found there by the identity of the folders. A process is asked about as `users` saw
/// its working folder, which for one in a mount namespace of its own may be another folder than its text names here;
/// one that `users` did not see is asked about through the mounts that `processes` reads, as they would have.
SnapshotScanResult filed(QList<ProjectSnapshot> projects, const QList<ContainerSnapshot> &containers,
                         const QList<ProcessListener> &listeners, const std::optional<FolderUsers> &users = {},
                         Processes *processes = nullptr);
