#pragma once

#include "platform/Places.h"
#include "platform/Programs.h"

#include <memory>

class Desktop;
class Priorities;
class Processes;
class Supervision;
class Trash;

/// All that differs between operating systems. It is cheap to copy, so a worker takes its own.
struct Host {
    Places places;
    Programs programs;

    std::shared_ptr<Processes> processes;
    std::shared_ptr<Priorities> priorities;
    std::shared_ptr<Supervision> supervision;

    std::shared_ptr<Trash> trash;

    /// For the main thread only.
    std::shared_ptr<Desktop> desktop;
};

/// `programs` replaces the usual locations of the tools that it names.
Host linuxHost(const Programs &programs = {});
Host macHost(const Programs &programs = {});

/// The host of the system that we run on.
Host currentHost();
