#include "app/DesktopStart.h"

#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/TessaruneApp.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "platform/Places.h"
#include "store/AppState.h"
#include "ui/common/BrandAssets.h"
#include "ui/common/Theme.h"
#include "update/StagedUpdate.h"
#include "update/Updater.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <array>
#include <cerrno>
#include <cstdlib>

#include <unistd.h>

namespace {

struct Ending {
    int status = EXIT_SUCCESS;
    /// The executable to start in this one's place: the one that an update installed, or the one that it replaced.
    std::optional<QString> successor;
};

void introduceApplication()
{
    QApplication::setApplicationName(u"tessarune"_s);
    QApplication::setDesktopFileName(u"tessarune"_s);
    QApplication::setWindowIcon(BrandAssets::appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    applyTheme();
}

/// Unlike `quit`, this cannot be held up by an open dialog.
void leaveEventLoop()
{
    QCoreApplication::exit();
}

/// Long enough to read that the window goes, and why, before it does.
constexpr auto restartNoticeTime = 3s;

/// Tells in the window what the last update did, and Settings says it too for as long as this copy runs.
void tellOfLastUpdate(AppState &state, const QString &executable)
{
    Updater &updater = state.updater();
    if (const auto failed = takeFailedTrial(executable)) {
        updater.trialHasFailed(*failed);
        state.actionMessage.set(ActionMessage::failure(u"The update was put back"_s, *updater.note()).untilDismissed());
    } else if (updater.takeCompletedUpdate()) {
        state.actionMessage.set(ActionMessage::success(u"Velk Zeduv was updated"_s, *updater.note()));
    }
}

Ending runStoreAndWindows(const Host &host, const StoreOptions &options, const SingleInstance &instance)
{
    Ending ending;
    AppState state(host, options);
    TessaruneApp app(state, leaveEventLoop);
    // Nothing starts while the window says that it goes.
    std::optional<MutationGuard> restarting;
    QObject::connect(&state.updater(), &Updater::installed, &app,
                     [&](const QString &executable, const QString &version) {
                         ending.successor = executable;
                         restarting.emplace(state.holdMutation(u"Restarting"_s));
                         state.actionMessage.set(
                             ActionMessage::info(u"Velk Zeduv restarts to finish the update to %1"_s.arg(version),
                                                 u"Its window opens again in a moment."_s)
                                 .untilDismissed());
                         QTimer::singleShot(restartNoticeTime, &app, leaveEventLoop);
                     });
    tellOfLastUpdate(state, options.updateSource.executable);
    const auto launches = instance.listen([&app] { app.showMainWindow(); });
    app.launch();
    ending.status = QApplication::exec();
    return ending;
}

Ending runSession(const Host &host, const StoreOptions &options)
{
    SingleInstance instance(options.supportDirectory.value_or(host.places.support));
    switch (instance.claim()) {
    case SingleInstance::Claim::handedOver:
        return {};
    case SingleInstance::Claim::unanswered:
        qCritical("Velk Zeduv is already running, and does not answer.");
        return {.status = EXIT_FAILURE};
    case SingleInstance::Claim::granted:
        break;
    }
    const auto quitSignals = catchQuitSignals(leaveEventLoop);
    Log::start(host.places.logs);
    Ending ending;
    if (beginUpdateTrial(options.updateSource.executable, options.updateSource.version) == UpdateTrial::putBack) {
        Log::warn(u"the updated copy ended before its window showed, so the one it replaced was put back"_s);
        ending.successor = options.updateSource.executable;
    } else {
        ending = runStoreAndWindows(host, options, instance);
    }
    Log::shutdownCleanly();
    return ending;
}

/// Returns only when it failed.
void become(const QString &executable)
{
    QByteArray path = QFile::encodeName(executable);
    const std::array<char *, 2> arguments = {path.data(), nullptr};
    ::execv(path.constData(), arguments.data());
    qCritical("The updated Velk Zeduv could not be started: %s", qPrintable(errorText(errno)));
}

} // namespace

int runDesktop(char *program, const std::function<void(Host &, StoreOptions &)> &adjust)
{
    // Its settings, its log and the Trash would all go to the root of the file system, or into a folder made where
    // HOME names one that is not there, and so would what the toolkit keeps.
    if (homeFolder().isEmpty()) {
        qCritical("Velk Zeduv did not start: %s for its settings and its log.",
                  qPrintable(withoutHomeFolder.toString()));
        return EXIT_FAILURE;
    }
    // Qt would take arguments such as "-style" for its own.
    int argumentCount = 1;
    std::array<char *, 2> arguments = {program, nullptr};
    const QApplication application(argumentCount, arguments.data());
    introduceApplication();

    Host host = currentHost();
    StoreOptions options;
    if (adjust)
        adjust(host, options);
    Ending ending = runSession(host, options);

    if (ending.successor) {
        become(*ending.successor);
        // The new copy did not start, so the one it replaced goes back in its place and runs again.
        if (putBackPreviousCopy(*ending.successor))
            become(*ending.successor);
        ending.status = EXIT_FAILURE;
    }
    if (TaskScope::hasRunningWorkers())
        std::_Exit(ending.status);
    return ending.status;
}
