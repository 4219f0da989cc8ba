#pragma once

#include "platform/FileStatus.h"

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

/// SHA-256 over the relative path and the identity of one entry after another.
class TreeDigest
{
public:
    TreeDigest();

    void add(std::string_view relativePath, const DiskFileIdentity &identity);
    /// 64 lowercase hexadecimal digits, or nothing when the hash could not be computed.
    std::optional<QString> finish();

private:
    void flush();

    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st *)> m_context;
    std::string m_pending;
    bool m_isValid;
};
