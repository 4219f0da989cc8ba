#pragma once

#include "base/Result.h"
#include "update/UpdateError.h"

#include <functional>

class QNetworkAccessManager;
class QUrl;

using TransferResult = Result<std::monostate, UpdateError>;

/// Gets one address, following only secure redirects. `receive` takes the bytes as they come, never more than `limit`
/// in all, and ends the transfer by failing. `done` is called once, unless `network` is destroyed first.
void transfer(QNetworkAccessManager &network, const QUrl &address, qint64 limit,
              std::function<Result<>(const QByteArray &)> receive, std::function<void(const TransferResult &)> done);
