#include "ui/common/PageContext.h"

void ProjectFilter::set(const std::optional<QString> &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}
