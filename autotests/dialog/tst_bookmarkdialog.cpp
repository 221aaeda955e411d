/*
 * Drives VelBookmarkDialog through its modal runs and checks both what it shows and what reaches
 * the bookmark file. init() writes the same small collection to a new file and opens a manager on
 * it, so a test starts from originalShape. A test queues its answer with whenShown(), then calls
 * an entry point such as addBookmark(), which blocks until the answer has clicked a button or the
 * dialog is rejected. Afterwards it compares the result, the bookmarksChanged signals and the file
 * read back as text. A cancelled run must save nothing, except a folder already made with the New
 * Folder button.
 */
#include "veltest.h"

#include <velbookmarkdialog.h>
#include <velbookmarkmanager.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Entries at every level, so that the tree shows it leaves out all but folders.
const QByteArray collection
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
      "<xbel>\n"
      " <bookmark href=\"http://r/\"><title>R</title></bookmark>\n"
      " <folder><title>A</title>\n"
      "  <bookmark href=\"http://a/\"><title>a</title><desc>about a</desc></bookmark>\n"
      "  <separator/>\n"
      "  <folder><title>A1</title>\n"
      "   <bookmark href=\"http://a1/\"><title>a1</title></bookmark>\n"
      "  </folder>\n"
      " </folder>\n"
      " <separator/>\n"
      " <folder><title>B</title><desc>old</desc></folder>\n"
      " <folder><title>A folder whose title runs well past forty characters</title></folder>\n"
      "</xbel>\n";
// At 52 characters this is longer than the 40 the New Folder prompt shows, so tests can tell a
// place that shortens titles from one, like the folder tree, that must show them whole.
const QString longTitle = QStringLiteral("A folder whose title runs well past forty characters");
// The collection above as shape() writes it. Addresses in the tests count positions from 0 at each
// level, separators included: R is /0, A is /1, a is /1/0, A1 is /1/2, the top-level separator is
// /2, B is /3 and the long title is /4. Changing the collection moves them.
const QString originalShape
    = QStringLiteral("R,A[a,-,A1[a1]],-,B[],") + longTitle + QStringLiteral("[]");

using VelTest::readFile;

// The entries of group as text: "title" for a bookmark, "title[...]" for a
// folder, "-" for a separator.
QString shape(const VelBookmarkGroup &group)
{
    QStringList parts;
    // Folder A with its three entries becomes A[a,-,A1[a1]]. An empty folder keeps its brackets,
    // as in B[], which tells it from a bookmark.
    for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        if (entry.isSeparator())
            parts.append(QStringLiteral("-"));
        else if (entry.isGroup())
            parts.append(
                entry.fullText() + QLatin1Char('[') + shape(entry.toGroup()) + QLatin1Char(']'));
        else
            parts.append(entry.fullText());
    }
    return parts.join(QLatin1Char(','));
}

// The folder tree as text, each item's children in brackets; a collapsed item is marked "(closed)".
QString treeShape(const QTreeWidgetItem *item)
{
    QString text = item->text(0);
    // Childless items are marked too, so an expected string without the mark requires the leaves
    // to be expanded as well.
    if (!item->isExpanded())
        text += QStringLiteral("(closed)");
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(treeShape(item->child(i)));
    // Unlike in shape(), an item without children gets no brackets. An expected "[]" therefore
    // means one child whose text is empty.
    if (!children.isEmpty())
        text += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    return text;
}

// Compares whole texts at every level, so "A" finds neither A1 nor the long title that begins with
// A. Two matches give null just as none does, which keeps a test from acting on whichever came
// first; folder titles used here must stay unique.
QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found
        = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.first() : nullptr;
}

// Reaches an edit through the label in front of it, whose buddy it is, so no object names are
// needed. The result is null when no label has exactly this text, colon included, or when the
// label's buddy is missing or not a line edit.
QLineEdit *field(QWidget *dialog, const QString &label)
{
    const QList<QLabel *> labels
        = dialog->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *candidate : labels) {
        if (candidate->text() == label)
            return qobject_cast<QLineEdit *>(candidate->buddy());
    }
    return nullptr;
}

QLabel *label(QWidget *dialog, const QString &text)
{
    const QList<QLabel *> labels
        = dialog->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *candidate : labels) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QTreeWidget *tree(QWidget *dialog)
{
    return dialog->findChild<QTreeWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// Looks among direct children, as tree() does, so the dialog must keep both at that level for the
// tests to reach them.
QDialogButtonBox *buttonBox(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
}

// Returns a list so that callers can check the count: modes() expects 0 or 1 by entry point, and
// clickNewFolder() goes on with exactly one. The text is matched with its "&" shortcut mark.
QList<QPushButton *> newFolderButtons(QWidget *dialog)
{
    QList<QPushButton *> result;
    const QList<QAbstractButton *> buttons = buttonBox(dialog)->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->text() == QLatin1String("&New Folder..."))
            result.append(qobject_cast<QPushButton *>(button));
    }
    return result;
}

