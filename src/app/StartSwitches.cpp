#include "app/StartSwitches.h"

#include "base/Literals.h"
#include "store/AppState.h"
#include "ui/common/PageWindow.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

constexpr auto resizeDelay = 500ms;
constexpr auto cycleDelay = 8s;
constexpr auto cycleInterval = 1500ms;
constexpr std::array cycleOrder = {"smartScan", "monitor", "disk", "worktrees"};

bool isOn(const char *variable)
{
    return qgetenv(variable) == "1";
}

ActionMessage sampleMessage()
{
    return ActionMessage::success(u"Move worktree to Trash: done"_s,
                                  u"folder moved to Trash with 2 uncommitted files. Put one back from there if you "
                                  "need it. The branch stays on origin."_s);
}

void timeSwitch(PageWindow &window, const char *name)
{
    QElapsedTimer clock;
    clock.start();
    window.showSection(appSectionNamed(QString::fromLatin1(name)).value_or(AppSection::smartScan));
    // After two turns of the event loop the page has been laid out and painted.
    QTimer::singleShot(0ms, &window, [&window, name, clock] {
        QTimer::singleShot(0ms, &window,
                           [name, clock] { qInfo("CYCLE %s painted after %lld ms", name, clock.elapsed()); });
    });
}

void cyclePages(PageWindow &window)
{
    auto *beat = new QTimer(&window);
    beat->setTimerType(Qt::PreciseTimer);
    beat->callOnTimeout(&window, [&window, position = size_t(0)]() mutable {
        timeSwitch(window, cycleOrder.at(++position % cycleOrder.size()));
    });
    QTimer::singleShot(cycleDelay, Qt::PreciseTimer, beat, [beat] { beat->start(cycleInterval); });
}

} // namespace

AppSection StartSwitches::section()
{
    return appSectionNamed(qEnvironmentVariable("TESSARUNE_SECTION")).value_or(AppSection::smartScan);
}

void StartSwitches::apply(AppState &state, PageWindow &window)
{
    if (qEnvironmentVariableIsSet("TESSARUNE_PROJECT"))
        window.projectFilter().set(qEnvironmentVariable("TESSARUNE_PROJECT"));
    if (isOn("TESSARUNE_PALETTE"))
        state.showsCommandPalette.set(true);
    if (isOn("TESSARUNE_TOAST"))
        state.actionMessage.set(sampleMessage());
    if (isOn("TESSARUNE_CYCLE"))
        cyclePages(window);
    if (const auto size = windowSize(qEnvironmentVariable("TESSARUNE_WINSIZE")))
        QTimer::singleShot(resizeDelay, &window, [&window, size] { window.resize(*size); });
}

std::optional<QSize> StartSwitches::windowSize(const QString &text)
{
    constexpr double longestSide = 16384;
    QList<int> sides;
    for (const QString &piece : text.split(u'x')) {
        bool isNumber = false;
        if (const double side = piece.toDouble(&isNumber); isNumber && std::isfinite(side))
            sides << qRound(std::clamp(side, 0., longestSide));
    }
    return sides.size() == 2 ? std::optional(QSize(sides[0], sides[1])) : std::nullopt;
}
