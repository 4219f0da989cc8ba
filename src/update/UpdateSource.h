#pragma once

#include <QUrl>

/// What a copy of the program knows about itself and about where newer ones come from.
struct UpdateSource {
    QUrl feedAddress;
    /// The 32 bytes of the Ed25519 key that signs the feed.
    QByteArray publicKey;
    /// The download page, without a scheme, as sentences quote it.
    QString downloadSiteAddress;
    QString version;
    /// "linux-x86_64".
    QString platform;
    QString executable;

    /// The running program, with the TESSARUNE_UPDATE_* settings of its build.
    static UpdateSource ofThisBuild();
};