// Which rows of the dialog are shown, as "name,location,comment,tree".
QString visibleParts(QWidget *dialog)
{
    // A child widget counts as visible just while its window is shown, so this has to be called
    // from an answer, while the dialog runs.
    QStringList parts;
    const struct
    {
        const char *name;
        const char *label;
    } rows[] = { { "name", "Name:" }, { "location", "Location:" }, { "comment", "Comment:" } };
    // A problem is returned as text in place of the list, so the caller's QCOMPARE fails and
    // prints what was wrong.
    for (const auto &row : rows) {
        QLineEdit *edit = field(dialog, QString::fromLatin1(row.label));
        QLabel *rowLabel = label(dialog, QString::fromLatin1(row.label));
        if (!edit || !rowLabel)
            return QStringLiteral("missing %1").arg(QLatin1String(row.label));
        if (edit->isVisible() != rowLabel->isVisible())
            return QStringLiteral("label and edit differ: %1").arg(QLatin1String(row.label));
        if (edit->isVisible())
            parts.append(QLatin1String(row.name));
    }
    if (tree(dialog)->isVisible())
        parts.append(QStringLiteral("tree"));
    return parts.join(QLatin1Char(','));
}

using Answer = std::function<void(VelBookmarkDialog *)>;

// Answers the bookmark dialog once it runs; a dialog the answer left open is
// rejected so that no test waits for a user.
void whenShown(const Answer &answer)
{
    // The offscreen platform says so each time a dialog is shown.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    // The timer fires in the event loop that the dialog starts, so whenShown() has to come before
    // the blocking call. A failed check inside answer returns from the answer alone; the reject
    // below still runs, and the test goes on to report instead of hanging. Answers that end
    // without clicking, as in the cancelled rows, are closed the same way. answer is captured by
    // value because whenShown() has returned by then.
    QTimer::singleShot(0, qApp, [answer] {
        auto *dialog = qobject_cast<VelBookmarkDialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no bookmark dialog is running");
        answer(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Clicks OK instead of calling the dialog's accept(), so the button's connection is tested too.
void accept(VelBookmarkDialog *dialog)
{
    buttonBox(dialog)->button(QDialogButtonBox::Ok)->click();
}

// Clicks the New Folder button and answers its prompt with text, or cancels it
// for a null text; returns the prompt's title.
QString clickNewFolder(VelBookmarkDialog *dialog, const QString &text)
{
    QString title;
    // The offscreen platform's complaint, twice for an input dialog.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    // Queued before the click, because click() does not return until the prompt it opens is
    // closed. For the same reason title can be captured by reference: the prompt is answered while
    // this function still waits in click().
    QTimer::singleShot(0, qApp, [&title, text] {
        auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY2(prompt, "no folder name prompt");
        title = prompt->windowTitle() + QLatin1Char('|') + prompt->labelText();
        // Null and empty differ: a null text cancels the prompt, an empty one is entered and
        // accepted.
        if (text.isNull()) {
            prompt->reject();
        } else {
            prompt->setTextValue(text);
            prompt->accept();
        }
    });
    const QList<QPushButton *> buttons = newFolderButtons(dialog);
    if (buttons.size() != 1)
        return QStringLiteral("%1 New Folder buttons").arg(buttons.size());
    buttons.first()->click();
    return title;
}

// Saves the dialog's picture when VEL_GRAB_DIR names a directory.
void grab(QWidget *dialog, const QString &name)
{
    // The picture is rendered even when it is not saved, so painting the dialog is part of an
    // ordinary run. With the variable set, the row "add bookmark" of modes() gives
    // dialog-add-bookmark.png.
    const QPixmap picture = dialog->grab();
    QVERIFY(!picture.isNull());
    const QString directory = qEnvironmentVariable("VEL_GRAB_DIR");
    if (!directory.isEmpty())
        QVERIFY(
            picture.save(directory + QStringLiteral("/dialog-") + name + QStringLiteral(".png")));
}

} // namespace

// init() runs before each test function and each data row and replaces m_path and m_manager, so a
// test may change its collection freely and can run alone or in any order.
class TestBookmarkDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void modes_data();
    void modes();
    void folderTree();
    void addBookmarkPlacement_data();
    void addBookmarkPlacement();
    void addBookmarkFields_data();
    void addBookmarkFields();
    void newFolderButton_data();
    void newFolderButton();
    void addBookmarks_data();
    void addBookmarks();
    void editBookmark_data();
    void editBookmark();
    void selectFolder_data();
    void selectFolder();
    void createNewFolder_data();
    void createNewFolder();
    void reusedDialog();
    void folderGoneWhileOpen();
    void acceptWithoutEntryPoint();
    void noManager();

private:
    // Looks in the manager's live collection: after an insertion or removal the same address can
    // mean another entry.
    VelBookmark find(const QString &address) { return m_manager->findByAddress(address); }
    QString savedShape() const;

    QTemporaryDir m_dir;
    int m_count = 0;
    QString m_path;
    VelBookmarkManager *m_manager = nullptr;
};

// Parses the file again without m_manager, so a change made in memory but not saved shows up as a
// difference.
QString TestBookmarkDialog::savedShape() const
{
    const QDomDocument document = VelTest::parseXml(QString::fromUtf8(readFile(m_path)));
    return shape(VelBookmarkGroup(document.documentElement()));
}

// modes() and folderTree() compare icons by theme name, which would depend on the machine without
// a theme of the test's own. The four names here are the ones they expect; a check of another icon
// needs its name added.
void TestBookmarkDialog::initTestCase()
{
    VelTest::installIconTheme(m_dir.filePath(QStringLiteral("icons")),
        { QStringLiteral("bookmarks"), QStringLiteral("bookmark-new"), QStringLiteral("folder-new"),
            QStringLiteral("folder-bookmarks") });
}

void TestBookmarkDialog::init()
{
    // A fresh file per test: managers live as long as the application.
    m_path = m_dir.filePath(QStringLiteral("bookmarks-%1.xml").arg(++m_count));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(collection), qint64(collection.size()));
    file.close();
    // Asked for after the file is written and closed, so that the manager finds the whole
    // collection when it reads it.
    m_manager = VelBookmarkManager::managerForFile(m_path, QStringLiteral("dialogtest"));
    // Checks the test's own starting point: if collection and originalShape no longer match, it
    // fails here and not in some later comparison.
    QCOMPARE(shape(m_manager->root()), originalShape);
}

// Tells modes() which method of the dialog a row calls. The values travel through an int column,
// which needs no meta type registered for the enum.
enum EntryPoint { Edit, Add, AddList, Select, Create };

void TestBookmarkDialog::modes_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("okIcon");
    QTest::addColumn<int>("newFolderButtons");
    QTest::addColumn<QString>("visible");

    // Selecting and creating a folder leave the OK button as it comes. Its text depends on
    // platform and language, so the expected value is read from a fresh button box.
    const QString defaultOk
        = QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text();
    QTest::newRow("edit bookmark") << int(Edit) << "Bookmark Properties"
                                   << "Update" << QString() << 0 << "name,location,comment";
    QTest::newRow("add bookmark") << int(Add) << "Add Bookmark"
                                  << "Add"
                                  << "bookmark-new" << 1 << "name,location,comment,tree";
    QTest::newRow("add bookmarks") << int(AddList) << "Add Bookmarks"
                                   << "Add"
                                   << "bookmark-new" << 1 << "name,comment,tree";
    QTest::newRow("select folder")
        << int(Select) << "Select Folder" << defaultOk << QString() << 1 << "tree";
    QTest::newRow("new folder") << int(Create) << "New Folder" << defaultOk << QString() << 0
                                << "name,comment,tree";
}

