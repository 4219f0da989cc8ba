#pragma once

#include <QObject>

class FeedClient;
class Updater;

/// Turns what the feed client does into the offer that the update cards show.
class CardUpdateDriver : public QObject
{
public:
    CardUpdateDriver(FeedClient &client, Updater &updater);

private:
    qint64 m_expected = 0;
    qint64 m_received = 0;
};
