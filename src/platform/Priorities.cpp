#include "platform/Priorities.h"

#include "base/Literals.h"

RestoreResult RestoreResult::nothingVerified()
{
    return failed(u"no process could be verified"_s);
}

RestoreResult RestoreResult::promptUnfinished()
{
    return failed(u"the password prompt did not finish"_s);
}

RestoreResult RestoreResult::failedIn(const QString &program, const ShellResult &result)
{
    const QString said = QString::fromUtf8(result.standardError).trimmed();
    return failed(said.isEmpty() ? program + u" exited with "_s + QString::number(result.exitCode) : said);
}