// Opens the dialog by the row's entry point, compares its look while it runs, then cancels it. The
// checks sit in an answer and would be skipped silently if the dialog did not run, which is why
// ran is verified afterwards.
void TestBookmarkDialog::modes()
{
    QFETCH(int, entry);
    QFETCH(QString, title);
    QFETCH(QString, okText);
    QFETCH(QString, okIcon);
    QFETCH(int, newFolderButtons);
    QFETCH(QString, visible);

    const QByteArray before = readFile(m_path);
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    bool ran = false;
    whenShown([&](VelBookmarkDialog *shown) {
        ran = true;
        QCOMPARE(shown, &dialog);
        QVERIFY(shown->isModal());
        QCOMPARE(shown->windowTitle(), title);
        QPushButton *ok = buttonBox(shown)->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), okText);
        QCOMPARE(ok->icon().name(), okIcon);
        // The leading :: reaches the helper function, which the fetched column of the same name
        // hides here.
        QCOMPARE(::newFolderButtons(shown).size(), newFolderButtons);
        for (QPushButton *button : ::newFolderButtons(shown)) {
            QCOMPARE(button->icon().name(), QStringLiteral("folder-new"));
            QCOMPARE(buttonBox(shown)->buttonRole(button), QDialogButtonBox::ActionRole);
        }
        QCOMPARE(visibleParts(shown), visible);
        for (QLineEdit *edit : shown->findChildren<QLineEdit *>())
            QVERIFY(edit->minimumWidth() >= 300);
        grab(shown,
            QString::fromLatin1(QTest::currentDataTag())
                .replace(QLatin1Char(' '), QLatin1Char('-')));
        buttonBox(shown)->button(QDialogButtonBox::Cancel)->click();
    });
    const VelBookmark a = find(QStringLiteral("/1/0"));
    switch (entry) {
    case Edit:
        QVERIFY(dialog.editBookmark(a).isNull());
        break;
    case Add:
        QVERIFY(dialog
                    .addBookmark(QStringLiteral("Example & Co"),
                        QUrl(QStringLiteral("http://example.com/")), QStringLiteral("text-html"))
                    .isNull());
        break;
    case AddList:
        QVERIFY(dialog.addBookmarks({}, QStringLiteral("Tabs")).isNull());
        break;
    case Select:
        QVERIFY(dialog.selectFolder().isNull());
        break;
    case Create:
        QVERIFY(dialog.createNewFolder(QStringLiteral("Folder")).isNull());
        break;
    }
    QVERIFY(ran);
    // Cancelling must leave no trace. Comparing bytes also catches a rewrite of the file that
    // keeps its shape but changes its formatting.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(readFile(m_path), before);
}

