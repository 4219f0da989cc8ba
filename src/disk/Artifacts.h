#pragma once

#include "disk/DiskItems.h"
#include "disk/DiskScanRoot.h"
#include "disk/GitFiles.h"
#include "platform/Places.h"

namespace DiskReclaimScanner {

struct ArtifactFiles {
    QList<ArtifactItem> artifacts;
    QList<VersionCandidate> candidates;
    /// The latest change to a file of the root, tracked or not, or to one of its transcripts.
    std::optional<QDateTime> newestActivity;
};

/// Walks the root once, past what is hidden, generated or another repository's.
ArtifactFiles artifactFiles(const Places &places, const DiskScanRoot &root, const GitFiles &git);

} // namespace DiskReclaimScanner
