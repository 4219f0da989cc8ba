#include "kit/TestFiles.h"
#include "kit/store/StoreFixture.h"

using Launching = StoreFixture;
using testing::ElementsAre;

TEST_F(Launching, OpensATerminalInTheFolderOfAFileWithThePromptAsOneArgument)
{
    const QString file = writeFile(Sandbox::home() + u"/dump.sql"_s);
    state().openTerminal(file);
    state().openTerminalSession(Sandbox::home(), u"claude"_s, {});
    state().openTerminalSession(file, u"codex"_s, u"It's big.\nWhy?"_s);

    using Terminal = RecordingDesktop::Terminal;
    EXPECT_THAT(desktop->terminals,
                ElementsAre(Terminal{Sandbox::home(), {}}, Terminal{Sandbox::home(), {u"claude"_s}},
                            Terminal{Sandbox::home(), {u"codex"_s, u"It's big. Why?"_s}}));
}

TEST_F(Launching, OffersOnlyWhatIsInstalled)
{
    const QString app = u"com.openai.chat"_s;
    state().openAppSession(u"/srv/shop"_s, app, u"ChatGPT"_s, u"Why?"_s);
    EXPECT_EQ(takeMessage().title, "ChatGPT app not found");
    EXPECT_EQ(desktop->clipboard, "");

    desktop->installed = {app, u"dev.zed.Zed"_s, u"com.microsoft.VSCode"_s};
    state().openAppSession(u"/srv/shop"_s, app, u"ChatGPT"_s, u"Why?"_s);
    EXPECT_EQ(takeMessage().title, "Prompt copied. Paste it into ChatGPT.");
    EXPECT_EQ(desktop->clipboard, "Working directory: /srv/shop\n\nWhy?");
    EXPECT_THAT(desktop->launches, ElementsAre(RecordingDesktop::Launch{app, std::nullopt}));
    EXPECT_THAT(mapped(state().installedEditors(), &AppState::EditorTarget::name), ElementsAre("VS Code", "Zed"));
}
