#pragma once

#include "app/Knocks.h"
#include "base/FileDescriptor.h"

#include <QString>

#include <functional>
#include <optional>

/// Keeps a support folder to one running application. The lock ends with its process, however that ends. Later
/// launches knock at a named pipe beside it, which only this user can open.
class SingleInstance
{
public:
    enum class Claim {
        granted,
        /// The application that runs was asked to show itself.
        handedOver,
        /// Another one holds the folder and does not listen.
        unanswered,
    };

    explicit SingleInstance(const QString &supportFolder);

    /// Waits for an application that is just starting or quitting.
    Claim claim();
    /// Calls `onLaunch` for each later launch, for as long as the result lives. After that, a launch waits its turn.
    [[nodiscard]] std::optional<Knocks> listen(const std::function<void()> &onLaunch) const;

private:
    QByteArray m_pipePath;
    FileDescriptor m_lock;
};
