#include "ui/settings/SidebarUpdateSlot.h"

#include "base/Literals.h"
#include "ui/common/HoverRow.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/settings/UpdateCard.h"
#include "update/Updater.h"

SidebarUpdateSlot::SidebarUpdateSlot(Updater &updater)
    : m_updater(updater),
      m_card(new UpdateCard(updater, UpdateCard::Style::sidebar)),
      m_reminderText(new Label(Font::medium(12))),
      m_reminder(
          new HoverRow([&updater] { updater.checkNow(); },
                       {.fill = DS::cardFill, .hoverFill = DS::panelRaised, .radius = 10, .stroke = DS::border12}))
{
    hStack(7, {swatch(6, DS::accent), m_reminderText}).padded(11, 8).into(m_reminder);
    vStack(0, {m_card, m_reminder}).into(this);
}

void SidebarUpdateSlot::refresh()
{
    const std::optional<QString> &pending = m_updater.pending();
    m_card->setPrompt(m_updater.prompt());
    m_reminder->setVisible(pending && !m_updater.prompt());
    if (pending) {
        m_reminderText->setText(u"Update to "_s + *pending);
        m_reminder->setAccessibleName(m_reminderText->text());
        setPlainToolTip(m_reminder, u"Velk Zeduv %1 is ready. Install it now."_s.arg(*pending));
    }
    setVisible(pending || m_updater.prompt());
}
