#pragma once

#include "ui/common/Surface.h"

class Label;
struct DiskScanResult;

/// What the scan left out for safety.
class DiskWarnings : public Surface
{
public:
    DiskWarnings();

    /// It is hidden while there are none.
    void display(const QStringList &warnings);

private:
    QList<Label *> m_lines;
};

/// Stands where the artifacts would be, and says why there are none.
class ArtifactsPlaceholder : public Surface
{
public:
    ArtifactsPlaceholder();

    void display(const DiskScanResult &scan);

private:
    Label *m_text;
};

/// The outline of five rows, for as long as the first scan runs.
QWidget *diskSkeleton();

QWidget *diskRescanningLine();
