// The bookmark editor's window, driven as a user drives it: actions, keys,
// drops. Every command is undone and redone against the saved file.

#include "veltest.h"

#include "editorcommands.h"
#include "editormodel.h"
#include "editorwindow.h"
#include "localhttpserver.h"

#include <velbookmarks.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// The top level is Work at /0, Alpha copy at /1, the separator at /2 and Hosts at /3; inside Work,
// Beta is /0/0, alpha /0/1, Deep /0/2 and A again /0/2/0. The tests use these addresses as
// literals, so moving an entry here shifts them. alpha and Alpha copy share one URL but differ in
// date added and visits, while A again has the same host with another scheme and no trailing
// slash.
const char fixture[] = "<!DOCTYPE xbel>\n<xbel>"
                       "<folder><title>Work</title>"
                       "<bookmark href=\"https://b.example/\"><title>Beta</title></bookmark>"
                       "<bookmark href=\"https://a.example/\"><title>alpha</title>"
                       "<info><metadata owner=\"http://velbookmarks.org/xbel/metadata\">"
                       "<time_added>200</time_added><visit_count>2</visit_count>"
                       "</metadata></info></bookmark>"
                       "<folder><title>Deep</title>"
                       "<bookmark href=\"http://a.example\"><title>A again</title></bookmark>"
                       "</folder></folder>"
                       "<bookmark href=\"https://a.example/\"><title>Alpha copy</title>"
                       "<info><metadata owner=\"http://velbookmarks.org/xbel/metadata\">"
                       "<time_added>100</time_added><visit_count>3</visit_count>"
                       "</metadata></info></bookmark>"
                       "<separator/>"
                       "<bookmark href=\"file:///etc/hosts\"><title>Hosts</title></bookmark>"
                       "</xbel>\n";