// The first run reads the tree and is rejected by whenShown(). Five more runs of the same dialog
// pick the items one by one by text and check which folder selectFolder() returns, so the tree
// must also be usable again after earlier runs.
void TestBookmarkDialog::folderTree()
{
    VelBookmarkDialog dialog(m_manager);
    QStringList items;
    whenShown([&](VelBookmarkDialog *shown) {
        QTreeWidget *folders = tree(shown);
        QCOMPARE(folders->columnCount(), 1);
        QVERIFY(folders->isHeaderHidden());
        QVERIFY(!folders->isSortingEnabled());
        QCOMPARE(folders->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(folders->topLevelItemCount(), 1);
        // Bookmarks and separators are left out, folders keep the order of the file, nothing is
        // collapsed and the long title is not cut.
        QCOMPARE(treeShape(folders->topLevelItem(0)),
            QStringLiteral("Bookmarks[A[A1],B,") + longTitle + QLatin1Char(']'));
        QCOMPARE(folders->currentItem(), folders->topLevelItem(0));
        QVERIFY(folders->topLevelItem(0)->isSelected());
        QCOMPARE(folders->topLevelItem(0)->icon(0).name(), QStringLiteral("bookmarks"));
        QCOMPARE(findItem(folders, QStringLiteral("A1"))->icon(0).name(),
            QStringLiteral("folder-bookmarks"));
        for (QTreeWidgetItemIterator it(folders); *it; ++it)
            items.append((*it)->text(0));
    });
    QVERIFY(dialog.selectFolder().isNull());
    QCOMPARE(items.size(), 5);

    // Each item leads back to its own folder.
    for (const QString &text : qAsConst(items)) {
        whenShown([&](VelBookmarkDialog *shown) {
            QTreeWidgetItem *item = findItem(tree(shown), text);
            QVERIFY(item);
            tree(shown)->setCurrentItem(item);
            accept(shown);
        });
        const VelBookmarkGroup chosen = dialog.selectFolder();
        QVERIFY(chosen.isGroup());
        // The tree calls the root folder "Bookmarks", which is not a title in the file, so the
        // root is recognized by having no parent.
        QCOMPARE(chosen.hasParent() ? chosen.fullText() : QStringLiteral("Bookmarks"), text);
    }
}

// parent is where the caller asks the bookmark to go: null for nowhere in particular, an address
// in the manager's collection, an address after "other:" in a second document, or "detached" for a
// folder outside any tree. current is the item the dialog should preselect for it, and saved is
// the file's shape after accepting.
void TestBookmarkDialog::addBookmarkPlacement_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("saved");

    const QString atRoot = originalShape + QStringLiteral(",New Bookmark");
    QTest::newRow("no parent") << QString() << "Bookmarks" << atRoot;
    QTest::newRow("nested folder")
        << "/1/2"
        << "A1"
        << QStringLiteral("R,A[a,-,A1[a1,New Bookmark]],-,B[],") + longTitle + QStringLiteral("[]");
    QTest::newRow("folder with a long title")
        << "/4" << longTitle
        << QStringLiteral("R,A[a,-,A1[a1]],-,B[],") + longTitle + QStringLiteral("[New Bookmark]");
    // Not folders: the nearest folder on the way is the one chosen.
    QTest::newRow("bookmark in a folder")
        << "/1/0"
        << "A"
        << QStringLiteral("R,A[a,-,A1[a1],New Bookmark],-,B[],") + longTitle + QStringLiteral("[]");
    QTest::newRow("separator at the top") << "/2"
                                          << "Bookmarks" << atRoot;
    // Folders of another document: addresses the tree does not hold.
    QTest::newRow("address below a folder, not in the tree")
        << "other:/1/5"
        << "A"
        << QStringLiteral("R,A[a,-,A1[a1],New Bookmark],-,B[],") + longTitle + QStringLiteral("[]");
    // The row above falls back from /1/5 to /1, which is A. For /9 the nearest folder on the way
    // is the root, so the bookmark goes after the last top-level entry.
    QTest::newRow("address past the last entry") << "other:/9"
                                                 << "Bookmarks" << atRoot;
    QTest::newRow("detached folder") << "detached"
                                     << "Bookmarks" << atRoot;
}

