#include "ui/settings/UpdateSettings.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "store/AppState.h"
#include "ui/common/Button.h"
#include "ui/common/Label.h"
#include "ui/common/Toggles.h"
#include "ui/settings/SettingsCard.h"
#include "update/Updater.h"

UpdateSettings::UpdateSettings(AppState &state)
    : StoreView(state),
      m_status(helpLine()),
      m_checkNow(rowButton(u"Check Now"_s, [&state] { state.updater().checkNow(); })),
      m_daily(new Switch(u"Check for updates every day"_s,
                         [&state](bool isOn) { state.updater().setChecksAutomatically(isOn); }))
{
    m_daily->setChecked(state.updater().checksAutomatically());
    Label *version = rowLabel(u"Velk Zeduv "_s + state.updater().currentVersion());
    settingsCard(u"Updates"_s,
                 {settingsRow(withHelp(version, m_status), {m_checkNow}),
                  settingsRow(rowLabel(m_daily->accessibleName()), {m_daily})})
        .into(this);
}

void UpdateSettings::rebuild()
{
    const Updater &updater = state().updater();
    // What the last update did comes first, and stays there whatever a check finds after it.
    const QString idle = updater.note()
        ? QString()
        : u"Updates come from %1, signed, and only install when you say so."_s.arg(updater.downloadSiteAddress());
    m_status->setText(
        joinedNonEmpty({updater.note().value_or(QString()), updater.outcome().message.value_or(idle)}, u" "));
    m_checkNow->setEnabled(updater.outcome().kind != Updater::Outcome::Kind::checking && !updater.prompt());
    m_daily->setChecked(updater.checksAutomatically());
}
