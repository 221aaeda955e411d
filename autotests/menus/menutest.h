#ifndef MENUTEST_H
#define MENUTEST_H

#include "veltest.h"

#include <velbookmarkdialog.h>
#include <velbookmarkmanager.h>
#include <velbookmarkowner.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace MenuTest {

// An owner whose answers the test sets, and which records what it is asked to open.
class Owner : public VelBookmarkOwner
{
public:
    QString title = QStringLiteral("Current Page");
    QUrl url = QUrl(QStringLiteral("https://example.org/current"));
    QString icon = QStringLiteral("text-html");
    bool tabs = false;
    bool addEnabled = true;
    bool editEnabled = true;
    QList<FutureBookmark> pages;

    struct Activation
    {
        VelBookmark bookmark;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Activation> activations;
    QList<VelBookmarkGroup> foldersOpened;

    QString currentPageTitle() const override { return title; }
    QUrl currentPageUrl() const override { return url; }
    QString currentPageIcon() const override { return icon; }
    bool canOpenTabs() const override { return tabs; }
    QList<FutureBookmark> openTabsAsBookmarks() const override { return pages; }
    bool enableOption(BookmarkOption option) const override
    {
        if (option == EnableAddBookmark)
            return addEnabled;
        if (option == EnableEditBookmarks)
            return editEnabled;
        return false;
    }
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers) override
    {
        activations.append({ bookmark, buttons, modifiers });
    }
    void openFolderinTabs(const VelBookmarkGroup &folder) override { foldersOpened.append(folder); }
};

// A bookmark file of the test's own in a temporary directory, and its manager.
class Collection
{
public:
    explicit Collection(const QString &xbelBody)
    {
        static int serial = 0;
        path = dir.filePath(QStringLiteral("bookmarks%1.xml").arg(++serial));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                       "<xbel version=\"1.0\">");
            file.write(xbelBody.toUtf8());
            file.write("</xbel>\n");
        }
        file.close();
        manager = VelBookmarkManager::managerForFile(path, QString());
    }
    // The manager follows its file, which goes with the directory: it would
    // read the missing file again, and say so, in a later test.
    ~Collection() { delete manager; }

    // The file as it is on disk now.
    QByteArray fileContent() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    VelBookmarkManager *manager = nullptr;
};

inline QString bookmarkXml(const QString &title, const QString &href = QString())
{
    const QString url = href.isEmpty() ? QStringLiteral("https://example.org/") + title : href;
    return QStringLiteral("<bookmark href=\"%1\"><title>%2</title></bookmark>").arg(url, title);
}

inline QString folderXml(const QString &title, const QString &body = QString())
{
    return QStringLiteral("<folder><title>%1</title>%2</folder>").arg(title, body);
}

// Shows a menu as Qt does just before it opens, for the handlers of aboutToShow.
inline void aboutToShow(QMenu *menu)
{
    Q_EMIT menu->aboutToShow();
}

// The entries of a menu as text: "-" for a separator, the text otherwise.
inline QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    const auto actions = menu->actions();
    for (const QAction *action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline QAction *findAction(const QMenu *menu, const QString &text)
{
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The bookmark dialogs alive now: a command deletes its dialog after the one run.
inline int liveDialogs()
{
    int count = 0;
    const auto widgets = QApplication::topLevelWidgets();
    for (const QWidget *widget : widgets)
        count += qobject_cast<const VelBookmarkDialog *>(widget) != nullptr;
    return count;
}

// Runs answer on the modal widget that the next blocking call opens. Checks
// again every few milliseconds until one is there, for at most five seconds;
// then closes whatever is modal so that the test cannot hang.
inline void whenModal(std::function<void(QWidget *)> answer, int triesLeft = 500)
{
    QTimer::singleShot(10, [answer, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            answer(modal);
        } else if (triesLeft > 0) {
            whenModal(answer, triesLeft - 1);
        }
    });
}

// An icon theme of the test's own, so that theme icons resolve and report
// their names whatever the machine has installed: one small coloured square
// per name.
inline void installIconTheme(const QStringList &names)
{
    static QTemporaryDir themes;
    VelTest::installIconTheme(themes.path(), names);
}

// The offscreen platform warns about window operations it cannot do (raising,
// grabbing the keyboard, size hints). Those say nothing about the library.
inline void quietPlatform()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg
                && message.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (next)
                next(type, context, message);
        });
}

} // namespace MenuTest

#endif

namespace MenuTest {

// A stand-in for the bookmark editor on the executable search path: it writes
// its arguments, one a line, to the file "arguments" beside it.
class FakeEditor
{
public:
    FakeEditor()
        : originalPath(qgetenv("PATH"))
    {
        QFile script(dir.filePath(QStringLiteral("veleditbookmarks")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.tmp\"\n"
                         "mv \"$0.args.tmp\" \"$(dirname \"$0\")/arguments\"\n");
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    ~FakeEditor() { qputenv("PATH", originalPath); }

    void setInstalled(bool installed)
    {
        qputenv(
            "PATH", installed ? QFile::encodeName(dir.path()) + ':' + originalPath : originalPath);
    }
    QString argumentsFile() const { return dir.filePath(QStringLiteral("arguments")); }
    QStringList arguments() const
    {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray originalPath;
};

} // namespace MenuTest
