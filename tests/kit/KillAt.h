#pragma once

#include <QString>

#include <functional>

#if defined(__x86_64__)

#include <sys/user.h>

/// A moment in a process's life: the entry to a system call, or its return, on a path that begins with `prefix`.
struct Moment {
    long call = 0;
    /// The register of the call's path argument.
    unsigned long long user_regs_struct::*pathArgument;
    bool isReturn = false;
    QString prefix;
};

/// Runs `work` in a child that it follows from call to call, as a debugger does, and kills by its pid at the moment
/// given, once `atMoment` has run while the child waits there. False when the moment never came.
bool killAt(const Moment &moment, const std::function<void()> &work, const std::function<void()> &atMoment = {});

#endif
