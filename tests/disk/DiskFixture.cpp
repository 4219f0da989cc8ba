#include "DiskFixture.h"

#include "base/Shell.h"
#include "kit/TestFiles.h"

#include <QFile>

DiskFixture::DiskFixture()
{
    shop.commit(u".gitignore"_s, "node_modules\nbuild\ntarget\nvendor\n");
}

DiskFixture::~DiskFixture()
{
    // Qt can remove neither a name that is no UTF-8 nor a tree deeper than a path is long.
    EXPECT_TRUE(Shell::run(u"/bin/rm"_s, {u"-rf"_s, workspace.root}, 120s));
}

QString DiskFixture::writeLarge(const QString &path)
{
    return writeFile(path, QByteArray(1'200'000, 'x'));
}

QString DiskFixture::install(const QString &parent)
{
    const QString folder = parent + u"/node_modules"_s;
    writeFile(folder + u"/.package-lock.json"_s);
    writeLarge(folder + u"/left-pad/lib/index.js"_s);
    return folder;
}

void DiskFixture::setAge(const QString &path, std::chrono::seconds age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age.count()), QFile::FileModificationTime));
}

QStringList DiskFixture::offered(const DiskScanResult &result)
{
    QStringList paths = result.itemSizes().keys();
    paths.sort();
    return paths;
}
