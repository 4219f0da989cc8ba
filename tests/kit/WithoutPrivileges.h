#pragma once

#include <array>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

/// Makes file permissions bind this thread and those it starts, even when the tests run as root or own their user
/// namespace.
class WithoutPrivileges
{
public:
    WithoutPrivileges()
    {
        ::syscall(SYS_capget, &m_header, m_held.data());
        auto none = m_held;
        none[0].effective = 0;
        ::syscall(SYS_capset, &m_header, none.data());
    }
    ~WithoutPrivileges() { ::syscall(SYS_capset, &m_header, m_held.data()); }

    WithoutPrivileges(const WithoutPrivileges &) = delete;
    WithoutPrivileges &operator=(const WithoutPrivileges &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> m_held{};
};
