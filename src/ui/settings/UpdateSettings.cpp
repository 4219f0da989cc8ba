#include "ui/settings/UpdateSettings.h"

#include "base/Literals.h"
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
    m_status->setText(updater.outcome().message.value_or(
        u"Updates come from %1, signed, and only install when you say so."_s.arg(updater.downloadSiteAddress())));
    m_checkNow->setEnabled(updater.outcome().kind != Updater::Outcome::Kind::checking && !updater.prompt());
    m_daily->setChecked(updater.checksAutomatically());
}