// The answer accepts without touching the tree, so the bookmark has to land in the folder that was
// preselected.
void TestBookmarkDialog::addBookmarkPlacement()
{
    QFETCH(QString, parent);
    QFETCH(QString, current);
    QFETCH(QString, saved);

    // Ten folders, with one more inside the second, so that any address of up
    // to two levels below ten names a folder of this document.
    const QDomDocument other = VelTest::parseXml(QStringLiteral(
        "<xbel><folder/><folder><folder/><folder/><folder/><folder/><folder/><folder/></folder>"
        "<folder/><folder/><folder/><folder/><folder/><folder/><folder/><folder/></xbel>"));
    QDomDocument detachedDocument;
    VelBookmark parentBookmark;
    if (parent.startsWith(QLatin1String("other:"))) {
        QDomElement element = other.documentElement();
        // Follows the address one level per part. For /1/5 it takes the root's first child and
        // goes one sibling on, then takes that folder's first child and goes five on, to its sixth
        // and last. Plain elements can be counted because this document holds nothing but folders;
        // the comparison after the loop makes sure VelBookmark numbers them alike.
        for (const QString &part : parent.mid(6).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            element = element.firstChildElement();
            for (int i = 0; i < part.toInt(); ++i)
                element = element.nextSiblingElement();
        }
        parentBookmark = VelBookmark(element);
        QCOMPARE(parentBookmark.address(), parent.mid(6));
    } else if (parent == QLatin1String("detached")) {
        parentBookmark = VelBookmark(detachedDocument.createElement(QStringLiteral("folder")));
    } else if (!parent.isNull()) {
        parentBookmark = find(parent);
    }

    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    QString currentGroupAddress;
    whenShown([&](VelBookmarkDialog *shown) {
        QTreeWidget *folders = tree(shown);
        QVERIFY(folders->currentItem());
        QCOMPARE(folders->currentItem()->text(0), current);
        // An empty name brings in the title "New Bookmark", which is why the expected shapes hold
        // that and not "Page".
        field(shown, QStringLiteral("Name:"))->clear();
        accept(shown);
    });
    const VelBookmark added = dialog.addBookmark(
        QStringLiteral("Page"), QUrl(QStringLiteral("http://page/")), QString(), parentBookmark);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!added.isNull());
    QCOMPARE(added.fullText(), QStringLiteral("New Bookmark"));
    QCOMPARE(added.url(), QUrl(QStringLiteral("http://page/")));
    QCOMPARE(savedShape(), saved);
    QCOMPARE(changed.count(), 1);
    // The signal carries the address of the folder that gained an entry, not that of the new
    // bookmark.
    QCOMPARE(changed.first().first().toString(), added.parentGroup().address());
}

// location is what the answer types into the Location field; null leaves the field as the dialog
// filled it. url is what must then be read back from the file.
void TestBookmarkDialog::addBookmarkFields_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("comment");

    QTest::newRow("as given") << QString() << QUrl(QStringLiteral("http://example.com/?a=1&b=2"))
                              << QString();
    QTest::newRow("edited, with a comment")
        << "http://example.com/a b" << QUrl(QStringLiteral("http://example.com/a%20b"))
        << "read later";
    // A lone "%" is escaped alone; the escape beside it stays as typed.
    QTest::newRow("typed with a lone %")
        << "javascript:var%20y='%'" << QUrl(QStringLiteral("javascript:var%20y='%25'"))
        << QString();
}

// Follows the values from the arguments through the fields into the file. The "&" in the name and
// in the query must come through unchanged, although XML has to escape it.
void TestBookmarkDialog::addBookmarkFields()
{
    QFETCH(QString, location);
    QFETCH(QUrl, url);
    QFETCH(QString, comment);

    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        QCOMPARE(field(shown, QStringLiteral("Name:"))->text(), QStringLiteral("Example & Co"));
        QCOMPARE(field(shown, QStringLiteral("Location:"))->text(),
            QStringLiteral("http://example.com/?a=1&b=2"));
        QCOMPARE(field(shown, QStringLiteral("Comment:"))->text(), QString());
        if (!location.isNull())
            field(shown, QStringLiteral("Location:"))->setText(location);
        field(shown, QStringLiteral("Comment:"))->setText(comment);
        accept(shown);
    });
    const VelBookmark added = dialog.addBookmark(QStringLiteral("Example & Co"),
        QUrl(QStringLiteral("http://example.com/?a=1&b=2")), QStringLiteral("text-html"),
        find(QStringLiteral("/3")));
    QCOMPARE(added.parentGroup(), find(QStringLiteral("/3")).toGroup());

    // What the file holds, read back.
    const QDomDocument saved = VelTest::parseXml(QString::fromUtf8(readFile(m_path)));
    // elementsByTagName() lists folders in document order, nested ones included: A is 0, A1 is 1,
    // B is 2. Item 2 is thus the folder at /3, and since B was empty, its first bookmark is the
    // new one.
    const VelBookmark stored(saved.documentElement()
                                 .elementsByTagName(QStringLiteral("folder"))
                                 .item(2)
                                 .firstChildElement(QStringLiteral("bookmark")));
    QCOMPARE(stored.fullText(), QStringLiteral("Example & Co"));
    QCOMPARE(stored.url(), url);
    QCOMPARE(stored.icon(), QStringLiteral("text-html"));
    QCOMPARE(stored.description(), comment);
}

