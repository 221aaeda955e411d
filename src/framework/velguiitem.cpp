/*
 * Keeps a button's texts and icon name in one reference-counted block that copies of an item
 * share. The icon is stored by name and looked up in the current theme at each icon() call.
 * assign() copies the values to a button once and keeps no tie between the two.
 */
#include "velguiitem.h"

#include "velbookmarkslog_p.h"

#include <QPushButton>
#include <QSharedData>

class VelGuiItem::Private : public QSharedData
{
public:
    QString text;
    QString iconName;
    QString toolTip;
    QString whatsThis;
};

VelGuiItem::VelGuiItem()
    : d(new Private)
{ }

VelGuiItem::VelGuiItem(
    const QString &text, const QString &iconName, const QString &toolTip, const QString &whatsThis)
    : d(new Private)
{
    d->text = text;
    d->iconName = iconName;
    d->toolTip = toolTip;
    d->whatsThis = whatsThis;
}

// Defaulted here because copying the shared pointer needs the complete Private, which the header
// only declares.
VelGuiItem::VelGuiItem(const VelGuiItem &other) = default;

VelGuiItem &VelGuiItem::operator=(const VelGuiItem &other) = default;

VelGuiItem::~VelGuiItem() = default;

QString VelGuiItem::text() const
{
    return d->text;
}

QString VelGuiItem::iconName() const
{
    return d->iconName;
}

QIcon VelGuiItem::icon() const
{
    if (d->iconName.isEmpty())
        return QIcon();
    return QIcon::fromTheme(d->iconName);
}

QString VelGuiItem::toolTip() const
{
    return d->toolTip;
}

QString VelGuiItem::whatsThis() const
{
    return d->whatsThis;
}

void VelGuiItem::assign(QPushButton *button, const VelGuiItem &item)
{
    // A null button is logged and otherwise ignored.
    if (!button) {
        qCWarning(VELBOOKMARKS_LOG) << "VelGuiItem::assign: no button for" << item.text();
        return;
    }
    button->setText(item.text());
    button->setIcon(item.icon());
    button->setToolTip(item.toolTip());
    button->setWhatsThis(item.whatsThis());
}
