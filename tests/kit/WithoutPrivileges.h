#pragma once

#include <array>
#include <thread>

#include <linux/capability.h>
#include <sys/prctl.h>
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

/// Gives what the work gives, done on a thread of its own whose file permissions bind it and every program that it
/// starts, such as Git, which would otherwise regain them.
template<typename Work>
auto asOrdinaryUser(Work work)
{
    std::optional<decltype(work())> result;
    std::thread([&] {
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        const WithoutPrivileges ordinaryUser;
        result = work();
    }).join();
    return std::move(*result);
}
