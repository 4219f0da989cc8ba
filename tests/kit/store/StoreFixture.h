#pragma once

#include "base/Locked.h"
#include "kit/Gate.h"
#include "kit/MadeUp.h"
#include "kit/RecordingDesktop.h"
#include "kit/Sandbox.h"
#include "kit/Wait.h"
#include "store/AppState.h"

/// A store with short delays and a recording desktop, whose scans find whatever the test says. Change `host` and
/// `options` before the first call of `state`.
class StoreFixture : public testing::Test
{
public:
    /// What the scans find. Workers read it, so an injected operation captures a copy of the pointer.
    using Machine = std::shared_ptr<Locked<SnapshotScanResult>>;

    StoreFixture();
    ~StoreFixture() override;

    /// The store, made at the first call.
    AppState &state();
    /// Destroys the store, as quitting does. The next call of `state` starts it again.
    void quit() { m_state.reset(); }

    /// Lets the real scanner look at the test's own repositories and processes.
    void useRealScans();
    /// What scans find from now on.
    void setMachine(const SnapshotScanResult &found) const;
    /// The same, and the store has it at once, with the verdicts of the checks of the move.
    void show(const SnapshotScanResult &found);
    /// Runs a full scan to its end.
    void scan();
    /// Runs one usage tick to its end.
    void tickUsage();

    /// Waits until no action, no scan and no check of the move runs.
    [[nodiscard]] bool settle();
    /// Waits for the toast, and takes it.
    ActionMessage takeMessage();
    /// Moves the store's clock.
    void advance(std::chrono::milliseconds duration) { m_clockOffset += duration; }

    /// Sets a value that only the store may write.
    template<typename Value>
    void publish(Published<Value> &member, std::type_identity_t<Value> value)
    {
        member.set(std::move(value));
        state().raiseDataVersion();
    }

    const std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    const Machine machine = std::make_shared<Locked<SnapshotScanResult>>();
    /// Each made-up scan passes its gate after it has looked at the machine.
    const Gate fullScans;
    const Gate runtimeScans;
    const Gate usageScans;
    Host host = linuxHost();
    StoreOptions options;

private:
    std::chrono::milliseconds m_clockOffset{};
    std::unique_ptr<AppState> m_state;
};
