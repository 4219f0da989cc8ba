#include "ui/settings/IgnoredCachesField.h"

#include "base/Literals.h"
#include "ui/settings/TypedLists.h"

IgnoredCachesField::IgnoredCachesField(std::function<void(const QStringList &)> save)
    : TextField(u"none"_s, Font::regular(11).mono()), m_save(std::move(save))
{
    setFixedSize(240, 24);
    connect(this, &QLineEdit::returnPressed, this, &IgnoredCachesField::commitIgnoredCaches);
}

void IgnoredCachesField::setStoredNames(const QStringList &names)
{
    m_stored = names;
    if (!isModified() && names != m_filled)
        fill(names);
}

void IgnoredCachesField::fill(const QStringList &names)
{
    m_filled = names;
    setText(names.join(u", "));
    setCursorPosition(hasFocus() ? int(text().size()) : 0);
}

void IgnoredCachesField::commitIgnoredCaches()
{
    QStringList names = namesIn(text());
    // The user never saw a name that the Disk page added meanwhile, and so did not take it out.
    for (const QString &name : std::as_const(m_stored)) {
        if (!m_filled.contains(name) && !names.contains(name))
            names << name;
    }
    fill(names);
    m_save(names);
}