// name is entered in the prompt, with null to cancel it. signalled is null when no signal may come
// and empty when the root changed, whose address is the empty string; the test tells the two apart
// with isNull().
void TestBookmarkDialog::newFolderButton_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("signalled");
    QTest::addColumn<QString>("tree");

    const QString plainTree = QStringLiteral("Bookmarks[A[A1],B,") + longTitle + QLatin1Char(']');
    QTest::newRow("in a folder") << "A"
                                 << "Work"
                                 << "Create New Bookmark Folder in A|New folder:"
                                 << QStringLiteral("R,A[a,-,A1[a1],Work[]],-,B[],") + longTitle
            + QStringLiteral("[]")
                                 << "/1"
                                 << QStringLiteral("Bookmarks[A[A1,Work],B,") + longTitle
            + QStringLiteral("]");
    // The prompt cuts the title to 40 characters: 20 from the start, the ellipsis and 19 from the
    // end. The empty name is kept, so the new folder is "[]" inside its parent's brackets, giving
    // "[[]]" in the file. In the tree it is a child without text, giving "[]".
    QTest::newRow("in a folder with a long title, no name")
        << longTitle << ""
        << QStringLiteral("Create New Bookmark Folder in A folder whose title\u2026st forty "
                          "characters|New folder:")
        << QStringLiteral("R,A[a,-,A1[a1]],-,B[],") + longTitle + QStringLiteral("[[]]") << "/4"
        << QStringLiteral("Bookmarks[A[A1],B,") + longTitle + QStringLiteral("[]]");
    QTest::newRow("at the top") << "Bookmarks"
                                << "Top"
                                << "Create New Bookmark Folder|New folder:"
                                << originalShape + QStringLiteral(",Top[]") << ""
                                << QStringLiteral("Bookmarks[A[A1],B,") + longTitle
            + QStringLiteral(",Top]");
    QTest::newRow("prompt cancelled")
        << "B" << QString() << "Create New Bookmark Folder in B|New folder:" << originalShape
        << QString() << plainTree;
}

// Two modal runs are nested: whenShown() answers the dialog, and from within that answer
// clickNewFolder() answers the prompt. Nothing is clicked afterwards, so the dialog is rejected
// and addBookmark() returns null. Whatever changed in the file therefore comes from the button
// alone.
void TestBookmarkDialog::newFolderButton()
{
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(QString, prompt);
    QFETCH(QString, saved);
    QFETCH(QString, signalled);
    QFETCH(QString, tree);

    const QByteArray before = readFile(m_path);
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        QTreeWidget *folders = ::tree(shown);
        folders->setCurrentItem(findItem(folders, current));
        QCOMPARE(clickNewFolder(shown, name), prompt);
        QCOMPARE(treeShape(folders->topLevelItem(0)), tree);
        // The new folder is current, below the folder it was made in.
        QTreeWidgetItem *item = folders->currentItem();
        if (name.isNull()) {
            QCOMPARE(item->text(0), current);
        } else {
            QCOMPARE(item->text(0), name);
            QVERIFY(item->parent());
            QCOMPARE(item->parent()->text(0), current);
        }
        // The dialog's own run is cancelled; the folder is saved already.
    });
    QVERIFY(
        dialog.addBookmark(QStringLiteral("Page"), QUrl(QStringLiteral("http://page/")), QString())
            .isNull());
    QCOMPARE(savedShape(), saved);
    if (signalled.isNull()) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(readFile(m_path), before);
    } else {
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), signalled);
    }
}

void TestBookmarkDialog::addBookmarks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("saved");

    // Without a name the new folder is called "New Folder". The pages become its entries in the
    // order of the list.
    QTest::newRow("no name") << QString() << true
                             << QStringLiteral(
                                    "R,A[a,-,A1[a1]],-,B[New Folder[One,Two & more,Three]],")
            + longTitle + QStringLiteral("[]");
    QTest::newRow("named") << "Tabs" << true
                           << QStringLiteral("R,A[a,-,A1[a1]],-,B[Tabs[One,Two & more,Three]],")
            + longTitle + QStringLiteral("[]");
    QTest::newRow("cancelled") << "Tabs" << false << originalShape;
}

// The caller passes A as the parent, but the answer picks B, and the accepted rows expect the
// folder in B: the item that is current on accepting counts, not the argument.
void TestBookmarkDialog::addBookmarks()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, saved);

    const QList<VelBookmarkOwner::FutureBookmark> pages {
        { QStringLiteral("One"), QUrl(QStringLiteral("http://one/")), QStringLiteral("text-html") },
        { QStringLiteral("Two & more"), QUrl(QStringLiteral("http://two/")), QString() },
        { QStringLiteral("Three"), QUrl(QStringLiteral("file:///tmp/three.txt")),
            QStringLiteral("text-plain") },
    };
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        QCOMPARE(field(shown, QStringLiteral("Name:"))->text(), name);
        field(shown, QStringLiteral("Comment:"))->setText(QStringLiteral("from the tabs"));
        tree(shown)->setCurrentItem(findItem(tree(shown), QStringLiteral("B")));
        if (accepted)
            accept(shown);
    });
    const VelBookmarkGroup folder
        = dialog.addBookmarks(pages, name, find(QStringLiteral("/1")).toGroup());
    QCOMPARE(savedShape(), saved);
    if (!accepted) {
        QVERIFY(folder.isNull());
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(folder.parentGroup(), find(QStringLiteral("/3")).toGroup());
    QCOMPARE(folder.description(), QStringLiteral("from the tabs"));
    // The shape compared above has fixed the number of pages at three, so i stays within the list.
    // Icons are compared just for pages that were given one, which leaves open what is stored for
    // the second.
    int i = 0;
    for (VelBookmark page = folder.first(); !page.isNull(); page = folder.next(page), ++i) {
        QCOMPARE(page.url(), pages.at(i).url());
        if (!pages.at(i).icon().isEmpty())
            QCOMPARE(page.icon(), pages.at(i).icon());
    }
    // One signal covers the folder and its three pages together.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("/3"));
}

