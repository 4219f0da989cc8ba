#include "update/CardUpdateDriver.h"

#include "update/FeedClient.h"
#include "update/Updater.h"

#include <algorithm>

CardUpdateDriver::CardUpdateDriver(FeedClient &client, Updater &updater)
{
    using enum UpdatePrompt::Phase;

    connect(&client, &FeedClient::found, this, [&](const Release &release) {
        if (!client.isInstalling())
            updater.offer(release, [&client, release] { client.install(release); });
    });
    // An offer that the feed has withdrawn, or can no longer vouch for, does not stay on screen.
    const auto withdraw = [&] {
        if (!client.isInstalling())
            updater.clearOffer();
    };
    connect(&client, &FeedClient::foundNothing, this, withdraw);
    connect(&client, &FeedClient::aborted, this, withdraw);

    // The bar starts at 0 once the length is known; without one it only shows that something happens.
    connect(&client, &FeedClient::downloadStarted, this, [&](qint64 length) {
        m_expected = length;
        m_received = 0;
        updater.progressed(downloading, length > 0 ? std::optional(0.) : std::nullopt);
    });
    connect(&client, &FeedClient::downloadAdvanced, this, [&](qint64 bytes) {
        m_received += bytes;
        if (m_expected > 0)
            updater.progressed(downloading, std::min(1., double(m_received) / double(m_expected)));
    });
    connect(&client, &FeedClient::verifying, this, [&] { updater.progressed(extracting, 0); });
    connect(&client, &FeedClient::readyToInstall, this, [&] { updater.progressed(installing); });
    connect(&client, &FeedClient::waitingToInstall, this, [&] { updater.progressed(installing, {}, true); });
}
