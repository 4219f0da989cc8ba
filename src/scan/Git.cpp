#include "scan/Git.h"

#include "base/Literals.h"

ShellOutcome runGit(const Programs &programs, const QString &folder, const QStringList &arguments,
                    std::chrono::milliseconds timeout)
{
    static const ShellOptions options{{
        {u"GIT_TERMINAL_PROMPT"_s, u"0"_s},
        {u"GIT_ASKPASS"_s, u""_s},
        {u"SSH_ASKPASS_REQUIRE"_s, u"never"_s},
        {u"GCM_INTERACTIVE"_s, u"never"_s},
        {u"LC_ALL"_s, u"C"_s},
        {u"GIT_DIR"_s, std::nullopt},
        {u"GIT_WORK_TREE"_s, std::nullopt},
        {u"GIT_COMMON_DIR"_s, std::nullopt},
        {u"GIT_INDEX_FILE"_s, std::nullopt},
        {u"GIT_OBJECT_DIRECTORY"_s, std::nullopt},
        {u"GIT_NAMESPACE"_s, std::nullopt},
    }};
    static const QStringList quietly{u"--no-optional-locks"_s, u"-c"_s, u"core.fsmonitor=false"_s, u"-c"_s,
                                     u"log.showSignature=false"_s};
    return programs.run(Tool::git, QStringList{u"-C"_s, folder} + quietly + arguments, timeout, options);
}
