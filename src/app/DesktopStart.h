#pragma once

#include <functional>

struct Host;
struct StoreOptions;

/// Runs the desktop application until it quits, and gives the exit status. After an update it becomes the new
/// executable instead. `program` is the first word of the command line. `adjust` may change what the store is made
/// from.
int runDesktop(char *program, const std::function<void(Host &, StoreOptions &)> &adjust = {});
