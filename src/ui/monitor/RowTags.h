#pragma once

#include "ui/common/Button.h"
#include "ui/common/Surface.h"
#include "ui/monitor/RowSummary.h"

/// A port that answers HTTP, named after what serves it. A click asks before it opens the port's address.
class PortTag : public Button
{
public:
    explicit PortTag(AppState &state);

    void setEntry(const PortEntry &entry);

private:
    AppState &m_state;
    int m_port = 0;
};

/// The tags of `rowPortTags`, side by side.
class PortTags : public QWidget
{
public:
    explicit PortTags(AppState &state, int spacing = 6);

    /// It is hidden while there are none, as at first. Call this only once it lies in a layout.
    void setEntries(const QList<PortEntry> &entries);

private:
    QList<PortTag *> m_tags;
};

/// Counts the ports of `rowHiddenPorts`, and names them in its tooltip.
class MorePortsTag : public Button
{
public:
    explicit MorePortsTag(Action onExpand);

    /// It is hidden while there are none, as at first. Call this only once it lies in a layout.
    void setEntries(const QList<PortEntry> &hidden);
};

class LowPriorityTag : public Tag
{
public:
    LowPriorityTag();
};
