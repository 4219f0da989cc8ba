#include "store/Published.h"

void Observable::markChanged()
{
    if (std::exchange(m_isChangeQueued, true))
        return;
    const auto announce = [this] {
        m_isChangeQueued = false;
        emit changed();
    };
    QMetaObject::invokeMethod(this, announce, Qt::QueuedConnection);
}
