#include "scan/Git.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"

ShellOutcome runGit(const Programs &programs, const QString &folder, const QStringList &arguments,
                    std::chrono::milliseconds timeout, const QMap<QString, QString> &environment)
{
    ShellOptions options{{
        {u"GIT_TERMINAL_PROMPT"_s, u"0"_s},
        {u"GIT_ASKPASS"_s, u""_s},
        {u"SSH_ASKPASS_REQUIRE"_s, u"never"_s},
        {u"GCM_INTERACTIVE"_s, u"never"_s},
        // A partial clone fetches what it lacks even to read it, with whatever command its configuration names.
        {u"GIT_ALLOW_PROTOCOL"_s, u""_s},
        {u"LC_ALL"_s, u"C"_s},
        {u"GIT_DIR"_s, std::nullopt},
        {u"GIT_WORK_TREE"_s, std::nullopt},
        {u"GIT_COMMON_DIR"_s, std::nullopt},
        {u"GIT_INDEX_FILE"_s, std::nullopt},
        {u"GIT_OBJECT_DIRECTORY"_s, std::nullopt},
        {u"GIT_NAMESPACE"_s, std::nullopt},
        {u"GIT_CONFIG"_s, std::nullopt},
    }};
    for (const auto &[name, value] : environment.asKeyValueRange())
        options.environment[name] = value;

    QStringList command{u"-C"_s, folder, u"--no-optional-locks"_s};
    for (const QString &setting :
         {u"core.fsmonitor=false"_s, u"core.hooksPath=/dev/null"_s, u"log.showSignature=false"_s})
        command << u"-c"_s << setting;
    return programs.run(Tool::git, command + arguments, timeout, options);
}

ShellOutcome Git::run(const QStringList &arguments, QMap<QString, QString> environment) const
{
    environment[u"GIT_CEILING_DIRECTORIES"_s] = parentPath(folder);
    ShellOutcome outcome = runGit(programs, folder, arguments, timeout, environment);
    if (!outcome && outcome.error().timeout && timedOutRuns)
        ++*timedOutRuns;
    return outcome;
}

Result<QByteArray> Git::output(const QStringList &arguments, const QMap<QString, QString> &environment) const
{
    const auto result = run(arguments, environment);
    if (!result || result->exitCode != 0)
        return Failure{failureOf(result)};
    return result->standardOutput;
}

QString Git::failureOf(const ShellOutcome &outcome)
{
    if (!outcome)
        return outcome.error().message;
    const QString reason = QString::fromUtf8(outcome->standardError).trimmed().section(u'\n', 0, 0);
    return reason.isEmpty() ? u"Git ended with status %1"_s.arg(outcome->exitCode) : reason;
}

Result<QStringList> Git::ownConfigurationKeys(const QString &pattern) const
{
    constexpr int noSuchKey = 1;
    const auto result = run({u"config"_s, u"-z"_s, u"--show-scope"_s, u"--name-only"_s, u"--get-regexp"_s, pattern});
    if (!result)
        return Failure{result.error().message};
    const auto fields = terminatedFields(result->standardOutput, '\0');
    if ((result->exitCode != 0 && result->exitCode != noSuchKey) || !fields || fields->size() % 2 != 0
        || !result->standardOutput.isValidUtf8())
        return Failure{u"The repository's configuration could not be read"_s};

    QStringList keys;
    for (qsizetype index = 0; index < fields->size(); index += 2) {
        if (const QByteArray &scope = fields->at(index); scope == "local" || scope == "worktree")
            keys << QString::fromUtf8(fields->at(index + 1));
    }
    return keys;
}

QString unreadableGitOutput()
{
    return u"Git's answer could not be read"_s;
}

std::optional<QByteArrayList> terminatedFields(const QByteArray &output, char terminator)
{
    QByteArrayList fields = output.split(terminator);
    return fields.takeLast().isEmpty() ? std::optional(fields) : std::nullopt;
}

bool isObjectName(const QByteArray &text)
{
    const QString name = QString::fromLatin1(text);
    return isHexadecimal(name, 40) || isHexadecimal(name, 64);
}
