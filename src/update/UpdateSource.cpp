#include "update/UpdateSource.h"

#include <QCoreApplication>

UpdateSource UpdateSource::ofThisBuild()
{
    return {
        .feedAddress = QUrl(QString::fromUtf8(TESSARUNE_UPDATE_FEED)),
        .publicKey = QByteArray::fromBase64(TESSARUNE_UPDATE_KEY),
        .downloadSiteAddress = QString::fromUtf8(TESSARUNE_UPDATE_SITE),
        .version = QString::fromUtf8(TESSARUNE_VERSION),
        .platform = QSysInfo::kernelType() + u'-' + QSysInfo::buildCpuArchitecture(),
        .executable = QCoreApplication::applicationFilePath(),
    };
}
