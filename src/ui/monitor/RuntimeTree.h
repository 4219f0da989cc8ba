#pragma once

#include <QList>
#include <QString>

struct WorkspaceRow;

struct RuntimeTreeLine {
    /// "├" or "└", after two more characters for a container of a stack.
    QString glyph;
    QString name;
    QString detail;
    /// What it costs.
    QString stat;

    bool operator==(const RuntimeTreeLine &) const = default;
};

/// What a row runs: each stack followed by its containers, the containers outside Compose, then the processes.
QList<RuntimeTreeLine> runtimeTree(const WorkspaceRow &row);
