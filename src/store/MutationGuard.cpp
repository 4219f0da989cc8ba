#include "store/MutationGuard.h"

#include "store/AppState.h"

MutationGuard::MutationGuard(AppState *store, std::optional<QUuid> token) : m_store(store), m_token(token) {}

MutationGuard::MutationGuard(MutationGuard &&other) noexcept
    : m_store(other.m_store), m_token(std::exchange(other.m_token, std::nullopt))
{
}

MutationGuard::~MutationGuard()
{
    release();
}

void MutationGuard::release()
{
    const auto token = std::exchange(m_token, std::nullopt);
    if (token && m_store)
        m_store->endMutation(*token);
}
