/*
 * Keeps a list of name and action pairs in the order of registration and answers lookups by
 * scanning it. Each registered action has one destroyed connection to the collection, which drops
 * its entry; removeAction undoes both. The list holds plain pointers and deletes no action.
 */
#include "velactioncollection.h"

#include <QAction>

#include <utility>
#include <vector>

class VelActionCollectionPrivate
{
public:
    QString componentName;
    // In the order of registration; names need not be unique.
    std::vector<std::pair<QString, QAction *>> entries;

    // By address only: also asked for an action that is being destroyed.
    auto find(const QObject *action)
    {
        auto it = entries.begin();
        // Compares as QObject because the destroyed signal comes when the QAction part is already
        // gone.
        while (it != entries.end() && static_cast<QObject *>(it->second) != action)
            ++it;
        return it;
    }
};

VelActionCollection::VelActionCollection(QObject *parent, const QString &componentName)
    : QObject(parent)
    , d(new VelActionCollectionPrivate)
{
    d->componentName = componentName;
}

VelActionCollection::~VelActionCollection() = default;

QString VelActionCollection::componentName() const
{
    return d->componentName;
}

QAction *VelActionCollection::addAction(const QString &name, QAction *action)
{
    if (!action)
        return nullptr;
    const auto it = d->find(action);
    if (it != d->entries.end()) {
        // Renamed in place, keeping its position and its one destroyed connection. If A is "copy",
        // B is "paste" and A is added again as "paste", action("paste") now returns A.
        it->first = name;
        return action;
    }
    d->entries.emplace_back(name, action);
    // Dropped on destruction, so that the registry never hands out a dead action.
    connect(action, &QObject::destroyed, this, [this](QObject *gone) {
        const auto it = d->find(gone);
        if (it != d->entries.end())
            d->entries.erase(it);
    });
    return action;
}

void VelActionCollection::removeAction(QAction *action)
{
    // A null action is never stored, so it is not found and the call ends below.
    const auto it = d->find(action);
    if (it == d->entries.end())
        return;
    d->entries.erase(it);
    // Without this, each round of removing and adding the same action would leave one more
    // connection behind.
    disconnect(action, &QObject::destroyed, this, nullptr);
}

QList<QAction *> VelActionCollection::actions() const
{
    QList<QAction *> result;
    result.reserve(int(d->entries.size()));
    for (const auto &entry : d->entries)
        result.append(entry.second);
    return result;
}

QAction *VelActionCollection::action(const QString &name) const
{
    for (const auto &entry : d->entries) {
        if (entry.first == name)
            return entry.second;
    }
    return nullptr;
}

QList<QAction *> VelActionCollection::actions(const QString &name) const
{
    QList<QAction *> result;
    for (const auto &entry : d->entries) {
        if (entry.first == name)
            result.append(entry.second);
    }
    return result;
}

int VelActionCollection::count() const
{
    return int(d->entries.size());
}
