#pragma once

#include "ui/common/Surface.h"

struct DiskVerdict;

/// "Safe", "Review" or "In use" on a capsule of its colour.
class DiskStatusPill : public Tag
{
public:
    DiskStatusPill();

    void display(const DiskVerdict &verdict);
};
