#ifndef VELCPUCOUNT_P_H
#define VELCPUCOUNT_P_H

#include <velbookmarksglobal_p.h>

#include <QByteArray>
#include <QString>

class QThreadPool;

// How many CPUs the process may really use: the CPUs its affinity mask allows
// (taskset, a container's cpuset), lowered by a cgroup CPU quota where there
// is one. A thread per core counted otherwise makes threads that only wait
// for each other.
namespace VelCpuCount {

// The most threads the library runs one task on, CPUs or not.
constexpr int maxThreads = 8;

// The library's own threads, at most maxThreads of them: a host's global
// pool may be busy or small.
VELBOOKMARKS_AUTOTEST_EXPORT QThreadPool *pool();

// The CPUs the calling thread may run on, at least one.
VELBOOKMARKS_AUTOTEST_EXPORT int available();

// The whole CPUs a quota of quota microseconds in every period microseconds
// gives, rounded up; zero for no limit (a quota of zero or less).
VELBOOKMARKS_AUTOTEST_EXPORT int cpusOfQuota(qint64 quota, qint64 period);

// The CPUs a cgroup's limit files give, zero for no limit: cpuMax is the
// contents of a cgroup v2 "cpu.max" ("max 100000", "150000 100000"), or
// empty when v1's "cpu.cfs_quota_us" and "cpu.cfs_period_us" give
// cfsQuota and cfsPeriod.
VELBOOKMARKS_AUTOTEST_EXPORT int cpusOfLimit(const QByteArray &cpuMax,
    const QByteArray &cfsQuota = QByteArray(), const QByteArray &cfsPeriod = QByteArray());

// The tightest CPU limit of the cgroups of this process, from its own group
// up to the root of each hierarchy mounted under cgroupRoot; zero for none.
VELBOOKMARKS_AUTOTEST_EXPORT int cgroupLimit(
    const QString &procSelfCgroup = QStringLiteral("/proc/self/cgroup"),
    const QString &cgroupRoot = QStringLiteral("/sys/fs/cgroup"));

} // namespace VelCpuCount

#endif
