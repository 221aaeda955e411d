#ifndef BROWSERMENUTEST_H
#define BROWSERMENUTEST_H

#include "menutest.h"
#include "veltest.h"

#include <tarnbookmarkmenu.h>
#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QFile>

namespace BrowserMenuTest {

// Writes one setting of group "Bookmarks" through the shared object, so that
// whoever holds it sees the value as well as the file.
inline void setBookmarksSetting(const QString &key, const QVariant &value)
{
    const VelSharedConfig::Ptr config
        = VelSharedConfig::openConfig(QStringLiteral("velbookmarkrc"));
    VelConfigGroup group = config->group(QStringLiteral("Bookmarks"));
    if (value.isValid())
        group.writeEntry(key, value);
    else
        group.deleteEntry(key);
    config->sync();
}

// A Netscape file: a bookmark, a folder holding one bookmark, a separator.
inline QByteArray netscapeFile(const QByteArray &first = "Alpha")
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
           "    <DT><A HREF=\"https://alpha.example/\">"
        + first
        + "</A>\n"
          "    <DT><H3>Fish &amp; Chips</H3>\n    <DL><p>\n"
          "        <DT><A HREF=\"https://inner.example/\">Inner</A>\n    </DL><p>\n"
          "    <HR>\n</DL><p>\n";
}

using VelTest::writeFile;

// The menu of the folder entry titled text.
inline QMenu *subMenuOf(const QMenu *menu, const QString &text)
{
    QAction *action = MenuTest::findAction(menu, text);
    return action ? action->menu() : nullptr;
}

// The widgets that a right-click at action's entry of the shown menu popped up.
inline QList<QMenu *> rightClick(QMenu *menu, QAction *action)
{
    const QPoint pos = menu->actionGeometry(action).center();
    const auto before = QApplication::topLevelWidgets();
    Q_EMIT menu->customContextMenuRequested(pos);
    QList<QMenu *> appeared;
    const auto after = QApplication::topLevelWidgets();
    for (QWidget *widget : after) {
        if (!before.contains(widget) && widget->isVisible())
            if (auto *popup = qobject_cast<QMenu *>(widget))
                appeared.append(popup);
    }
    return appeared;
}

} // namespace BrowserMenuTest

#endif
