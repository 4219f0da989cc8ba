#include "disk/insight/LaunchAgentProblem.h"

#include "base/Literals.h"
#include "base/Paths.h"

#include <QStringList>

QString LaunchAgentProblem::summary() const
{
    QStringList parts;
    if (restartsRepeatedly && runs)
        parts << u"restarted %1 times"_s.arg(*runs) + (lastExitCode ? u", last exit "_s + *lastExitCode : QString());
    if (repeatedLine) {
        parts << lastPathComponent(repeatedLine->logPath)
                + u" repeats one line %1 of its last %2 lines"_s.arg(repeatedLine->count).arg(repeatedLine->sampled);
    }
    if (signatureProblem)
        parts << u"app signature broken ("_s + *signatureProblem + u')';
    return label + u": "_s + parts.join(u"; ");
}
