#pragma once

#include "ui/worktrees/smartscan/StageModel.h"

#include <QDateTime>

class AppState;

struct ReadyModel {
    QString subtitle;
    QList<StageTile> tiles;

    static ReadyModel of(const AppState &state);
};

struct ScanningModel {
    QString subtitle;
    QList<StageStep> steps;

    static ScanningModel of(const AppState &state, const QDateTime &startedAt);
};
