#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <utility>

// Changes that a test makes to the process and that are undone when the
// object goes, whatever way the test leaves.
namespace zv::test {

// Gives a variable a value for the life of the object and puts back what it
// held; without a value, only puts back what it held, whatever the test set.
//
//   const zv::test::ScopedValue sysdba(zv::session::oturum().SysdbaMi, true);
template <typename T>
class [[nodiscard]] ScopedValue
{
public:
    explicit ScopedValue(T& target)
        : m_target(target)
        , m_saved(target)
    {}
    template <typename U>
    ScopedValue(T& target, U&& value)
        : m_target(target)
        , m_saved(std::exchange(target, std::forward<U>(value)))
    {}
    ~ScopedValue() { m_target = std::move(m_saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_target;
    T m_saved;
};

template <typename T, typename U>
ScopedValue(T&, U&&) -> ScopedValue<T>;

// Sets an environment variable for the life of the object and puts back what was there.
class [[nodiscard]] ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_hadValue(qEnvironmentVariableIsSet(name))
        , m_oldValue(qgetenv(name))
    {
        qputenv(m_name, value);
    }
    ~ScopedEnv()
    {
        if (m_hadValue)
            qputenv(m_name, m_oldValue);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_hadValue;
    QByteArray m_oldValue;
};

} // namespace zv::test
