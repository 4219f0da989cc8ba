#include "disk/TreeDigest.h"

#include <QtEndian>

#include <array>

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

/// Records are short, and the hash is quickest on long runs.
constexpr size_t batchBytes = 16384;

} // namespace

TreeDigest::TreeDigest()
    : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free),
      m_isValid(m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1)
{
}

void TreeDigest::add(std::string_view relativePath, const DiskFileIdentity &identity)
{
    const FileTime born = identity.born.value_or(FileTime{});
    const std::array words{qint64_le(qint64(identity.device)),
                           qint64_le(qint64(identity.inode)),
                           qint64_le(identity.mode),
                           qint64_le(identity.size),
                           qint64_le(identity.modified.seconds),
                           qint64_le(identity.modified.nanos),
                           qint64_le(identity.changed.seconds),
                           qint64_le(identity.changed.nanos),
                           qint64_le(born.seconds),
                           qint64_le(born.nanos)};
    m_pending += relativePath;
    m_pending += '\0';
    m_pending.append(reinterpret_cast<const char *>(words.data()), sizeof words);
    if (m_pending.size() >= batchBytes)
        flush();
}

std::optional<QString> TreeDigest::finish()
{
    flush();
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    if (!m_isValid || EVP_DigestFinal_ex(m_context.get(), reinterpret_cast<uchar *>(digest.data()), nullptr) != 1)
        return std::nullopt;
    return QString::fromLatin1(digest.toHex());
}

void TreeDigest::flush()
{
    m_isValid = m_isValid && EVP_DigestUpdate(m_context.get(), m_pending.data(), m_pending.size()) == 1;
    m_pending.clear();
}
