#pragma once

#include <QPointer>
#include <QUuid>

#include <optional>
#include <utility>

class AppState;

/// The store's one-action-at-a-time guard, held until the end of a scope. It is false when the guard was refused.
class [[nodiscard]] MutationGuard
{
public:
    MutationGuard(AppState *store, std::optional<QUuid> token);
    MutationGuard(MutationGuard &&other) noexcept;
    ~MutationGuard();

    explicit operator bool() const { return m_token.has_value(); }

    /// Gives the guard back now, as an action must before it starts its follow-up scan.
    void release();

private:
    QPointer<AppState> m_store;
    std::optional<QUuid> m_token;
};
