#include "kit/Volume.h"

#include "kit/Sandbox.h"

#include <QDir>

#include <sys/mount.h>

Volume::Volume(QString path, const QString &boundFolder) : m_path(std::move(path))
{
    QDir().mkpath(m_path);
    const bool isBound = !boundFolder.isEmpty();
    EXPECT_EQ(
        mount(isBound ? qPrintable(boundFolder) : "tmpfs", qPrintable(m_path), "tmpfs", isBound ? MS_BIND : 0, nullptr),
        0);
}

Volume::~Volume()
{
    umount2(qPrintable(m_path), MNT_DETACH);
}

void Volume::makeReadOnly() const
{
    EXPECT_EQ(mount(nullptr, qPrintable(m_path), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
}
