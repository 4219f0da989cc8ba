#include "ui/monitor/RowTags.h"

#include "base/Lists.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/PlainText.h"
#include "ui/common/PortLink.h"

namespace {

/// A label holds a command or a container's name, which can be of any length.
constexpr int widestPortTag = 170;

ButtonLook tagLook(const QColor &ink, const StateColors &fill, qreal padding)
{
    return {
        .text = Font::regular(11, ink).mono(), .fill = fill, .radius = 5, .horizontalPadding = padding, .height = 20};
}

} // namespace

PortTag::PortTag(AppState &state)
    : Button({}, tagLook(DS::rBlue, {DS::faded(DS::rBlue, 0.14), DS::faded(DS::rBlue, 0.22)}, 8),
             [this] { openURLConfirm(this, m_state.desktop(), m_state.webURL(m_port)); }),
      m_state(state)
{
    setMaximumWidth(widestPortTag);
}

void PortTag::setEntry(const PortEntry &entry)
{
    m_port = entry.port;
    constexpr int roomForAPort = 68;
    setTitle(entry.label);
    setMinimumWidth(std::min(sizeHint().width(), roomForAPort));
    setPlainToolTip(this, u"Open "_s + m_state.webURL(m_port).toString());
}

PortTags::PortTags(AppState &state, int spacing)
{
    const Stack row = hStack(spacing);
    for (int position = 0; position < mostPortTags; ++position) {
        m_tags << new PortTag(state);
        row.add(m_tags.last());
    }
    row.into(this)->hide();
}

void PortTags::setEntries(const QList<PortEntry> &entries)
{
    for (qsizetype position = 0; position < m_tags.size(); ++position) {
        if (position < entries.size())
            m_tags[position]->setEntry(entries[position]);
        m_tags[position]->setVisible(position < entries.size());
    }
    setVisible(!entries.isEmpty());
}

MorePortsTag::MorePortsTag(Action onExpand)
    : Button({}, tagLook(DS::white(0.6), {DS::white(0.07), DS::white(0.12)}, 7), std::move(onExpand))
{
    hide();
}

void MorePortsTag::setEntries(const QList<PortEntry> &hidden)
{
    setTitle(u"+%1"_s.arg(hidden.size()));
    setPlainToolTip(this, mapped(hidden, &PortEntry::label).join(u"  ·  "_s) + u"\nClick to expand the row."_s);
    setVisible(!hidden.isEmpty());
}

LowPriorityTag::LowPriorityTag()
    : Tag(u"low priority"_s, Font::medium(10.5, DS::white(0.55)), {.fill = DS::white(0.08), .radius = capsule}, 7, 18)
{
    setPlainToolTip(
        this, platformWords(u"These processes yield to your apps and run at full speed when your Mac is idle."_s));
}