// The tree as text: titles, a folder's entries in brackets, "-" for a separator.
QString outline(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList parts;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString text = model->data(index, Qt::EditRole).toString();
        // The outline needs a visible mark for an entry without a title; in the fixture that is
        // the separator. The edit role gives the title itself, without whatever the view might add
        // for display.
        if (text.isEmpty())
            text = QStringLiteral("-");
        // Recursion happens only for entries with children, so a folder emptied by a command
        // prints like a bookmark, without brackets: Deep[A again] becomes Deep once its one entry
        // is removed.
        if (model->hasChildren(index) || model->rowCount(index) > 0)
            text += QLatin1Char('[') + outline(model, index) + QLatin1Char(']');
        parts.append(text);
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

// Each test calls open() for a window on its own copy of the fixture, acts through the Fixture
// helpers, then compares the saved bytes or the outline of the model. No test relies on what
// another one left behind.
class TestEditor : public QObject
{
    Q_OBJECT

private:
    // What one test needs to drive one window. The window is declared last and so destroyed first,
    // while the path and folder it works with still exist; the manager is a plain pointer that is
    // not deleted here.
    struct Fixture
    {
        // Shared with m_dirs, so destroying the Fixture at the end of a test does not remove the
        // folder.
        std::shared_ptr<QTemporaryDir> dir { new QTemporaryDir };
        QString path;
        VelBookmarkManager *manager = nullptr;
        std::unique_ptr<EditorWindow> window;

        QByteArray bytes() const
        {
            // The file is read from disk on each call, so comparisons see what was really saved
            // and not what the model holds in memory. A file that cannot be opened reads as empty.
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        QModelIndex at(const QString &address) const
        {
            // Goes from address to DOM element to model index. An address is a position in the
            // tree, so after an edit the same string can mean another entry: with /0 deleted,
            // Alpha copy moves from /1 to /0.
            return window->model()->indexOf(manager->findByAddress(address).internalElement());
        }
        // Only the link check's own bookmarks: nothing of it leaves this machine.
        VelBookmarkGroup emptied()
        {
            // This edits the DOM directly and announces nothing. The callers add their own
            // bookmarks to the returned root, then call emitChanged() on the manager and reload()
            // on the model, in that order, before they use the window.
            VelBookmarkGroup root = manager->root();
            for (const QDomElement &el : EditorModel::entries(root.internalElement()))
                root.internalElement().removeChild(el);
            return root;
        }
        void select(const QStringList &addresses)
        {
            // The addresses are resolved to elements before the window is touched, so changing the
            // selection cannot alter what a later address in the list means.
            QList<QDomElement> list;
            for (const QString &address : addresses)
                list.append(manager->findByAddress(address).internalElement());
            window->select(list);
        }
    };

    // Returns nullptr when the fixture cannot be written or the window does not become active. The
    // file has to be complete on disk before the manager is asked for it, and the window needs the
    // manager.
    std::unique_ptr<Fixture> open(const EditorOptions &options = EditorOptions())
    {
        std::unique_ptr<Fixture> f(new Fixture);
        f->path = f->dir->filePath(QStringLiteral("bookmarks.xml"));
        QFile file(f->path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(fixture);
        // Closing flushes the buffered text, so the manager reads the whole fixture.
        file.close();
        f->manager = VelBookmarkManager::managerForFile(f->path, QString());
        f->manager->setAutoErrorHandlingEnabled(false, nullptr);
        // Without this first save the bytes a test takes as its starting point would have the
        // fixture's own layout, and an undo, which saves in the manager's layout, could not match
        // them byte for byte.
        f->manager->emitChanged(); // the file as the manager writes it
        f->window.reset(new EditorWindow(f->manager, options));
        // Managers live as long as the application: their folders do too.
        m_dirs.append(f->dir);
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        f->window->show();
        // Keyboard tests depend on an active window: QApplication::focusWidget() is null while no
        // window of the application has the focus, and the rename and new entry commands send keys
        // to it.
        QApplication::setActiveWindow(f->window.get());
        if (!QTest::qWaitForWindowActive(f->window.get()))
            return nullptr;
        return f;
    }

    // What the offscreen platform says when a dialog is shown.
    static void ignoreDialogMessages()
    {
        // Must be called before the dialog is shown. Each call expects its message once, and Qt
        // Test fails a test whose expected message never comes, so this suits only dialogs that
        // cause both warnings; the message boxes expect just the first.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    }

    // Sends enter, move and drop straight to the viewport, which is where an item view receives
    // drag events. The target must be a visible row, since visualRect() has no usable rectangle
    // for a hidden one. The caller keeps ownership of the mime data.
    static void dropAt(
        EditorWindow *window, const QModelIndex &target, QMimeData *mime, Qt::DropAction action)
    {
        QWidget *viewport = window->view()->viewport();
        // The centre of the row means a drop onto the entry; a point near its edge could count as
        // a drop between two rows.
        const QPoint pos = window->view()->visualRect(target).center();
        QDragEnterEvent enter(pos, action, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(pos, action, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(pos, action, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }

    // Grows by one with each open() and is released only with the test object, so a folder
    // outlives the window that used it.
    QList<std::shared_ptr<QTemporaryDir>> m_dirs;

private Q_SLOTS:
    void commands_data()
    {
        // The first column picks the branch in commands(), the second is the outline wanted after
        // the command and again after its redo. An empty outline switches that comparison off.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *command, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(command) << QString::fromLatin1(expected);
        };
        row("rename with F2", "rename", "Work[Renamed,alpha,Deep[A again]],Alpha copy,-,Hosts");
        row("rename a folder in the properties", "folder title",
            "Office[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts");
        // The outline holds titles only and this command changes none, so its branch looks for the
        // new href in the file.
        row("URL in the properties", "url", "");
        row("new bookmark after the current one", "new bookmark",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,New Bookmark,-,Hosts");
        row("new folder", "new folder",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,-,New Folder,Hosts");
        row("new separator", "new separator",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts,-");
        // Beta, Deep with A again inside it, and Alpha copy go; alpha is the one entry of Work not
        // chosen.
        row("delete several with the Delete key", "delete", "Work[alpha],-,Hosts");
        row("cut", "cut", "Work[Beta,alpha,Deep[A again]],-,Hosts");
        row("copy and paste several", "copy paste",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts,Beta,Alpha copy");
        row("paste a URL list of another program", "paste urls",
            "Work[Beta,alpha,Deep[A again]],Alpha "
            "copy,https://x.example/,https://y.example/,-,Hosts");
        row("move by drag into a folder", "drag move",
            "Work[Beta,alpha,Deep[A again],Alpha copy,Hosts],-");
        row("drop from another program", "drop outside",
            "Work[Beta,alpha,Deep[A again],https://dropped.example/],Alpha copy,-,Hosts");
        // The current entry is alpha, a bookmark, so the folder around it is sorted. Deep leads as
        // a folder, then alpha comes before Beta because case is ignored.
        row("sort by name, folders first", "sort name",
            "Work[Deep[A again],alpha,Beta],Alpha copy,-,Hosts");
        row("sort a folder by name, mixed", "sort name mixed",
            "Work[alpha,Beta,Deep[A again]],Alpha copy,-,Hosts");
        // The separator does not split the level into parts sorted on their own: Alpha copy moves
        // past it. Hosts comes first of the two bookmarks because file: sorts before https:.
        row("sort the top by URL", "sort url", "Work[Beta,alpha,Deep[A again]],-,Hosts,Alpha copy");
        // Only Alpha copy has a date at this level, 100. Entries without one come before it and
        // keep their order, so the separator still precedes Hosts.
        row("sort the top by date added", "sort added",
            "Work[Beta,alpha,Deep[A again]],-,Hosts,Alpha copy");
        row("merge duplicates", "merge", "Work[Beta,alpha,Deep[A again]],-,Hosts");
        // Loose comparison also takes A again for a duplicate of alpha, in spite of its scheme and
        // missing slash, so both later copies go and Deep is left empty.
        row("remove loose duplicates", "remove loose", "Work[Beta,alpha,Deep],-,Hosts");
        row("import by the file dialog", "import by dialog",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts,Imported XBEL Bookmarks[Other]");
        row("import a file into a new folder", "import",
            "Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts,Imported XBEL Bookmarks[Other]");
    }

    // Each command changes the file; its undo gives back the file byte for
    // byte, its redo the changed one.
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        auto f = open();
        QVERIFY(f);
        EditorWindow *w = f->window.get();
        // Taken after open() has had the manager save once, so it is the reference both undos
        // below must restore exactly.
        const QByteArray before = f->bytes();
        // The name must be one the window knows, since the returned action is used without a
        // check.
        auto trigger = [w](const char *name) { w->action(QLatin1String(name))->trigger(); };

        if (command == QLatin1String("rename")) {
            f->select({ QStringLiteral("/0/0") });
            w->view()->setFocus();
            QTest::keyClick(w->view(), Qt::Key_F2);
            // F2 opens an editor inside the view and gives it the focus. The check that it lies
            // within the view rules out the title field of the properties pane, which is a
            // QLineEdit too.
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            QVERIFY(w->view()->isAncestorOf(editor));
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Renamed"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The delegate commits on its next turn of the event loop.
            QTRY_COMPARE(w->session()->undoStack()->count(), 1);
        } else if (command == QLatin1String("folder title")) {
            f->select({ QStringLiteral("/0") });
            auto *title = w->findChild<QLineEdit *>(QStringLiteral("propertyTitle"));
            title->setText(QStringLiteral("Office"));
            // setText() does not emit editingFinished(), which a line edit sends on Return or on
            // losing the focus, so the signal is emitted by hand to commit the change.
            Q_EMIT title->editingFinished();
        } else if (command == QLatin1String("url")) {
            f->select({ QStringLiteral("/3") });
            auto *url = w->findChild<QLineEdit *>(QStringLiteral("propertyUrl"));
            url->setText(QStringLiteral("https://hosts.example/"));
            Q_EMIT url->editingFinished();
            QVERIFY(f->bytes().contains("href=\"https://hosts.example/\""));
        } else if (command == QLatin1String("new bookmark")) {
            f->select({ QStringLiteral("/1") });
            trigger("newBookmark");
            // The key goes to whatever has the focus after the action. The entry must survive it
            // with its default title, and the count of 1 checked below means no second undo step
            // may come from it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (command == QLatin1String("new folder")) {
            f->select({ QStringLiteral("/2") });
            trigger("newFolder");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (command == QLatin1String("new separator")) {
            f->select({ QStringLiteral("/3") });
            trigger("newSeparator");
        } else if (command == QLatin1String("delete")) {
            // A folder's entry chosen with the folder goes with it.
            f->select({ QStringLiteral("/0/0"), QStringLiteral("/0/2"), QStringLiteral("/0/2/0"),
                QStringLiteral("/1") });
            w->view()->setFocus();
            QTest::keyClick(w->view(), Qt::Key_Delete);
        } else if (command == QLatin1String("cut")) {
            f->select({ QStringLiteral("/1") });
            trigger("cut");
            QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(
                QStringLiteral("application/x-xbel")));
        } else if (command == QLatin1String("copy paste")) {
            f->select({ QStringLiteral("/0/0"), QStringLiteral("/1") });
            trigger("copy");
            // The copy carries a URL list beside the editor's own format, one URL for each of the
            // two bookmarks, in the standard form other programs can read.
            QCOMPARE(QApplication::clipboard()->mimeData()->urls().size(), 2);
            // Copying changed nothing, so /3 is still Hosts. Pasting goes after the current entry,
            // which puts Beta and Alpha copy at the end.
            f->select({ QStringLiteral("/3") });
            trigger("paste");
        } else if (command == QLatin1String("paste urls")) {
            // Allocated on the heap because the clipboard takes ownership in setMimeData(). The
            // drop branches differ: dropAt() only borrows the data, so one deletes it afterwards
            // and the other keeps it on the stack.
            auto *mime = new QMimeData;
            mime->setUrls({ QUrl(QStringLiteral("https://x.example/")),
                QUrl(QStringLiteral("https://y.example/")) });
            QApplication::clipboard()->setMimeData(mime);
            f->select({ QStringLiteral("/1") });
            trigger("paste");
        } else if (command == QLatin1String("drag move")) {
            const QModelIndexList sources { f->at(QStringLiteral("/1")),
                f->at(QStringLiteral("/3")) };
            // The model makes the data, as it would for a real drag. No QDrag runs here, so no
            // drag code in the view removes the source rows afterwards; handling the drop must
            // both insert the entries in Work and take them from the top, as one undo step.
            QMimeData *mime = w->model()->mimeData(sources);
            dropAt(w, f->at(QStringLiteral("/0")), mime, Qt::MoveAction);
            delete mime;
        } else if (command == QLatin1String("drop outside")) {
            QMimeData mime;
            mime.setUrls({ QUrl(QStringLiteral("https://dropped.example/")) });
            dropAt(w, f->at(QStringLiteral("/0")), &mime, Qt::CopyAction);
        } else if (command == QLatin1String("sort name")) {
            f->select({ QStringLiteral("/0/1") });
            trigger("sortByName");
        } else if (command == QLatin1String("sort name mixed")) {
            f->select({ QStringLiteral("/0") });
            // Triggering switches the option off, which is why Deep ends up after Beta here and
            // before alpha in the plain sort. Work itself is current this time, and a current
            // folder has its own entries sorted.
            trigger("foldersFirst");
            trigger("sortByName");
        } else if (command == QLatin1String("sort url")) {
            // With no current entry the sort applies to the top level.
            w->view()->setCurrentIndex(QModelIndex());
            trigger("sortByUrl");
        } else if (command == QLatin1String("sort added")) {
            w->view()->setCurrentIndex(QModelIndex());
            trigger("sortByAdded");
        } else if (command == QLatin1String("merge")) {
            ignoreDialogMessages();
            w->showDuplicates();
            w->duplicatesDialog()
                ->findChild<QPushButton *>(QStringLiteral("mergeDuplicates"))
                ->click();
            // The one kept has the earliest date added and the visits of both.
            const QByteArray after = f->bytes();
            // alpha has date 200 and 2 visits, Alpha copy 100 and 3. The merged entry keeps the
            // smaller date, 100, and the sum of the visits, 5.
            QVERIFY(after.contains("<time_added>100</time_added>"));
            QVERIFY(after.contains("<visit_count>5</visit_count>"));
        } else if (command == QLatin1String("remove loose")) {
            ignoreDialogMessages();
            w->showDuplicates();
            // Ticked before the button is clicked, so that the removal works on the looser groups.
            w->duplicatesDialog()
                ->findChild<QCheckBox *>(QStringLiteral("loose"))
                ->setChecked(true);
            w->duplicatesDialog()
                ->findChild<QPushButton *>(QStringLiteral("removeDuplicates"))
                ->click();
        } else if (command == QLatin1String("import by dialog")) {
            const QString source = f->dir->filePath(QStringLiteral("other.xbel"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<!DOCTYPE xbel><xbel><bookmark href=\"https://o.example/\"><title>Other</title>"
                "</bookmark></xbel>");
            file.close();
            // The file dialog, answered by a timer as a user would.
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
            // Scheduled before the import is triggered because the trigger does not return until
            // the dialog is answered. The zero timer fires inside the dialog's own event loop,
            // when it is already the active modal widget.
            QTimer::singleShot(0, [source] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectNameFilter(dialog->nameFilters().constFirst());
                dialog->selectFile(source);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            trigger("import");
        } else if (command == QLatin1String("import")) {
            const QString source = f->dir->filePath(QStringLiteral("other.xml"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<!DOCTYPE xbel><xbel><bookmark href=\"https://o.example/\"><title>Other</title>"
                "</bookmark></xbel>");
            file.close();
            QString problem;
            QVERIFY(w->importFile(QStringLiteral("xbel"), source, &problem));
        }

        const QByteArray after = f->bytes();
        // Guards the undo check: a command that did nothing would otherwise pass it trivially.
        QVERIFY(after != before);
        if (!expected.isEmpty())
            QCOMPARE(outline(w->model()), expected);
        // One command is one undo step, however many entries it touched; the delete row removes
        // three subtrees and still counts 1.
        QCOMPARE(w->session()->undoStack()->count(), 1);
        trigger("undo");
        QCOMPARE(f->bytes(), before);
        // The properties pane shows the current entry, or nothing once it is gone.
        const QDomElement current = w->currentEntry();
        // Undo replaces or removes elements, so the pane could go on showing an entry that has
        // gone. Its title must match the current entry, and be empty when there is none.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("propertyTitle"))->text(),
            current.isNull() ? QString() : VelBookmark(current).fullText());
        trigger("redo");
        QCOMPARE(f->bytes(), after);
        if (!expected.isEmpty())
            QCOMPARE(outline(w->model()), expected);
        // The second undo shows that the redo left a state the command can be taken back from
        // again, not just bytes that look right.
        trigger("undo");
        QCOMPARE(f->bytes(), before);
    }

    // Bad imports and exports say what went wrong and change nothing.
    void importFailures()
    {
        auto f = open();
        const QByteArray before = f->bytes();
        QString problem;
        QVERIFY(!f->window->importFile(
            QStringLiteral("xbel"), f->dir->filePath(QStringLiteral("none")), &problem));
        QVERIFY(problem.contains(QLatin1String("does not exist")));
        // This importer type reads a folder, so the path of an ordinary file is refused with its
        // own message.
        QVERIFY(!f->window->importFile(QStringLiteral("ie"), f->path, &problem));
        QVERIFY(problem.contains(QLatin1String("is not a folder")));
        QVERIFY(!f->window->exportFile(
            QStringLiteral("nope"), f->dir->filePath(QStringLiteral("x")), &problem));
        // Checked after the three failures together: two imports and an export of an unknown type
        // have left the collection as it was.
        QCOMPARE(f->bytes(), before);
        // Every importer type has its menu entry; exports write their file.
        for (const QString &type : EditorWindow::importTypes())
            QVERIFY(f->window->action(QLatin1String("import_") + type));
        const QString html = f->dir->filePath(QStringLiteral("out.html"));
        QVERIFY(f->window->exportFile(QStringLiteral("netscape"), html, &problem));
        QFile out(html);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll().contains("https://b.example/"));
    }

    // An import that could not keep everything says what it left out; a clean
    // one only counts what came in.
    void importReport_data()
    {
        QTest::addColumn<QByteArray>("html");
        // Part of the text wanted in the report's details. Empty means that no report may appear
        // at all.
        QTest::addColumn<QString>("box");
        // Both rows share one good link and close the list themselves, so the bookmark count is
        // the same and only the broken link makes the difference.
        const QByteArray head = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                "charset=UTF-8\">\n<DL><p>\n"
                                "<DT><A HREF=\"https://kept.example/\">Kept</A>\n";
        QTest::newRow("everything kept") << QByteArray(head + "</DL><p>\n") << QString();
        QTest::newRow("a link without URL")
            << QByteArray(head + "<DT><A>Nowhere</A>\n</DL><p>\n") << QStringLiteral("no URL");
    }
    void importReport()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, box);
        auto f = open();
        const QString source = f->dir->filePath(QStringLiteral("report.html"));
        QVERIFY(VelTest::writeFile(source, html));
        if (!box.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        QString problem;
        QVERIFY(f->window->importFile(QStringLiteral("netscape"), source, &problem));
        QVERIFY(f->bytes().contains("https://kept.example/"));
        auto *status = f->window->findChild<QLabel *>(QStringLiteral("statusText"));
        // The count covers what was imported, so it is 1 in both rows, although the second file
        // has two links.
        QVERIFY(status && status->text().contains(QLatin1String("1 bookmark")));
        auto *shown = f->window->findChild<QMessageBox *>(QStringLiteral("importReport"));
        // Compares presence with expectation both ways: a missing report fails, and so does one
        // shown for an import that kept everything.
        QCOMPARE(shown != nullptr, !box.isEmpty());
        if (shown) {
            // importFile() has already returned while the box is still visible, so the report does
            // not block its caller.
            QVERIFY(shown->isVisible());
            QVERIFY(shown->detailedText().contains(box));
            shown->close();
        }
    }

    // An earlier version comes back whole; the history, which described the
    // collection it replaced, starts anew.
    void restore()
    {
        auto f = open();
        EditorWindow *w = f->window.get();
        f->select({ QStringLiteral("/1") });
        w->action(QStringLiteral("delete"))->trigger();
        // The deletion's save must have left a backup, or index 0 below would have nothing to
        // bring back.
        QVERIFY(!f->manager->backups().isEmpty());
        QVERIFY(!outline(w->model()).contains(QLatin1String("Alpha copy")));
        QVERIFY(w->restoreBackup(0));
        // The undo step of the delete must be gone: it referred to elements of the replaced
        // collection.
        QCOMPARE(w->session()->undoStack()->count(), 0);
        QCOMPARE(outline(w->model()),
            QStringLiteral("Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts"));
        QVERIFY(f->bytes().contains("Alpha copy"));
        // A version that is not there: the user is told, in a box that does not block.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        // An index beyond the list returns false and leaves a visible error box behind, found here
        // by its object name.
        QVERIFY(!w->restoreBackup(99));
        auto *box = w->findChild<QMessageBox *>(QStringLiteral("errorBox"));
        QVERIFY(box && box->isVisible());
        QVERIFY(box->text().contains(QLatin1String("no earlier version")));
        box->close();
    }

    void search()
    {
        auto f = open();
        QLineEdit *field = f->window->searchField();
        QTest::keyClicks(field, QStringLiteral("alp"));
        // Matching ignores case, so both alpha and Alpha copy fit. Work does not match itself but
        // stays as the parent of a match; Deep has none and disappears.
        QCOMPARE(outline(f->window->model()), QStringLiteral("Work[alpha],Alpha copy"));
        // The field now holds "alpha c", which only Alpha copy contains, so Work goes as well.
        QTest::keyClicks(field, QStringLiteral("ha c"));
        QCOMPARE(outline(f->window->model()), QStringLiteral("Alpha copy"));
        // Fewer letters widen it again; URLs and comments count too.
        field->setText(QStringLiteral("a.example"));
        // None of the three titles contains this text; the entries are found by their URLs. Beta
        // is at b.example and drops out.
        QCOMPARE(
            outline(f->window->model()), QStringLiteral("Work[alpha,Deep[A again]],Alpha copy"));
        field->setText(QStringLiteral("nothing like it"));
        QCOMPARE(outline(f->window->model()), QString());
        field->clear();
        QCOMPARE(outline(f->window->model()),
            QStringLiteral("Work[Beta,alpha,Deep[A again]],Alpha copy,-,Hosts"));
    }

    void options()
    {
        EditorOptions options;
        options.caption = QStringLiteral("My Bookmarks");
        options.browser = false;
        options.address = QStringLiteral("/0/2/0");
        auto f = open(options);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("My Bookmarks"));
        QVERIFY(!f->window->action(QStringLiteral("openInNewTab")));
        QCOMPARE(VelBookmark(f->window->currentEntry()).fullText(), QStringLiteral("A again"));
        // Making a nested entry current at the start must also open the folders above it, or it
        // would not be visible.
        QVERIFY(f->window->view()->isExpanded(f->at(QStringLiteral("/0/2"))));
        // A second window with default options proves that the action is missing above because of
        // the browser option. It has its own folder and file.
        auto g = open();
        QVERIFY(g->window->action(QStringLiteral("openInNewTab")));
    }

    // Every command has a shortcut, and is in a menu of the menu bar.
    void everyCommandReachable()
    {
        auto f = open();
        QSet<QAction *> inMenus;
        QList<QMenu *> menus;
        for (QAction *top : f->window->menuBar()->actions())
            menus.append(top->menu());
        // Walks the menus breadth first through a queue. Submenus join it as they are found, so
        // inMenus ends up with the actions of nested menus too.
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            // A menu filled on demand gets its entries when it is about to be shown. Nothing opens
            // it here, so the signal is sent by hand before its actions are read.
            Q_EMIT menu->aboutToShow();
            // The formats under Import From and Export To are choices of Import...
            // and Export..., which have the shortcuts.
            const bool formats = menu->objectName() == QLatin1String("importMenu")
                || menu->objectName() == QLatin1String("exportMenu");
            for (QAction *act : menu->actions()) {
                inMenus.insert(act);
                if (act->menu())
                    menus.append(act->menu());
                else if (!act->isSeparator() && !formats)
                    QVERIFY2(!act->shortcut().isEmpty(), qPrintable(act->text()));
            }
        }
        // The opposite direction: the loop above starts from the menus, this one from the window's
        // own actions, and so finds a command that was added to the window but to no menu.
        for (QAction *act : f->window->actions()) {
            QVERIFY2(!act->shortcut().isEmpty(), qPrintable(act->objectName()));
            QVERIFY2(inMenus.contains(act), qPrintable(act->objectName()));
        }
        auto *context = f->window->findChild<QMenu *>(QStringLiteral("contextMenu"));
        QVERIFY(context->actions().contains(f->window->action(QStringLiteral("delete"))));
    }

    // Another program saves the file: the tree follows, and the history
    // still applies to the entries that stayed.
    void externalChange()
    {
        auto f = open();
        f->select({ QStringLiteral("/0/0") });
        // Made through the session so that the history holds one step before the file changes from
        // outside.
        f->window->session()->setText(
            f->window->currentEntry(), EditorModel::Title, QStringLiteral("Renamed"));
        const QByteArray renamed = f->bytes();
        QByteArray outside = renamed;
        outside.replace("<separator/>",
            "<bookmark href=\"https://new.example/\"><title>From outside</title></bookmark>\n "
            "<separator/>");
        // replace() leaves the text alone when it finds nothing, so this confirms that the manager
        // writes the separator in the form searched for.
        QVERIFY(outside != renamed);
        QTest::qWait(1100); // a new modification time
        // QSaveFile writes to a temporary file and renames it over the path on commit(), so the
        // editor has to notice a file that was replaced, not one rewritten in place.
        QSaveFile file(f->path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(outside);
        QVERIFY(file.commit());
        QTRY_VERIFY_WITH_TIMEOUT(
            outline(f->window->model()).contains(QLatin1String("From outside")), 10000);
        // The step was recorded before the reload, yet it must find its entry in the new tree:
        // Renamed becomes Beta again, and From outside stays.
        f->window->action(QStringLiteral("undo"))->trigger();
        QCOMPARE(outline(f->window->model()),
            QStringLiteral("Work[Beta,alpha,Deep[A again]],Alpha copy,From outside,-,Hosts"));
    }

    void linkCheck()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        auto f = open();
        EditorWindow *w = f->window.get();
        struct Case
        {
            QUrl url;
            int outcome; // -1: never asked for
        };
        const QList<Case> cases {
            { server.url(QStringLiteral("/ok")), LinkChecker::Alive },
            { server.url(QStringLiteral("/moved")), LinkChecker::Redirected },
            { server.url(QStringLiteral("/missing")), LinkChecker::Broken },
            { server.url(QStringLiteral("/nohead")), LinkChecker::Alive },
            { LocalHttpServer::refusedUrl(), LinkChecker::Failed },
            { server.url(QStringLiteral("/silent")), LinkChecker::TimedOut },
            { QUrl(QStringLiteral("javascript:alert(1)")), -1 },
            { QUrl(QStringLiteral("place:sort=8")), -1 },
            { QUrl(QStringLiteral("file:///etc/hosts")), -1 },
        };
        VelBookmarkGroup root = f->emptied();
        for (const Case &c : cases)
            root.addBookmark(c.url.toString(), c.url, QString());
        // emptied() and addBookmark() only change the document, so the save and the model's reload
        // have to follow before the window can show or check the new links.
        f->manager->emitChanged(root);
        f->window->model()->reload();
        QHash<QString, int> outcomes;
        // Connected before the check starts so that no result is missed. Results are keyed by URL
        // text, which works because the cases have distinct URLs.
        connect(w->linkChecker(), &LinkChecker::checked, this,
            [&outcomes](const QString &href, LinkChecker::Outcome outcome) {
                outcomes.insert(href, outcome);
            });
        // Keeps the /silent case short: it can only end by timing out, here after one second, well
        // within the 15 allowed for the whole run.
        w->linkChecker()->setTimeout(1000);
        w->view()->setCurrentIndex(QModelIndex());
        w->checkLinks();
        QTRY_VERIFY_WITH_TIMEOUT(!w->linkChecker()->isRunning(), 15000);
        for (const Case &c : cases) {
            const QString href = c.url.toString();
            // A URL that was never reported falls back to -1, so the javascript:, place: and file:
            // cases pass only if the checker sent no result for them.
            QCOMPARE(outcomes.value(href, -1), c.outcome);
        }
        QVERIFY(w->model()
                    ->linkStatus(server.url(QStringLiteral("/missing")).toString())
                    .startsWith(QLatin1String("404")));
        // The redirect is offered as a new URL, undoable like every edit.
        const QByteArray before = f->bytes();
        QCOMPARE(w->redirects().size(), 1);
        w->action(QStringLiteral("updateRedirects"))->trigger();
        const QByteArray okHref = "href=\"" + server.url(QStringLiteral("/ok")).toEncoded() + '"';
        // Two, because the updated /moved bookmark now points to /ok beside the one that always
        // did. The href= prefix keeps the titles, which hold the URLs as well, out of the count.
        QCOMPARE(f->bytes().count(okHref), 2);
        w->action(QStringLiteral("undo"))->trigger();
        QCOMPARE(f->bytes(), before);
    }

    // Never more than eight requests at once; a cancel stops the rest.
    void linkCheckLimitAndCancel()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        auto f = open();
        EditorWindow *w = f->window.get();
        VelBookmarkGroup root = f->emptied();
        QStringList hrefs;
        for (int i = 0; i < 20; ++i) {
            // The number in the query makes 20 different URLs, so they cannot be taken for one
            // link.
            const QUrl url = server.url(QStringLiteral("/silent?%1").arg(i));
            hrefs.append(url.toString());
            root.addBookmark(url.toString(), url, QString());
        }
        f->manager->emitChanged(root);
        w->model()->reload();
        int asked = 0;
        connect(&server, &QTcpServer::newConnection, this, [&asked] { ++asked; });
        QSignalSpy finished(w->linkChecker(), &LinkChecker::finished);
        w->view()->setCurrentIndex(QModelIndex());
        w->checkLinks();
        QCOMPARE(w->linkChecker()->total(), 20);
        // Checked without returning to the event loop: the requests start inside checkLinks(), and
        // of 20 links 8 are running while 12 wait.
        QCOMPARE(w->linkChecker()->running(), LinkChecker::MaxParallel);
        QTRY_VERIFY(asked > 0);
        // Gives the checker time to start more than it should. The server does not answer these
        // requests, so the number running has no reason to drop either.
        QTest::qWait(200);
        QCOMPARE(w->linkChecker()->running(), LinkChecker::MaxParallel);
        QVERIFY(w->action(QStringLiteral("cancelCheck"))->isEnabled());
        w->action(QStringLiteral("cancelCheck"))->trigger();
        QVERIFY(!w->linkChecker()->isRunning());
        // A cancelled check still announces its end, exactly once, and before trigger() returns.
        QCOMPARE(finished.count(), 1);
        // Holds for the links whose requests were cut off as well as for those still waiting:
        // neither kind may look broken or timed out.
        for (const QString &href : qAsConst(hrefs))
            QCOMPARE(w->model()->linkStatus(href), QStringLiteral("Not checked"));
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file, not in a header.
VELTEST_MAIN(TestEditor)
#include "tst_editor.moc"
