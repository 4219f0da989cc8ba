#pragma once

#include "platform/Places.h"
#include "update/UpdatePrompt.h"
#include "update/UpdateSource.h"

#include <QTimer>

#include <functional>
#include <memory>

class CardUpdateDriver;
class FeedClient;
struct Release;

/// The application's self-update: when to check, what the last check found, and the offer on screen.
class Updater : public QObject
{
    Q_OBJECT

public:
    struct Outcome {
        enum class Kind { idle, checking, upToDate, found, failed, unreachable };

        Kind kind = Kind::idle;
        /// The sentence for the user. Only `idle` has none.
        std::optional<QString> message;
    };

    /// `mayInstall` says whether the application could quit now without cutting an action short.
    Updater(UpdateSource source, Places places, std::function<bool()> mayInstall);
    ~Updater() override;

    /// Its build has a feed and a key, and its executable may be replaced.
    bool canUpdate() const { return m_canUpdate; }
    QString currentVersion() const;
    const QString &downloadSiteAddress() const { return m_source.downloadSiteAddress; }

    const Outcome &outcome() const { return m_outcome; }
    const std::optional<UpdatePrompt> &prompt() const { return m_prompt; }
    /// The newest version that a check found. It outlasts an offer that was put away.
    const std::optional<QString> &pending() const { return m_pending; }
    /// What this start has to tell of the last update, for as long as this copy runs: that it could not start and
    /// this copy runs again in its place, or that this copy is the update.
    const std::optional<QString> &note() const { return m_note; }

    bool checksAutomatically() const { return m_checksAutomatically; }
    void setChecksAutomatically(bool isOn);

    void startAtLaunch();
    /// The copy that an update replaced, kept until now, is no longer needed.
    void mainWindowHasShown();
    /// This copy runs again because the update to `version` ended before its main window showed. That version is not
    /// offered again.
    void trialHasFailed(const QString &version);
    /// The version that ran before, when this copy is the update that it installed. It is told once.
    std::optional<QString> takeCompletedUpdate();
    void checkNow();
    void respond(UpdateChoice choice);

signals:
    void changed();
    /// The executable is `version` now. Quit, close the log, and start it.
    void installed(const QString &executable, const QString &version);

private:
    friend class CardUpdateDriver;
    void offer(const Release &release, std::function<void()> install);
    /// Whether the release is the version that ended before its window showed here.
    bool couldNotStart(const Release &release) const;
    void progressed(UpdatePrompt::Phase phase, std::optional<double> fraction = std::nullopt, bool isWaiting = false);
    void clearOffer();

    bool start();
    void follow(const FeedClient &client);
    void checkInBackground();
    void setOutcome(Outcome::Kind kind, const QString &message);

    UpdateSource m_source;
    Places m_places;
    std::function<bool()> m_mayInstall;
    bool m_canUpdate = false;
    bool m_checksAutomatically = true;
    bool m_hasShownMainWindow = false;
    bool m_hasBeenPutBack = false;

    Outcome m_outcome;
    std::optional<UpdatePrompt> m_prompt;
    std::optional<QString> m_pending;
    std::optional<QString> m_note;
    /// What "Update" does for the offer on screen. It is used at most once.
    std::function<void()> m_answer;

    QTimer m_daily;
    QTimer m_watchdog;
    std::unique_ptr<FeedClient> m_frameworkUpdater;
    std::unique_ptr<CardUpdateDriver> m_driver;
};
