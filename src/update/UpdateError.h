#pragma once

#include <QString>

struct UpdateError {
    /// The numbers appear in the log.
    enum class Code { refused = 1001, unreachable = 1002 };

    QString description;
    Code code = Code::refused;
};
