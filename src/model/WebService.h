#pragma once

#include <QString>

#include <functional>
#include <optional>

struct WorkspaceRow;

struct WebService {
    QString service;
    int port = 0;

    bool operator==(const WebService &) const = default;
};

/// The row's web service that is most likely the application itself: the largest that is no database, mail catcher or
/// the like.
std::optional<WebService> primaryWebService(const WorkspaceRow &row, const std::function<bool(int)> &isWeb);
