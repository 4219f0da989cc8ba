#include "platform/linux/LaunchCommands.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Shell.h"
#include "platform/KnownApplications.h"
#include "platform/linux/DesktopEntry.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

struct Terminal {
    QString name;
    /// After these it takes a program and its arguments, word by word.
    QStringList options;
};

const QList<Terminal> &knownTerminals()
{
    static const QList<Terminal> terminals = {
        {u"x-terminal-emulator"_s, {u"-e"_s}},
        {u"gnome-terminal"_s, {u"--"_s}},
        {u"ptyxis"_s, {u"--"_s}},
        {u"kgx"_s, {u"--"_s}},
        {u"konsole"_s, {u"-e"_s}},
        {u"xfce4-terminal"_s, {u"-x"_s}},
        {u"mate-terminal"_s, {u"-x"_s}},
        {u"terminator"_s, {u"-x"_s}},
        {u"alacritty"_s, {u"-e"_s}},
        {u"kitty"_s, {}},
        {u"foot"_s, {}},
        {u"wezterm"_s, {u"start"_s, u"--"_s}},
        {u"xterm"_s, {u"-e"_s}},
    };
    return terminals;
}

std::optional<QString> installedProgram(const QString &home, const QString &name)
{
    const QStringList folders = {home + u"/.local/bin"_s, u"/usr/local/bin"_s, u"/usr/bin"_s, u"/snap/bin"_s,
                                 u"/run/current-system/sw/bin"_s};
    return Shell::firstExecutable(mapped(folders, [&](const QString &folder) { return folder + u'/' + name; }));
}

/// The words of a command line from the user's own configuration, with the program looked up in the user's PATH.
std::optional<QStringList> configuredCommand(const QString &line)
{
    QStringList words = QProcess::splitCommand(line);
    if (words.isEmpty())
        return std::nullopt;
    words.first() = QStandardPaths::findExecutable(words.first());
    return words.first().isEmpty() ? std::nullopt : std::optional(words);
}

std::optional<QStringList> terminalProgram(const QString &home)
{
    if (const auto chosen = configuredCommand(qEnvironmentVariable("TERMINAL"))) {
        const Terminal *known = findBy(knownTerminals(), &Terminal::name, lastPathComponent(chosen->first()));
        return *chosen + (known ? *known : knownTerminals().first()).options;
    }
    for (const Terminal &terminal : knownTerminals()) {
        if (const auto program = installedProgram(home, terminal.name))
            return QStringList{*program} + terminal.options;
    }
    return std::nullopt;
}

/// Runs the command, then the user's shell. Agents are often on the PATH only of an interactive shell, so that shell
/// runs the command too when it speaks our script's language.
QStringList shellRunning(const QStringList &command)
{
    const QString plainShell = u"/bin/sh"_s;
    const QString shell = Shell::firstExecutable({qEnvironmentVariable("SHELL")}).value_or(plainShell);
    if (command.isEmpty())
        return {shell};
    const bool isPosix = QStringList{u"bash"_s, u"zsh"_s, u"ksh"_s}.contains(lastPathComponent(shell));
    const QStringList runner = isPosix ? QStringList{shell, u"-i"_s} : QStringList{plainShell};
    return runner + QStringList{u"-c"_s, uR"("$@"; exec "$0")"_s, shell} + command;
}

std::optional<QStringList> desktopEntryCommand(const QString &name)
{
    const auto contents = readFile(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name));
    const auto entry = parseDesktopEntry(contents.value_or(QByteArray()));
    return entry.value(u"Hidden"_s) == u"true" ? std::nullopt : configuredCommand(entry.value(u"Exec"_s));
}

/// Puts the folder where a desktop entry wants a file, or else last, and drops the entry's other field codes.
QStringList withFolder(const QStringList &words, std::optional<QString> folder)
{
    QStringList command;
    for (const QString &word : words) {
        const bool isFieldCode = word.size() == 2 && word.startsWith(u'%');
        if (!isFieldCode)
            command << word;
        else if (folder && QStringView(u"fFuU").contains(word.back()))
            command << *std::exchange(folder, std::nullopt);
    }
    if (folder)
        command << *folder;
    return command;
}

} // namespace

std::optional<QStringList> terminalCommand(const QString &home, const QString &folder, const QStringList &command)
{
    const auto terminal = terminalProgram(home);
    if (!terminal)
        return std::nullopt;
    // A terminal that hands its windows to a running server does not pass our working folder on.
    const QStringList enterFolder = {u"/bin/sh"_s, u"-c"_s, uR"(cd -- "$1" && shift && exec "$@")"_s, u"sh"_s, folder};
    return *terminal + enterFolder + shellRunning(command);
}

std::optional<QStringList> applicationCommand(const QString &home, const QString &bundleID,
                                              const std::optional<QString> &folder)
{
    const KnownApplication *application = knownApplication(bundleID);
    if (!application)
        return std::nullopt;
    for (const QString &entry : application->desktopEntries) {
        if (const auto command = desktopEntryCommand(entry))
            return withFolder(*command, folder);
    }
    for (const QString &name : application->executables) {
        if (const auto program = installedProgram(home, name))
            return withFolder({*program}, folder);
    }
    return std::nullopt;
}
