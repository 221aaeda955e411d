#ifndef VELACTIONCOLLECTION_H
#define VELACTIONCOLLECTION_H

#include <velbookmarks_export.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class VelActionCollectionPrivate;

/// A registry of named actions for a host's menus, toolbars and shortcut
/// settings. Several actions may share a name, and a name may be empty. An
/// action leaves the registry when it is deleted; the registry owns none.
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelActionCollection : public QObject
{
    Q_OBJECT
public:
    /// An empty registry, named componentName for the host's settings.
    explicit VelActionCollection(QObject *parent, const QString &componentName = QString());
    ~VelActionCollection() override;

    /// The name given at construction.
    QString componentName() const;

    /// Registers action under name and returns it. An action registered
    /// again under another name is moved there; a null action is ignored.
    QAction *addAction(const QString &name, QAction *action);
    /// Takes action out of the registry; the action itself stays.
    void removeAction(QAction *action);

    /// Every registered action, in the order of registration.
    QList<QAction *> actions() const;
    /// The first action registered under name, null when there is none.
    QAction *action(const QString &name) const;
    /// Every action registered under name, in the order of registration.
    QList<QAction *> actions(const QString &name) const;
    /// The number of registered actions.
    int count() const;

private:
    std::unique_ptr<VelActionCollectionPrivate> d;
};

#endif
