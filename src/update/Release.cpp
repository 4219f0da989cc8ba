#include "update/Release.h"

#include "base/Json.h"
#include "base/Literals.h"
#include "base/Text.h"

#include <QHostAddress>
#include <QVersionNumber>

#include <memory>

#include <openssl/evp.h>

namespace {

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

bool isSignedBy(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), size_t(publicKey.size())),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), bytesOf(signature), size_t(signature.size()), bytesOf(message),
                            size_t(message.size()))
        == 1;
}

Release readRelease(JsonReader &json)
{
    const auto digest = json.required<QString>(u"sha256");
    const Release release{
        .version = json.required<QString>(u"version"),
        .platform = json.required<QString>(u"platform"),
        .notes = json.optional<QString>(u"notes").value_or(QString()),
        .address = QUrl(json.required<QString>(u"address")),
        .length = json.required<qint64>(u"length"),
        .sha256 = QByteArray::fromHex(digest.toLatin1()),
    };
    if (!isHexadecimal(digest, 64) || release.length <= 0 || QVersionNumber::fromString(release.version).isNull())
        json.invalidate();
    return release;
}

} // namespace

bool Release::isNewerThan(const QString &currentVersion) const
{
    return QVersionNumber::fromString(version).normalized() > QVersionNumber::fromString(currentVersion).normalized();
}

Result<Release> readSignedFeed(const QByteArray &feed, const QByteArray &signature, const QByteArray &publicKey)
{
    if (!isSignedBy(publicKey, feed, signature))
        return Failure{u"The update feed is not signed with this copy's key, so it was not used."_s};
    const auto release = decodeJson(feed, readRelease);
    if (!release)
        return Failure{u"The update feed could not be read."_s};
    if (!isSecureAddress(release->address))
        return Failure{u"The update is not offered over a secure connection, so it was not used."_s};
    return *release;
}

bool isSecureAddress(const QUrl &address)
{
    const bool isLoopback = address.host() == u"localhost" || QHostAddress(address.host()).isLoopback();
    return address.isValid() && (address.scheme() == u"https" || (address.scheme() == u"http" && isLoopback));
}
