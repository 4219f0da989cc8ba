#include "kit/TestFiles.h"

#include "base/FileDescriptor.h"
#include "base/Paths.h"
#include "kit/Sandbox.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString writeFile(const QString &path, const QByteArray &contents)
{
    // By bytes, for a name that is not valid UTF-8.
    const QByteArray name = encodedPath(path);
    for (qsizetype slash = name.indexOf('/', 1); slash > 0; slash = name.indexOf('/', slash + 1))
        ::mkdir(name.left(slash).constData(), 0777);
    const FileDescriptor file(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    EXPECT_TRUE(file && ::write(file.get(), contents.constData(), size_t(contents.size())) == contents.size()) << path;
    return path;
}

QString script(const QString &name, const QByteArray &body)
{
    const QString path = writeFile(Sandbox::root() + u"/bin/"_s + name, "#!/bin/sh\n" + body + '\n');
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