// A null location marks a folder, whose Location row must be hidden and is not typed into.
// signalled is the address of the entry's parent: /1 for /1/0, and the root's empty address for
// /3. Null there belongs to the cancelled row.
void TestBookmarkDialog::editBookmark_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("signalled");

    QTest::newRow("bookmark") << "/1/0" << true << "http://a/"
                              << "about a"
                              << "name,location,comment"
                              << "/1";
    QTest::newRow("bookmark, cancelled") << "/1/0" << false << "http://a/"
                                         << "about a"
                                         << "name,location,comment" << QString();
    QTest::newRow("folder") << "/3" << true << QString() << "old"
                            << "name,comment"
                            << "";
    QTest::newRow("nested folder") << "/1/2" << true << QString() << QString() << "name,comment"
                                   << "/1";
}

// The cancelled row types the same new texts as the others before it is rejected, which shows that
// the fields do not reach the bookmark until the dialog is accepted.
void TestBookmarkDialog::editBookmark()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QFETCH(QString, location);
    QFETCH(QString, comment);
    QFETCH(QString, visible);
    QFETCH(QString, signalled);

    const VelBookmark bookmark = find(address);
    const QString title = bookmark.fullText();
    const QByteArray before = readFile(m_path);
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        QCOMPARE(visibleParts(shown), visible);
        QCOMPARE(field(shown, QStringLiteral("Name:"))->text(), title);
        QCOMPARE(field(shown, QStringLiteral("Location:"))->text(), location);
        QCOMPARE(field(shown, QStringLiteral("Comment:"))->text(), comment);
        field(shown, QStringLiteral("Name:"))->setText(QStringLiteral("Renamed & moved"));
        if (!location.isNull())
            field(shown, QStringLiteral("Location:"))
                ->setText(QStringLiteral("https://elsewhere/"));
        field(shown, QStringLiteral("Comment:"))->setText(QStringLiteral("new comment"));
        if (accepted)
            accept(shown);
    });
    const VelBookmark result = dialog.editBookmark(bookmark);
    if (!accepted) {
        QVERIFY(result.isNull());
        QCOMPARE(bookmark.fullText(), title);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(readFile(m_path), before);
        return;
    }
    QCOMPARE(result, bookmark);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), signalled);

    const QDomDocument saved = VelTest::parseXml(QString::fromUtf8(readFile(m_path)));
    // Find the edited entry in the file by its address.
    QDomElement element = saved.documentElement();
    // For /1/2 the first part goes from R one on to A, the second from a past the separator to A1.
    // first() and next() count separators as entries but pass over the title element, which
    // counting plain child elements would not.
    for (const QString &part : address.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        VelBookmarkGroup group(element);
        VelBookmark entry = group.first();
        for (int i = 0; i < part.toInt(); ++i)
            entry = group.next(entry);
        element = entry.internalElement();
    }
    const VelBookmark stored(element);
    QCOMPARE(stored.fullText(), QStringLiteral("Renamed & moved"));
    QCOMPARE(stored.description(), QStringLiteral("new comment"));
    // Looks for the attribute itself instead of comparing URLs, so that an href with an empty
    // value would be caught too.
    if (location.isNull())
        QVERIFY2(!element.hasAttribute(QStringLiteral("href")), "a folder was given a location");
    else
        QCOMPARE(stored.url(), QUrl(QStringLiteral("https://elsewhere/")));
}

// pick is the item to choose, with null to keep the preselected one. In chosen, null means that no
// folder is returned, while the empty string is the root's address.
void TestBookmarkDialog::selectFolder_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("no parent, untouched") << QString() << QString() << true << "";
    QTest::newRow("nested parent, untouched") << "/1/2" << QString() << true << "/1/2";
    QTest::newRow("another folder picked") << "/1/2"
                                           << "B" << true << "/3";
    QTest::newRow("cancelled") << "/1/2"
                               << "B" << false << QString();
}

// Choosing a folder must change nothing: even an accepted run may not signal, save or alter the
// collection in memory.
void TestBookmarkDialog::selectFolder()
{
    QFETCH(QString, parent);
    QFETCH(QString, pick);
    QFETCH(bool, accepted);
    QFETCH(QString, chosen);

    const QByteArray before = readFile(m_path);
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        if (!pick.isNull())
            tree(shown)->setCurrentItem(findItem(tree(shown), pick));
        if (accepted)
            accept(shown);
    });
    const VelBookmarkGroup result
        = dialog.selectFolder(parent.isNull() ? VelBookmark() : find(parent));
    if (chosen.isNull())
        QVERIFY(result.isNull());
    else
        QCOMPARE(result, find(chosen).toGroup());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(readFile(m_path), before);
    QCOMPARE(shape(m_manager->root()), originalShape);
}

// An empty name becomes "New Folder" here, whereas the prompt behind the New Folder button keeps
// it empty, as newFolderButton_data() expects.
void TestBookmarkDialog::createNewFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("saved");

    QTest::newRow("named") << "Work" << true
                           << QStringLiteral("R,A[a,-,A1[a1],Work[]],-,B[],") + longTitle
            + QStringLiteral("[]");
    QTest::newRow("no name") << "" << true
                             << QStringLiteral("R,A[a,-,A1[a1],New Folder[]],-,B[],") + longTitle
            + QStringLiteral("[]");
    QTest::newRow("cancelled") << "Work" << false << originalShape;
}

