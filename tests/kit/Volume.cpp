#include "kit/Volume.h"

#include "kit/Sandbox.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/mount.h>

Volume::Volume(QString path, const QString &boundFolder) : m_path(std::move(path))
{
    QDir().mkpath(m_path);
    const bool isBound = !boundFolder.isEmpty();
    EXPECT_EQ(
        mount(isBound ? qPrintable(boundFolder) : "tmpfs", qPrintable(m_path), "tmpfs", isBound ? MS_BIND : 0, nullptr),
        0);
}

Volume::Volume(QString path, const Layers &layers) : m_path(std::move(path))
{
    for (const QString &folder : {m_path, layers.lower, layers.upper, layers.work})
        QDir().mkpath(folder);
    const QString options = u"lowerdir=%1,upperdir=%2,workdir=%3"_s.arg(layers.lower, layers.upper, layers.work);
    EXPECT_EQ(mount("overlay", qPrintable(m_path), "overlay", 0, qPrintable(options)), 0);
}

Volume::~Volume()
{
    umount2(qPrintable(m_path), MNT_DETACH);
}

void Volume::makeReadOnly() const
{
    EXPECT_EQ(mount(nullptr, qPrintable(m_path), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
}

void Volume::fill(qint64 room) const
{
    ASSERT_EQ(mount(nullptr, qPrintable(m_path), nullptr, MS_REMOUNT, "size=64k"), 0);
    QFile filler(m_path + u"/.filler"_s);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (qint64 size = 4096; size > 0; size /= 2) {
        while (filler.write(QByteArray(size, 'x')) == size) {
        }
    }
    ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - room)));
}
