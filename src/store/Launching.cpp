#include "base/Paths.h"
#include "platform/Desktop.h"
#include "store/AppState.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString folderFor(const QString &path)
{
    return QFileInfo(path).isFile() ? parentPath(path) : path;
}

} // namespace

const QList<AppState::EditorTarget> &AppState::installedEditors() const
{
    if (!m_installedEditors) {
        const QList<EditorTarget> known = {
            {u"cursor"_s, u"Cursor"_s, u"com.todesktop.230313mzl4w4u92"_s},
            {u"vscode"_s, u"VS Code"_s, u"com.microsoft.VSCode"_s},
            {u"zed"_s, u"Zed"_s, u"dev.zed.Zed"_s},
        };
        m_installedEditors =
            filtered(known, [this](const EditorTarget &editor) { return desktop().isInstalled(editor.bundleID); });
    }
    return *m_installedEditors;
}

void AppState::openInEditor(const EditorTarget &editor, const QString &path) const
{
    desktop().openApplication(editor.bundleID, path);
}

void AppState::openTerminal(const QString &path) const
{
    desktop().openTerminal(folderFor(path), {});
}

void AppState::openTerminalSession(const QString &path, const QString &command, QString prompt) const
{
    static const QRegularExpression lineBreak(u"\r\n?|\n"_s);
    QStringList words = {command};
    if (!prompt.isEmpty())
        words << prompt.replace(lineBreak, u" "_s);
    desktop().openTerminal(folderFor(path), words);
}

void AppState::openAppSession(const QString &path, const QString &bundleID, const QString &appName,
                              const QString &prompt)
{
    if (!desktop().isInstalled(bundleID)) {
        actionMessage.set(
            ActionMessage::failure(appName + u" app not found"_s,
                                   u"Install the %1 desktop app, or use the CLI option instead."_s.arg(appName)));
        return;
    }
    desktop().copyText(u"Working directory: %1\n\n%2"_s.arg(path, prompt));
    desktop().openApplication(bundleID, std::nullopt);
    actionMessage.set(ActionMessage::success(u"Prompt copied. Paste it into %1."_s.arg(appName),
                                             u"The prompt on your clipboard includes the folder path, since the %1 app "
                                             u"can't be opened in a folder directly."_s.arg(appName)));
}
