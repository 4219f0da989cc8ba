#include "platform/KnownApplications.h"

#include "base/Lists.h"
#include "base/Literals.h"

const KnownApplication *knownApplication(const QString &bundleID)
{
    static const QList<KnownApplication> applications = {
        {u"com.googlecode.iterm2"_s, u"iTerm.app"_s, {}, {}},
        {u"com.todesktop.230313mzl4w4u92"_s, u"Cursor.app"_s, {u"cursor"_s}, {u"cursor.desktop"_s}},
        {u"com.microsoft.VSCode"_s,
         u"Visual Studio Code.app"_s,
         {u"code"_s},
         {u"code.desktop"_s, u"com.visualstudio.code.desktop"_s}},
        {u"dev.zed.Zed"_s, u"Zed.app"_s, {u"zeditor"_s, u"zed"_s}, {u"dev.zed.Zed.desktop"_s}},
        {u"com.anthropic.claudefordesktop"_s, u"Claude.app"_s, {u"claude-desktop"_s}, {u"claude-desktop.desktop"_s}},
        {u"com.openai.chat"_s, u"ChatGPT.app"_s, {u"chatgpt-desktop"_s}, {u"chatgpt.desktop"_s}},
    };
    return findBy(applications, &KnownApplication::bundleID, bundleID);
}
