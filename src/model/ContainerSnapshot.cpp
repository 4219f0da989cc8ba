#include "model/ContainerSnapshot.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <algorithm>

bool ContainerSnapshot::isPaused() const
{
    return isPausedObserved || state.compare(u"paused", Qt::CaseInsensitive) == 0
        || status.contains(u"paused", Qt::CaseInsensitive);
}

bool ContainerSnapshot::isActive() const
{
    return state.compare(u"running", Qt::CaseInsensitive) == 0 && !isPaused();
}

bool ContainerSnapshot::reachesFromAbove(const QString &folder) const
{
    return std::ranges::any_of(mountSources, [&](const QString &mount) {
        const bool usesAnother = !worksIn.isEmpty() && isAtOrUnder(worksIn, mount) && !isAtOrUnder(worksIn, folder);
        return mount != u"/" && mount != folder && isAtOrUnder(folder, mount) && !usesAnother;
    });
}

bool ComposeStackSnapshot::isRunning() const
{
    return std::ranges::any_of(containers, &ContainerSnapshot::isActive);
}

QString ComposeStackSnapshot::displayName() const
{
    // wp-env names its stacks after an MD5, which tells nobody anything.
    if (!isHexadecimal(projectName, 32))
        return projectName;
    const auto main = std::ranges::find_if(containers, [](const ContainerSnapshot &container) {
        const QString &service = container.composeService;
        return !service.isEmpty() && !service.startsWith(u"tests-") && service != u"cli";
    });
    const QString name = main == containers.end() ? projectName.left(7) + u'…' : main->composeService;
    return workingDirectory.contains(u"/.wp-env/") ? u"wp-env · "_s + name : name;
}

QList<ComposeStackSnapshot> composeStacksOf(const QList<ContainerSnapshot> &containers)
{
    QList<ComposeStackSnapshot> stacks;
    for (const ContainerSnapshot &container : containers) {
        if (container.composeProject.isEmpty())
            continue;
        const QString id = container.composeProject + u'|' + container.workingDirectory;
        const auto stack = std::ranges::find(stacks, id, &ComposeStackSnapshot::id);
        if (stack == stacks.end())
            stacks.append({id, container.composeProject, container.workingDirectory, {container}});
        else
            stack->containers << container;
    }

    const auto rank = [](const ComposeStackSnapshot &stack) {
        if (stack.isRunning())
            return 0;
        return std::ranges::any_of(stack.containers, &ContainerSnapshot::isPaused) ? 1 : 2;
    };
    std::ranges::stable_sort(stacks, [&](const ComposeStackSnapshot &left, const ComposeStackSnapshot &right) {
        return rank(left) != rank(right) ? rank(left) < rank(right) : naturalLess(left.projectName, right.projectName);
    });
    return stacks;
}