void TestBookmarkDialog::createNewFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, saved);

    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        // The tree starts at the parent that was passed, /1, and is left alone, so an accepted
        // folder goes into A.
        QCOMPARE(tree(shown)->currentItem()->text(0), QStringLiteral("A"));
        QCOMPARE(field(shown, QStringLiteral("Name:"))->text(), name);
        field(shown, QStringLiteral("Comment:"))->setText(QStringLiteral("for work"));
        if (accepted)
            accept(shown);
    });
    const VelBookmarkGroup folder = dialog.createNewFolder(name, find(QStringLiteral("/1")));
    QCOMPARE(savedShape(), saved);
    if (!accepted) {
        QVERIFY(folder.isNull());
        QCOMPARE(changed.count(), 0);
        return;
    }
    QVERIFY(folder.isGroup());
    QCOMPARE(folder.fullText(), name.isEmpty() ? QStringLiteral("New Folder") : name);
    QCOMPARE(folder.description(), QStringLiteral("for work"));
    QCOMPARE(folder.parentGroup(), find(QStringLiteral("/1")).toGroup());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("/1"));
}

// Runs three tasks on one dialog. Selecting hides the name, location and comment rows, adding
// needs them back, and editing hides the location and the tree. The contents must follow the task
// as well: A1 is current although B was chosen before, and the name field then reads B, not
// "Page".
void TestBookmarkDialog::reusedDialog()
{
    VelBookmarkDialog dialog(m_manager);
    whenShown([](VelBookmarkDialog *shown) { accept(shown); });
    QCOMPARE(dialog.selectFolder(find(QStringLiteral("/3"))), find(QStringLiteral("/3")).toGroup());

    // A later task shows the rows it needs, whatever the earlier one hid.
    whenShown([](VelBookmarkDialog *shown) {
        QCOMPARE(visibleParts(shown), QStringLiteral("name,location,comment,tree"));
        QCOMPARE(tree(shown)->currentItem()->text(0), QStringLiteral("A1"));
        accept(shown);
    });
    const VelBookmark added = dialog.addBookmark(QStringLiteral("Page"),
        QUrl(QStringLiteral("http://page/")), QString(), find(QStringLiteral("/1/2")));
    QCOMPARE(added.fullText(), QStringLiteral("Page"));

    whenShown([](VelBookmarkDialog *shown) {
        QCOMPARE(visibleParts(shown), QStringLiteral("name,comment"));
        QCOMPARE(field(shown, QStringLiteral("Name:"))->text(), QStringLiteral("B"));
        accept(shown);
    });
    QCOMPARE(dialog.editBookmark(find(QStringLiteral("/3"))), find(QStringLiteral("/3")));
    QCOMPARE(savedShape(),
        QStringLiteral("R,A[a,-,A1[a1,Page]],-,B[],") + longTitle + QStringLiteral("[]"));
}

// The dialog is opened for A1, and the answer deletes A, the folder around it, once the tree is
// already filled. Accepting then meets an item whose folder no longer exists.
void TestBookmarkDialog::folderGoneWhileOpen()
{
    VelBookmarkDialog dialog(m_manager);
    whenShown([&](VelBookmarkDialog *shown) {
        QCOMPARE(tree(shown)->currentItem()->text(0), QStringLiteral("A1"));
        // Another part of the program removes the folder meanwhile.
        m_manager->root().deleteBookmark(find(QStringLiteral("/1")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("couldn't find item")));
        // QtTest fails a test when a message it was told to ignore does not arrive, so both
        // warnings are required here, not merely tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("folder is gone")));
        accept(shown);
    });
    const VelBookmark added = dialog.addBookmark(QStringLiteral("Page"),
        QUrl(QStringLiteral("http://page/")), QString(), find(QStringLiteral("/1/2")));
    // Not lost: it lands at the top.
    QCOMPARE(added.parentGroup(), m_manager->root());
    QCOMPARE(savedShape(), QStringLiteral("R,-,B[],") + longTitle + QStringLiteral("[],Page"));
}

// No entry point has given the dialog a task, so accepting just closes it, with no signal and an
// untouched file. whenShown() is not needed, as nothing runs modally.
void TestBookmarkDialog::acceptWithoutEntryPoint()
{
    const QByteArray before = readFile(m_path);
    QSignalSpy changed(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(readFile(m_path), before);
}

// With a null manager addBookmark() must return null by itself, after a warning and without
// showing a dialog; no answer is queued for one. The slot newFolderButton is invoked by name, so
// renaming it makes that check fail.
void TestBookmarkDialog::noManager()
{
    VelBookmarkDialog dialog(nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no bookmark manager")));
    QVERIFY(
        dialog.addBookmark(QStringLiteral("Page"), QUrl(QStringLiteral("http://page/")), QString())
            .isNull());
    QVERIFY(!dialog.isVisible());
    // Nothing to save into: both only close or do nothing.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "newFolderButton"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

VELTEST_MAIN(TestBookmarkDialog)

#include "tst_bookmarkdialog.moc"
