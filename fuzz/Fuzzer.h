#pragma once

#include <QByteArray>

/// Each target defines this. The sanitizers watch it, and it ends the run itself when a promise is broken.
void fuzz(const QByteArray &input);

void require(bool promise);
