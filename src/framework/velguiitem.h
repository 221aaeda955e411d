#ifndef VELGUIITEM_H
#define VELGUIITEM_H

#include <velbookmarks_export.h>

#include <QIcon>
#include <QSharedDataPointer>
#include <QString>

class QPushButton;

/// What a push button shows: a text, a theme icon, a tool tip and a
/// what's-this text, put on a button in one call.
class VELBOOKMARKS_EXPORT VelGuiItem
{
public:
    VelGuiItem();
    explicit VelGuiItem(const QString &text, const QString &iconName = QString(),
        const QString &toolTip = QString(), const QString &whatsThis = QString());
    VelGuiItem(const VelGuiItem &other);
    VelGuiItem &operator=(const VelGuiItem &other);
    ~VelGuiItem();

    QString text() const;
    QString iconName() const;
    /// The theme icon of iconName(); a null icon when there is no name.
    QIcon icon() const;
    QString toolTip() const;
    QString whatsThis() const;

    /// Gives button the item's text, icon, tool tip and what's-this text.
    static void assign(QPushButton *button, const VelGuiItem &item);

private:
    class Private;
    QSharedDataPointer<Private> d;
};

#endif
