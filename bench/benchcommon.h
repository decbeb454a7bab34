// What every bench uses: the time a piece of work takes, the median of the
// rounds, the process's memory figures and the verdict printed with a goal.
#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zv::bench {

using Clock = std::chrono::steady_clock;

inline double secondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The middle value, or the mean of the two middle ones; 0 for no values.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (values[n / 2] + values[(n - 1) / 2]) / 2;
}

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:"), -1 when unread.
inline long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// What a bench prints after its goal.
inline const char* verdict(bool holds)
{
    return holds ? "holds" : "falls short";
}

} // namespace zv::bench
