/*
 * Drives a real editor window through six steps and grabs a picture after each. runTour() works on
 * a copy of the collection, keeps the bytes it started with and, after undoing the edits through
 * the session's undo stack, compares the file with them. settle() runs the event loop in between;
 * painting, the link checker and the local web server depend on it, as they share this thread. A
 * picture that cannot be saved does not stop the tour but makes its exit code 1.
 */
#include "tour.h"

#include "editorcommands.h"
#include "editormodel.h"
#include "editorwindow.h"
#include "localhttpserver.h"

#include <velbookmarks.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Events are handled in a nested loop for the given time; a plain sleep would leave the window
// unpainted and the network idle.
void settle(int milliseconds = 50)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shoot(QWidget *widget, const QString &dir, const QString &name)
{
    settle();
    const QString path = QDir(dir).filePath(name + QLatin1String(".png"));
    const bool saved = widget->grab().save(path);
    QTextStream(stdout) << (saved ? "saved " : "could not save ") << path << Qt::endl;
    return saved;
}

} // namespace

// Returns 0 when the pictures were all saved and the undone collection equals the start, otherwise
// 1.
int runTour(const QString &dir, const QString &file)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(dir)) {
        err << "veleditbookmarks: cannot create \"" << dir << "\"" << Qt::endl;
        return 1;
    }
    // The tour edits a copy: the collection it was given stays untouched.
    const QString copy = QDir(dir).absoluteFilePath(QStringLiteral("tour-bookmarks.xml"));
    // QFile::copy() does not overwrite, so the copy of an earlier tour has to go first. When file
    // does not exist, the tour starts without one.
    QFile::remove(copy);
    if (QFile::exists(file) && !QFile::copy(file, copy)) {
        err << "veleditbookmarks: cannot copy \"" << file << "\"" << Qt::endl;
        return 1;
    }
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(copy, QStringLiteral("tour"));
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    // Written once as the manager writes it, so that the end can be compared.
    manager->emitChanged();
    const QByteArray start = readAll(copy);

    EditorOptions options;
    options.caption = EditorWindow::tr("Bookmark Editor");
    EditorWindow window(manager, options);
    window.resize(1000, 620);
    window.show();
    EditorSession *session = window.session();
    EditorModel *model = window.model();
    bool ok = true;

    // 1. The tree, its first folders open.
    for (int row = 0; row < qMin(3, model->rowCount()); ++row)
        window.view()->expand(model->index(row, 0));
    window.view()->setCurrentIndex(model->index(0, 0));
    // With &= shoot() is still called after an earlier failure, which && would skip.
    ok &= shoot(&window, dir, QStringLiteral("01-tree"));

    // 2. A search: the start of the first title in a folder, typed.
    QString word = QStringLiteral("a");
    QList<QDomElement> stack { session->rootElement() };
    // Taken from the front and added at the back, so the walk goes level by level. Bookmarks
    // directly under the root are passed over; when no other fits, word keeps its first value.
    while (!stack.isEmpty()) {
        const QDomElement el = stack.takeFirst();
        if (el.tagName() == QLatin1String("bookmark")
            && el.parentNode() != session->rootElement()) {
            // A title such as "Weather today" gives "Weather" here and "Weat" below; a first word
            // of one letter is passed over.
            const QString title = VelBookmark(el).fullText().section(QLatin1Char(' '), 0, 0);
            if (title.size() >= 2) {
                word = title.left(4);
                break;
            }
        } else {
            stack += EditorModel::entries(el);
        }
    }
    // Grows the text as typing would, from "W" over "We" and "Wea" to "Weat", so the field changes
    // once per letter.
    for (int i = 1; i <= word.size(); ++i)
        window.searchField()->setText(word.left(i));
    ok &= shoot(&window, dir, QStringLiteral("02-search"));
    window.searchField()->clear();

    // 3. The top level sorted by name, folders first.
    window.view()->setCurrentIndex(QModelIndex());
    window.view()->selectionModel()->clearSelection();
    window.sortFolder(EditorOperations::ByName);
    window.view()->collapseAll();
    ok &= shoot(&window, dir, QStringLiteral("03-sort"));

    // 4. Duplicates: a copy of a bookmark pasted next to it, then looked for.
    QDomElement first;
    stack = { session->rootElement() };
    // The same walk, but a top-level bookmark counts too. In a collection without bookmarks first
    // stays null and nothing is pasted.
    while (!stack.isEmpty() && first.isNull()) {
        const QDomElement el = stack.takeFirst();
        if (el.tagName() == QLatin1String("bookmark"))
            first = el;
        else
            stack += EditorModel::entries(el);
    }
    if (!first.isNull()) {
        window.select({ first });
        window.action(QStringLiteral("copy"))->trigger();
        window.action(QStringLiteral("paste"))->trigger();
    }
    window.showDuplicates();
    ok &= shoot(window.duplicatesDialog(), dir, QStringLiteral("04-duplicates"));
    window.duplicatesDialog()->hide();

    // 5. A link check against a server of the tour's own.
    LocalHttpServer server;
    if (!server.start()) {
        err << "veleditbookmarks: cannot start the local web server" << Qt::endl;
        return 1;
    }
    // The folder is built under an element outside the tree, so the collection changes in one go
    // through session->insert(), which the undo at the end takes back.
    QDomElement scratch = session->document().createElement(QStringLiteral("folder"));
    VelBookmarkGroup holder(scratch);
    VelBookmarkGroup links = holder.createNewFolder(EditorWindow::tr("Links to check"));
    links.addBookmark(QStringLiteral("Working page"), server.url(QStringLiteral("/ok")), QString());
    links.addBookmark(
        QStringLiteral("Moved page"), server.url(QStringLiteral("/moved")), QString());
    links.addBookmark(
        QStringLiteral("Missing page"), server.url(QStringLiteral("/missing")), QString());
    links.addBookmark(QStringLiteral("Server gone"), LocalHttpServer::refusedUrl(), QString());
    links.addBookmark(
        QStringLiteral("Silent server"), server.url(QStringLiteral("/silent")), QString());
    // LinkChecker::isCheckable() refuses this one: its scheme is file and its host is empty.
    links.addBookmark(
        QStringLiteral("Local file"), QUrl(QStringLiteral("file:///etc/hosts")), QString());
    QDomElement linksElement = links.internalElement();
    scratch.removeChild(linksElement);
    session->insert(
        { linksElement }, session->rootElement(), 0, EditorWindow::tr("Links to check"));
    window.select({ linksElement });
    window.view()->expand(model->indexOf(linksElement));
    // The silent page runs into this limit; the checker's default of 15 s would hold the tour up
    // that much longer.
    window.linkChecker()->setTimeout(1500);
    window.checkLinks();
    QElapsedTimer clock;
    clock.start();
    // Checker and server both get their turn inside settle(). The bound of 20 s ends the wait even
    // if the checker is still running.
    while (window.linkChecker()->isRunning() && clock.elapsed() < 20000)
        settle(20);
    window.view()->header()->resizeSection(EditorModel::Comment, 40);
    ok &= shoot(&window, dir, QStringLiteral("05-linkcheck"));

    // 6. Everything undone: the collection is again what it was, byte for byte.
    session->undoStack()->setIndex(0);
    window.view()->collapseAll();
    ok &= shoot(&window, dir, QStringLiteral("06-undo"));
    const bool same = readAll(copy) == start;
    QTextStream(stdout) << (same ? "undone: the collection is as it was\n"
                                 : "undone, but the collection differs\n");
    window.close();
    return ok && same ? 0 : 1;
}
