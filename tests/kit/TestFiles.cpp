#include "kit/TestFiles.h"

#include "base/Paths.h"
#include "kit/Sandbox.h"

#include <QDir>

QString writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(parentPath(path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) << path;
    return path;
}

QString script(const QString &name, const QByteArray &body)
{
    const QString path = writeFile(Sandbox::root() + u"/bin/"_s + name, "#!/bin/sh\n" + body + '\n');
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
