#include "velcpucount_p.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <sched.h>

namespace {

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(256).trimmed();
}

// The smaller of two limits, zero being none.
int tighter(int a, int b)
{
    if (a <= 0)
        return b;
    if (b <= 0)
        return a;
    return std::min(a, b);
}

// The limit of a group and of every group above it, up to the hierarchy's
// mount point. Inside a container the group's path as the host names it may
// not exist under the mount; the directories that do exist still count.
int limitAlong(const QString &mount, QString group, bool v2)
{
    int limit = 0;
    for (;;) {
        const QString dir = mount + group;
        if (v2) {
            limit = tighter(
                limit, VelCpuCount::cpusOfLimit(readSmall(dir + QLatin1String("/cpu.max"))));
        } else {
            limit = tighter(limit,
                VelCpuCount::cpusOfLimit(QByteArray(),
                    readSmall(dir + QLatin1String("/cpu.cfs_quota_us")),
                    readSmall(dir + QLatin1String("/cpu.cfs_period_us"))));
        }
        if (group.isEmpty())
            return limit;
        group.truncate(std::max(0, group.lastIndexOf(QLatin1Char('/'))));
    }
}

struct Pool
{
    QThreadPool pool;
    Pool() { pool.setMaxThreadCount(VelCpuCount::maxThreads); }
};
Q_GLOBAL_STATIC(Pool, s_pool)

} // namespace

QThreadPool *VelCpuCount::pool()
{
    return &s_pool()->pool;
}

int VelCpuCount::cpusOfQuota(qint64 quota, qint64 period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    return int(std::min<qint64>((quota + period - 1) / period, 1 << 20));
}

int VelCpuCount::cpusOfLimit(
    const QByteArray &cpuMax, const QByteArray &cfsQuota, const QByteArray &cfsPeriod)
{
    bool quotaOk = false;
    bool periodOk = false;
    qint64 quota = 0;
    qint64 period = 0;
    if (!cpuMax.isEmpty()) {
        const QList<QByteArray> fields = cpuMax.simplified().split(' ');
        if (fields.size() != 2)
            return 0; // "max" alone, or not a limit
        quota = fields.at(0).toLongLong(&quotaOk);
        period = fields.at(1).toLongLong(&periodOk);
    } else {
        quota = cfsQuota.toLongLong(&quotaOk);
        period = cfsPeriod.toLongLong(&periodOk);
    }
    return quotaOk && periodOk ? cpusOfQuota(quota, period) : 0;
}

int VelCpuCount::cgroupLimit(const QString &procSelfCgroup, const QString &cgroupRoot)
{
    QFile file(procSelfCgroup);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int limit = 0;
    // Lines of "id:controllers:path"; id 0 with no controllers is cgroup v2.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        const int first = line.indexOf(':');
        const int second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0)
            continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        QString group = QString::fromUtf8(line.mid(second + 1));
        if (group == QLatin1String("/"))
            group.clear();
        if (controllers.isEmpty()) {
            // Purely v2 at the root, or a hybrid layout with v2 beside v1.
            limit = tighter(limit, limitAlong(cgroupRoot, group, true));
            limit = tighter(limit, limitAlong(cgroupRoot + QLatin1String("/unified"), group, true));
        } else if (controllers.split(',').contains("cpu")) {
            const QString mount = cgroupRoot + QLatin1Char('/') + QString::fromLatin1(controllers);
            limit = tighter(limit, limitAlong(mount, group, false));
            if (controllers != "cpu")
                limit
                    = tighter(limit, limitAlong(cgroupRoot + QLatin1String("/cpu"), group, false));
        }
    }
    return limit;
}

int VelCpuCount::available()
{
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        cpus = CPU_COUNT(&set);
    // More CPUs than a set holds, or no affinity to ask for.
    if (cpus <= 0)
        cpus = QThread::idealThreadCount();
    return std::max(1, tighter(cpus, cgroupLimit()));
}
