#pragma once

#include "ui/monitor/pulse/PulseMetricHover.h"

#include <QList>

#include <optional>

class AppState;

/// All that the pulse strip shows, cell by cell.
struct PulseModel {
    struct Running {
        QString figure;
        QString noun;
        QString help;
        QList<PulseBar> dots;
        /// "+8". Empty while every row has a dot.
        QString overflow;
        QString overflowSpoken;
        PulseMetricHover overflowDetail;
    };

    struct CPU {
        QString figure;
        QString help;
        QString peakLine;
        QList<PulseBar> history;
    };

    struct Memory {
        QString figure;
        /// Of the machine's memory. It may be above 1.
        double fraction = 0;
        QString spoken;
        PulseMetricHover detail;
    };

    struct FinishedWork {
        QString caption;
        QString figure;
        QString note;
        /// Empty when there is nothing to do.
        QString link;
        /// Where nothing here can stop the finished work that runs: the command that the user must run, which the
        /// note shows and the link copies, and why.
        QString command;
        QString advice;
    };

    Running running;
    CPU cpu;
    Memory memory;
    FinishedWork finishedWork;
};

/// For the live rows of one project, or of all.
PulseModel pulseModel(const AppState &state, const std::optional<QString> &projectName, quint64 physicalMemory);
