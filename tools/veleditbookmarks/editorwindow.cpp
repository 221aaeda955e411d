/*
 * Joins the bookmark tree, its property fields, the search line, the link checker and the sync in
 * one main window. Commands read the chosen entries from the view as DOM elements and hand changes
 * to the session, whose undo stack groups the larger ones into macros. Signals of the selection,
 * the model and the undo stack lead back to two methods that bring the actions and the property
 * fields up to date. Elements, not indexes, are carried across a change, because rows move. The
 * actions are looked up by name, so they must be created before the first update.
 */
#include "editorwindow.h"

#include "editorcommands.h"
#include "editormodel.h"

#include <velbookmarks.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>

EditorView::EditorView(QWidget *parent)
    : QTreeView(parent)
{ }

void EditorView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectionModel()->selectedRows();
    if (indexes.isEmpty() || !session)
        return;
    QList<QDomElement> dragged;
    // Elements are kept instead of indexes: exec runs an event loop of its own, in which a drop
    // can rearrange the rows and leave plain indexes stale.
    for (const QModelIndex &index : indexes)
        dragged.append(session->model()->element(index));
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    // The history's position tells the two kinds of move apart. If it stands at 4 and a drop into
    // this tree pushes a command, it is 5 afterwards and nothing more is removed; if it is still 4
    // after a move, the entries went elsewhere and are removed here.
    const int before = session->undoStack()->index();
    const Qt::DropAction action = drag->exec(supportedActions, Qt::MoveAction);
    // A move into this tree is a command already; a move into another
    // program takes the entries out of this collection.
    if (action == Qt::MoveAction && session->undoStack()->index() == before)
        session->remove(dragged, tr("Move Out"));
}

// The order of the steps matters: the view gets its model before its selection is listened to, and
// the actions exist before anything can update them. The widgets made here without a parent get
// one when they are put into a layout, the splitter or the status bar.
EditorWindow::EditorWindow(
    VelBookmarkManager *manager, const EditorOptions &options, QWidget *parent)
    : QMainWindow(parent)
    , m_session(new EditorSession(manager, this))
    , m_options(options)
    , m_view(new EditorView)
    , m_search(new QLineEdit)
    , m_title(new QLineEdit)
    , m_url(new QLineEdit)
    , m_comment(new QLineEdit)
    , m_added(new QLabel)
    , m_visited(new QLabel)
    , m_visits(new QLabel)
    , m_statusText(new QLabel)
    , m_progress(new QProgressBar)
    , m_cancel(new QPushButton(tr("Cancel")))
    , m_checker(new LinkChecker(this))
    , m_sync(new VelBookmarkSync(manager, this))
    , m_syncState(new QLabel)
{
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowTitle(options.caption.isEmpty()
            ? tr("Bookmark Editor - %1").arg(QFileInfo(manager->path()).fileName())
            : options.caption);

    // startDrag does nothing while the view has no session.
    m_view->session = m_session;
    m_view->setObjectName(QStringLiteral("tree"));
    // Setting a model gives the view a new selection model, so the connections to selectionModel()
    // further down have to come after this line.
    m_view->setModel(m_session->model());
    // The view may then take the height of one row for all instead of asking row by row, which
    // counts in folders with very many entries.
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setDropIndicatorShown(true);
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->resizeSection(EditorModel::Title, 260);
    m_view->header()->resizeSection(EditorModel::Url, 240);
    m_view->header()->resizeSection(EditorModel::Comment, 120);

    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(tr("Search titles, URLs and comments"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &EditorWindow::searchChanged);

    auto *properties = new QWidget;
    properties->setObjectName(QStringLiteral("properties"));
    auto *form = new QFormLayout(properties);
    m_title->setObjectName(QStringLiteral("propertyTitle"));
    m_url->setObjectName(QStringLiteral("propertyUrl"));
    m_comment->setObjectName(QStringLiteral("propertyComment"));
    form->addRow(tr("&Title:"), m_title);
    form->addRow(tr("&URL:"), m_url);
    form->addRow(tr("&Comment:"), m_comment);
    form->addRow(tr("Added:"), m_added);
    form->addRow(tr("Last visited:"), m_visited);
    form->addRow(tr("Visits:"), m_visits);
    // editingFinished comes on Return and when the field loses the focus, so a typed change
    // reaches the session once and not with each letter. It also comes when nothing was typed;
    // propertyEdited sorts that out.
    connect(
        m_title, &QLineEdit::editingFinished, this, [this] { propertyEdited(EditorModel::Title); });
    connect(m_url, &QLineEdit::editingFinished, this, [this] { propertyEdited(EditorModel::Url); });
    connect(m_comment, &QLineEdit::editingFinished, this,
        [this] { propertyEdited(EditorModel::Comment); });

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_search);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_view);
    splitter->addWidget(properties);
    // Extra height goes to the tree; the properties keep the factor 0.
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter);
    setCentralWidget(central);

    m_progress->setObjectName(QStringLiteral("linkProgress"));
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    m_cancel->setObjectName(QStringLiteral("linkCancel"));
    m_cancel->hide();
    statusBar()->setSizeGripEnabled(false);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);
    m_syncState->setObjectName(QStringLiteral("syncState"));
    m_syncState->setText(tr("Not synced"));
    statusBar()->addPermanentWidget(m_syncState);
    connect(m_sync, &VelBookmarkSync::progress, this, [this] {
        m_syncState->setText(tr("Syncing…"));
        m_syncState->setToolTip(QString());
    });
    // syncNow switched its action off when the sync began; this turns it on again after a success,
    // as showSyncFailure does after a failure.
    connect(m_sync, &VelBookmarkSync::synced, this, [this] {
        m_syncState->setText(
            tr("Synced at %1").arg(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
        m_syncState->setToolTip(QString());
        updateSyncAction();
    });
    connect(m_sync, &VelBookmarkSync::failed, this, &EditorWindow::syncFailed);
    connect(m_cancel, &QPushButton::clicked, m_checker, &LinkChecker::cancel);
    connect(m_checker, &LinkChecker::checked, this, &EditorWindow::linkChecked);
    connect(m_checker, &LinkChecker::progress, this, [this](int done, int total) {
        // A progress bar whose minimum and maximum are both 0 shows a busy animation instead of a
        // value, hence at least 1.
        m_progress->setMaximum(qMax(1, total));
        m_progress->setValue(done);
        m_statusText->setText(tr("Checked %1 of %2 links").arg(done).arg(total));
    });
    // linkChecked takes each answered URL out of m_checkedAt, so the loop here meets only those
    // still without an answer. The map is emptied afterwards so that the next check does not start
    // with elements of this one.
    connect(m_checker, &LinkChecker::finished, this, [this] {
        // What a cancel left unasked shows so.
        for (auto it = m_checkedAt.cbegin(); it != m_checkedAt.cend(); ++it)
            model()->setLinkStatus(it.key(), tr("Not checked"), it.value());
        m_checkedAt.clear();
        m_progress->hide();
        m_cancel->hide();
        updateActions();
    });

    // updateActions uses most actions without a test for null, so they must be in m_actions before
    // any of the connections below can fire and before showAddress changes the selection.
    createActions();
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateActions();
        updateProperties();
    });
    // The current entry can move while the selection stays as it is, for instance with Ctrl and an
    // arrow key, and the property fields follow the current entry.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &EditorWindow::updateProperties);
    // An edit in the tree, or its undo, changes the texts without touching the selection, so the
    // fields have to listen to the model as well.
    connect(m_session->model(), &QAbstractItemModel::dataChanged, this,
        &EditorWindow::updateProperties);
    // A reset, or a folder's new order, may take the current entry away
    // without a signal of the selection.
    auto refresh = [this] {
        updateActions();
        updateProperties();
    };
    connect(m_session->model(), &QAbstractItemModel::modelReset, this, refresh);
    connect(m_session->model(), &QAbstractItemModel::layoutChanged, this, refresh);
    connect(m_session, &EditorSession::placed, this, &EditorWindow::select);
    connect(m_session->undoStack(), &QUndoStack::indexChanged, this, &EditorWindow::updateActions);
    connect(manager, &VelBookmarkManager::error, this, &EditorWindow::reportError);
    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { m_contextMenu->popup(m_view->viewport()->mapToGlobal(pos)); });

    if (!options.address.isEmpty())
        showAddress(options.address);
    // An empty window has sent no signal yet, so the first state is set by hand.
    updateActions();
    updateProperties();
    resize(900, 600);
}

EditorWindow::~EditorWindow()
{
    // The widgets and the history outlive this part of the window: hiding
    // moves the focus and the selection, which must not call back into it.
    const QList<QObject *> parts = findChildren<QObject *>();
    // This cuts the connections whose receiver is the window, including the lambdas that were
    // connected with the window as their context.
    for (QObject *part : parts)
        disconnect(part, nullptr, this, nullptr);
    // The manager is handed in from outside and need not be among the children found above, so its
    // error signal is cut separately.
    disconnect(m_session->manager(), nullptr, this, nullptr);
    // The dialog's refill uses the session and is connected with the dialog as its context, so the
    // loop above does not reach it. Deleting the dialog ends those connections while the session
    // is still there.
    delete m_duplicates;
}

EditorModel *EditorWindow::model() const
{
    return m_session->model();
}

// An unknown name gives null. The one action that may be absent is openInNewTab, which is made
// only with the browser option.
QAction *EditorWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

// Makes an action and files it under its name, which is both its object name and its key in
// m_actions, so names must be unique. A null slot means that the caller connects the action
// itself, as it does for lambdas and for receivers other than the window.
QAction *EditorWindow::addAction(QMenu *menu, const QString &name, const QString &text,
    const QKeySequence &shortcut, void (EditorWindow::*slot)())
{
    auto *act = new QAction(text, this);
    act->setObjectName(name);
    act->setShortcut(shortcut);
    act->setShortcutContext(Qt::WindowShortcut);
    if (slot)
        connect(act, &QAction::triggered, this, slot);
    menu->addAction(act);
    // The class name is needed because this class has an addAction of its own. The action belongs
    // to the window as well as to the menu.
    QMainWindow::addAction(act);
    m_actions.insert(name, act);
    return act;
}

// Offers only the candidates for which the factory really returns an importer; the one made for
// the test is destroyed at once. The order of the list is the order in the menu and among the file
// dialog's filters.
QStringList EditorWindow::importTypes()
{
    static const char *const candidates[]
        = { "xbel", "netscape", "mozilla", "opera", "ie", "chromium", "firefox" };
    QStringList types;
    for (const char *candidate : candidates) {
        const QString type = QLatin1String(candidate);
        if (std::unique_ptr<VelBookmarkImporterBase>(VelBookmarkImporterBase::factory(type)))
            types.append(type);
    }
    return types;
}

// Each name here has its branch in exportFile. A name added only here would show up in the menu
// and then be reported there as an unknown format.
QStringList EditorWindow::exportTypes()
{
    return { QStringLiteral("netscape"), QStringLiteral("mozilla"), QStringLiteral("opera"),
        QStringLiteral("ie") };
}

namespace {

// A type without a name of its own is shown as it is. These are free functions without a tr, so
// they borrow the window's and share its translation context.
QString typeName(const QString &type)
{
    if (type == QLatin1String("xbel"))
        return EditorWindow::tr("XBEL Bookmarks");
    if (type == QLatin1String("netscape"))
        return EditorWindow::tr("Netscape Bookmarks");
    if (type == QLatin1String("mozilla"))
        return EditorWindow::tr("Mozilla Bookmarks");
    if (type == QLatin1String("opera"))
        return EditorWindow::tr("Opera Hotlist");
    if (type == QLatin1String("ie"))
        return EditorWindow::tr("Internet Explorer Favorites");
    if (type == QLatin1String("chromium"))
        return EditorWindow::tr("Chromium Bookmarks");
    if (type == QLatin1String("firefox"))
        return EditorWindow::tr("Firefox Bookmarks");
    return type;
}

} // namespace

// Runs once, from the constructor, and needs the session, the link checker, the view and the
// options in place. The menus, the context menu and updateActions share the same action objects,
// so a change of the enabled state shows everywhere at once.
void EditorWindow::createActions()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    addAction(file, QStringLiteral("import"), tr("&Import..."), QKeySequence(Qt::CTRL | Qt::Key_I),
        nullptr);
    connect(
        action(QStringLiteral("import")), &QAction::triggered, this, [this] { transferAny(true); });
    addAction(file, QStringLiteral("export"), tr("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E),
        nullptr);
    connect(action(QStringLiteral("export")), &QAction::triggered, this,
        [this] { transferAny(false); });
    QMenu *imports = file->addMenu(tr("Import &From"));
    imports->setObjectName(QStringLiteral("importMenu"));
    for (const QString &type : importTypes()) {
        QAction *act = imports->addAction(tr("%1...").arg(typeName(type)));
        act->setObjectName(QLatin1String("import_") + type);
        // The type is captured by value because the loop variable is only a reference into a
        // temporary list that is gone when the action is triggered.
        connect(act, &QAction::triggered, this, [this, type] { importChosen(type); });
        m_actions.insert(act->objectName(), act);
    }
    QMenu *exports = file->addMenu(tr("Export &To"));
    exports->setObjectName(QStringLiteral("exportMenu"));
    for (const QString &type : exportTypes()) {
        QAction *act = exports->addAction(tr("%1...").arg(typeName(type)));
        act->setObjectName(QLatin1String("export_") + type);
        connect(act, &QAction::triggered, this, [this, type] { exportChosen(type); });
        m_actions.insert(act->objectName(), act);
    }
    file->addSeparator();
    addAction(file, QStringLiteral("syncNow"), tr("Sync &Now"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y), &EditorWindow::syncNow);
    // The configuration may be made by the command-line tool while the editor runs.
    connect(file, &QMenu::aboutToShow, this, &EditorWindow::updateSyncAction);
    // Needs syncNow in m_actions, so it stands after the call that adds it.
    updateSyncAction();
    file->addSeparator();
    addAction(
        file, QStringLiteral("quit"), tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr);
    connect(action(QStringLiteral("quit")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // The undo stack enables these two actions and sets their texts by itself, which is why
    // updateActions does not mention them.
    QAction *undo = m_session->undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_session->undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    QMainWindow::addAction(undo);
    QMainWindow::addAction(redo);
    m_actions.insert(QStringLiteral("undo"), undo);
    m_actions.insert(QStringLiteral("redo"), redo);
    edit->addSeparator();
    addAction(edit, QStringLiteral("cut"), tr("Cu&t"), QKeySequence::Cut, &EditorWindow::cut);
    addAction(edit, QStringLiteral("copy"), tr("&Copy"), QKeySequence::Copy, &EditorWindow::copy);
    addAction(
        edit, QStringLiteral("paste"), tr("&Paste"), QKeySequence::Paste, &EditorWindow::paste);
    addAction(edit, QStringLiteral("delete"), tr("&Delete"), QKeySequence(Qt::Key_Delete),
        &EditorWindow::removeSelected);
    edit->addSeparator();
    addAction(edit, QStringLiteral("rename"), tr("&Rename"), QKeySequence(Qt::Key_F2),
        &EditorWindow::renameCurrent);
    addAction(
        edit, QStringLiteral("editUrl"), tr("Change &URL"), QKeySequence(Qt::Key_F3), nullptr);
    connect(action(QStringLiteral("editUrl")), &QAction::triggered, this,
        [this] { editColumn(EditorModel::Url); });
    addAction(edit, QStringLiteral("editComment"), tr("Change C&omment"), QKeySequence(Qt::Key_F4),
        nullptr);
    connect(action(QStringLiteral("editComment")), &QAction::triggered, this,
        [this] { editColumn(EditorModel::Comment); });
    edit->addSeparator();
    addAction(edit, QStringLiteral("find"), tr("&Find"), QKeySequence::Find, nullptr);
    connect(action(QStringLiteral("find")), &QAction::triggered, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });

    QMenu *insert = menuBar()->addMenu(tr("&Insert"));
    addAction(insert, QStringLiteral("newBookmark"), tr("New &Bookmark"),
        QKeySequence(Qt::CTRL | Qt::Key_B), nullptr);
    addAction(insert, QStringLiteral("newFolder"), tr("New &Folder"),
        QKeySequence(Qt::CTRL | Qt::Key_N), nullptr);
    addAction(insert, QStringLiteral("newSeparator"), tr("New &Separator"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), nullptr);
    connect(action(QStringLiteral("newBookmark")), &QAction::triggered, this,
        [this] { insertNew(QStringLiteral("bookmark")); });
    connect(action(QStringLiteral("newFolder")), &QAction::triggered, this,
        [this] { insertNew(QStringLiteral("folder")); });
    connect(action(QStringLiteral("newSeparator")), &QAction::triggered, this,
        [this] { insertNew(QStringLiteral("separator")); });

    QMenu *folder = menuBar()->addMenu(tr("F&older"));
    QMenu *sort = folder->addMenu(tr("&Sort"));
    sort->setObjectName(QStringLiteral("sortMenu"));
    struct SortEntry
    {
        const char *name;
        QString text;
        int key;
        Qt::Key shortcut;
    };
    const SortEntry sorts[] = {
        { "sortByName", tr("By &Name"), EditorOperations::ByName, Qt::Key_1 },
        { "sortByUrl", tr("By &URL"), EditorOperations::ByUrl, Qt::Key_2 },
        { "sortByAdded", tr("By Date &Added"), EditorOperations::ByAdded, Qt::Key_3 },
        { "sortByVisited", tr("By &Last Visit"), EditorOperations::ByVisited, Qt::Key_4 },
    };
    for (const SortEntry &entry : sorts) {
        // Held as a constant of its own so that each lambda below keeps its key after the array of
        // entries is gone.
        const auto key = static_cast<EditorOperations::SortKey>(entry.key);
        addAction(sort, QLatin1String(entry.name), entry.text,
            QKeySequence(Qt::CTRL | Qt::ALT | entry.shortcut), nullptr);
        connect(action(QLatin1String(entry.name)), &QAction::triggered, this,
            [this, key] { sortFolder(key); });
    }
    sort->addSeparator();
    QAction *foldersFirst = addAction(sort, QStringLiteral("foldersFirst"), tr("&Folders First"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0), nullptr);
    foldersFirst->setCheckable(true);
    foldersFirst->setChecked(m_foldersFirst);
    // The switch only remembers the choice for the next sort; it does not reorder anything by
    // itself.
    connect(foldersFirst, &QAction::toggled, this, [this](bool on) { m_foldersFirst = on; });
    addAction(folder, QStringLiteral("duplicates"), tr("Find &Duplicates..."),
        QKeySequence(Qt::CTRL | Qt::Key_D), &EditorWindow::showDuplicates);
    addAction(folder, QStringLiteral("checkLinks"), tr("&Check Links"),
        QKeySequence(Qt::CTRL | Qt::Key_L), &EditorWindow::checkLinks);
    addAction(folder, QStringLiteral("cancelCheck"), tr("Cance&l Link Check"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), nullptr);
    connect(action(QStringLiteral("cancelCheck")), &QAction::triggered, m_checker,
        &LinkChecker::cancel);
    addAction(folder, QStringLiteral("updateRedirects"), tr("Update &Moved URLs"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), &EditorWindow::updateRedirects);

    QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
    addAction(viewMenu, QStringLiteral("expandAll"), tr("&Expand All"),
        QKeySequence(Qt::CTRL | Qt::Key_Plus), nullptr);
    connect(
        action(QStringLiteral("expandAll")), &QAction::triggered, m_view, &QTreeView::expandAll);
    addAction(viewMenu, QStringLiteral("collapseAll"), tr("&Collapse All"),
        QKeySequence(Qt::CTRL | Qt::Key_Minus), nullptr);
    connect(action(QStringLiteral("collapseAll")), &QAction::triggered, m_view,
        &QTreeView::collapseAll);
    // Without this option the action does not exist at all, neither here nor in the context menu,
    // so whoever looks it up has to expect null.
    if (m_options.browser) {
        viewMenu->addSeparator();
        addAction(viewMenu, QStringLiteral("openInNewTab"), tr("Open in New &Tab"),
            QKeySequence(Qt::CTRL | Qt::Key_Return), &EditorWindow::openInBrowser);
    }

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    if (m_options.browser) {
        m_contextMenu->addAction(action(QStringLiteral("openInNewTab")));
        m_contextMenu->addSeparator();
    }
    for (const char *name : { "newBookmark", "newFolder", "newSeparator" })
        m_contextMenu->addAction(action(QLatin1String(name)));
    m_contextMenu->addSeparator();
    for (const char *name : { "cut", "copy", "paste", "delete" })
        m_contextMenu->addAction(action(QLatin1String(name)));
    m_contextMenu->addSeparator();
    for (const char *name : { "rename", "editUrl", "editComment" })
        m_contextMenu->addAction(action(QLatin1String(name)));
    m_contextMenu->addSeparator();
    // The same submenu hangs in both menus, with the folders-first switch in it, so the two cannot
    // disagree.
    m_contextMenu->addMenu(sort);
    m_contextMenu->addAction(action(QStringLiteral("checkLinks")));
}

// Counts come from the selection, while the kind of entry comes from the current one. Cut, copy
// and delete take several entries; editing in place takes exactly one. Separators offer no title
// or comment to edit, and only bookmarks offer a URL.
void EditorWindow::updateActions()
{
    const QList<QDomElement> chosen = selectedEntries();
    const QDomElement current = currentEntry();
    const bool any = !chosen.isEmpty();
    const bool single = chosen.size() == 1;
    const QString tag = current.tagName();
    action(QStringLiteral("cut"))->setEnabled(any);
    action(QStringLiteral("copy"))->setEnabled(any);
    action(QStringLiteral("delete"))->setEnabled(any);
    action(QStringLiteral("rename"))->setEnabled(single && tag != QLatin1String("separator"));
    action(QStringLiteral("editUrl"))->setEnabled(single && tag == QLatin1String("bookmark"));
    action(QStringLiteral("editComment"))->setEnabled(single && tag != QLatin1String("separator"));
    action(QStringLiteral("cancelCheck"))->setEnabled(m_checker->isRunning());
    // linkChecked fills the redirects and updateRedirects empties them, so this action is on only
    // between the two.
    action(QStringLiteral("updateRedirects"))->setEnabled(!m_redirects.isEmpty());
    if (QAction *open = action(QStringLiteral("openInNewTab")))
        open->setEnabled(any);
}

// selectedRows reports a row only if all its columns are selected, which is why select marks each
// row up to its last column. The list then passes through the session's outermost, so that callers
// work on what that returns and not on the raw rows.
QList<QDomElement> EditorWindow::selectedEntries() const
{
    QList<QDomElement> list;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        const QDomElement el = model()->element(index);
        if (!el.isNull())
            list.append(el);
    }
    return EditorSession::outermost(list);
}

// The test is needed because the model answers an invalid index with the root element. Without it,
// having no current entry would look like having chosen the whole collection.
QDomElement EditorWindow::currentEntry() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return QDomElement();
    return model()->element(current);
}

// Gathers the rows into one selection and applies it in a single step, so listeners are not called
// for each entry. Entries without an index are left out, and if none has one, the selection and
// the current entry stay as they were.
void EditorWindow::select(const QList<QDomElement> &entries)
{
    QItemSelection selection;
    QModelIndex first;
    for (const QDomElement &el : entries) {
        const QModelIndex index = model()->indexOf(el);
        if (!index.isValid())
            continue;
        if (!first.isValid())
            first = index;
        // Opens the folders above the entry up to the top; a row inside a closed folder would be
        // selected out of sight.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            m_view->expand(up);
        // The range covers the whole row, or selectedRows would not report it.
        selection.select(index, index.sibling(index.row(), EditorModel::ColumnCount - 1));
    }
    if (!first.isValid())
        return;
    // Moves the current entry without changing the selection; the next line then replaces the
    // selection as a whole. With one of the selecting flags, the first entry would be selected by
    // itself in between.
    m_view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(first);
}

// The root element has no row, so finding it counts as not found. True means that the address
// leads to an entry; if that entry has no index, select leaves the view as it is.
bool EditorWindow::showAddress(const QString &address)
{
    const VelBookmark bookmark = m_session->manager()->findByAddress(address);
    if (bookmark.isNull() || bookmark.internalElement() == m_session->rootElement())
        return false;
    select({ bookmark.internalElement() });
    return true;
}

// Fills the fields from the current entry, or empties and disables them if there is none or it is
// a separator. Folders keep the URL field empty and disabled. Setting a text from here does not
// emit editingFinished, so it cannot come back as an edit.
void EditorWindow::updateProperties()
{
    const QDomElement el = currentEntry();
    const VelBookmark bookmark(el);
    // The test for null comes first, so the bookmark is asked for its kind only if there is an
    // element behind it.
    const bool entry = !el.isNull() && !bookmark.isSeparator();
    const QModelIndex index = m_view->currentIndex();
    // Takes the text from the tree's own column, so dates and counts read the same in both places.
    auto text = [&](int column) {
        return entry ? model()->data(index.sibling(index.row(), column), Qt::DisplayRole).toString()
                     : QString();
    };
    // A field with the focus keeps its text: signals of the model can arrive while the user is
    // typing and would overwrite what is not yet committed.
    if (!m_title->hasFocus())
        m_title->setText(entry ? bookmark.fullText() : QString());
    if (!m_url->hasFocus())
        m_url->setText(
            entry && !bookmark.isGroup() ? el.attribute(QStringLiteral("href")) : QString());
    if (!m_comment->hasFocus())
        m_comment->setText(entry ? bookmark.description() : QString());
    m_title->setEnabled(entry);
    m_url->setEnabled(entry && !bookmark.isGroup());
    m_comment->setEnabled(entry);
    m_added->setText(text(EditorModel::Added));
    m_visited->setText(text(EditorModel::Visited));
    m_visits->setText(text(EditorModel::Visits));
}

// Compares the field with the document before it calls the session, because editingFinished also
// comes on a mere loss of focus. Without the comparison, tabbing through the fields would send
// unchanged texts as edits. Each column other than title and URL counts as the comment.
void EditorWindow::propertyEdited(int column)
{
    const QDomElement el = currentEntry();
    if (el.isNull())
        return;
    const VelBookmark bookmark(el);
    QString before;
    QString after;
    if (column == EditorModel::Title) {
        before = bookmark.fullText();
        after = m_title->text();
    } else if (column == EditorModel::Url) {
        before = el.attribute(QStringLiteral("href"));
        after = m_url->text();
    } else {
        before = bookmark.description();
        after = m_comment->text();
    }
    if (before != after)
        m_session->setText(el, column, after);
}

// Gives the folder and, through row, the position among its entries, not among all its child
// nodes. If the current entry is the third, its index is 2 and row becomes 3. With nothing current
// it is the root element and row is -1, which names no position.
QDomElement EditorWindow::targetFolder(int *row) const
{
    // New entries go after the current one, in its folder.
    const QDomElement current = currentEntry();
    if (current.isNull()) {
        *row = -1;
        return m_session->rootElement();
    }
    const QModelIndex index = m_view->currentIndex();
    // An open folder takes the new entry in as its first; a closed one is treated like any other
    // entry, and the new one goes after it. Whether a folder is open is recorded for column 0,
    // while the current index may be in another column.
    if (current.tagName() == QLatin1String("folder")
        && m_view->isExpanded(index.sibling(index.row(), 0))) {
        *row = 0;
        return current;
    }
    const QDomElement folder = current.parentNode().toElement();
    *row = EditorModel::entries(folder).indexOf(current) + 1;
    return folder;
}

// Builds the entry with the library's own calls in a scratch folder, takes it out and gives it to
// the session as one insertion. The scratch folder is made by the session's document, so the entry
// belongs to that document and needs no importNode, unlike pasted ones.
void EditorWindow::insertNew(const QString &kind)
{
    // A new entry matches no search: the whole tree comes back to show it.
    m_search->clear();
    // Built in a folder of its own that is never part of the collection.
    QDomElement scratch = m_session->document().createElement(QStringLiteral("folder"));
    VelBookmarkGroup holder(scratch);
    VelBookmark entry;
    QString text;
    if (kind == QLatin1String("folder")) {
        entry = holder.createNewFolder(tr("New Folder"));
        text = tr("New Folder");
    } else if (kind == QLatin1String("separator")) {
        entry = holder.createNewSeparator();
        text = tr("New Separator");
    } else {
        entry = holder.addBookmark(tr("New Bookmark"), QUrl(), QString());
        text = tr("New Bookmark");
    }
    QDomElement element = entry.internalElement();
    // Taking the element out leaves it without a parent. The handle in element keeps the node
    // alive, as DOM nodes are reference counted.
    scratch.removeChild(element);
    int row = -1;
    // Asked only now, after the search was cleared: clearing changes the rows and selects the
    // current entry anew, and the target is read from that.
    const QDomElement folder = targetFolder(&row);
    m_session->insert({ element }, folder, row, text);
    // A new bookmark or folder is opened for typing its title at once, in column 0. A separator
    // has nothing to type.
    if (kind != QLatin1String("separator")) {
        const QModelIndex index = model()->indexOf(element);
        if (index.isValid())
            m_view->edit(index);
    }
}

void EditorWindow::copy()
{
    const QList<QDomElement> chosen = selectedEntries();
    if (chosen.isEmpty())
        return;
    VelBookmark::List list;
    for (const QDomElement &el : chosen)
        list.append(VelBookmark(el));
    // The clipboard takes ownership of the object, so it is not deleted here.
    auto *mime = new QMimeData;
    list.populateMimeData(mime);
    QApplication::clipboard()->setMimeData(mime);
}

void EditorWindow::cut()
{
    const QList<QDomElement> chosen = selectedEntries();
    if (chosen.isEmpty())
        return;
    // copy reads the selection itself, so it has to run before the entries are removed.
    copy();
    m_session->remove(chosen, tr("Cut"));
}

// Decodes the clipboard into a scratch document and brings a deep copy of each entry into the
// session's document, since nodes of one document cannot simply be used in another. What is not an
// entry is skipped, and if nothing is left, no command is made.
void EditorWindow::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !VelBookmark::List::canDecode(mime))
        return;
    QDomDocument scratch;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(mime, scratch);
    QList<QDomElement> nodes;
    for (const VelBookmark &bookmark : list) {
        if (EditorModel::isEntry(bookmark.internalElement()))
            nodes.append(
                m_session->document().importNode(bookmark.internalElement(), true).toElement());
    }
    if (nodes.isEmpty())
        return;
    int row = -1;
    const QDomElement folder = targetFolder(&row);
    m_session->insert(nodes, folder, row, tr("Paste"));
}

// The neighbour is looked up before the removal, while the indexes still hold, and kept as an
// element, because the rows after it move up.
void EditorWindow::removeSelected()
{
    const QList<QDomElement> chosen = selectedEntries();
    if (chosen.isEmpty())
        return;
    // The entry after the last one removed becomes current.
    const QModelIndex last = model()->indexOf(chosen.last());
    // Past the last row the sibling is invalid and the model answers with the root element, which
    // has no row to select.
    const QDomElement next = model()->element(last.sibling(last.row() + 1, 0));
    m_session->remove(chosen, tr("Delete"));
    if (!next.isNull())
        select({ next });
}

void EditorWindow::renameCurrent()
{
    editColumn(EditorModel::Title);
}

// The current index moves to the wanted column first, so that the editor opens on the current cell
// and the keyboard goes on from there.
void EditorWindow::editColumn(int column)
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    const QModelIndex index = current.sibling(current.row(), column);
    m_view->setCurrentIndex(index);
    m_view->edit(index);
}

void EditorWindow::openInBrowser()
{
    // Only the chosen entries themselves are opened; the loop does not go down into folders.
    // Entries without a usable URL are passed over.
    for (const QDomElement &el : selectedEntries()) {
        const QUrl url = VelBookmark(el).url();
        if (url.isValid() && !url.isEmpty())
            QDesktopServices::openUrl(url);
    }
}

void EditorWindow::searchChanged(const QString &text)
{
    // Kept as an element before the filter changes the rows, so that it can be selected again
    // afterwards if it still has one.
    const QDomElement current = currentEntry();
    model()->setFilterText(text);
    // The model's filter decides here, not the text typed, so the message and the unfolding match
    // what the tree shows.
    if (!model()->filterText().isEmpty()) {
        // Few matches open their folders; a flood of them stays folded.
        if (model()->matchCount() <= 2000)
            m_view->expandAll();
        m_statusText->setText(tr("Matches: %1").arg(model()->matchCount()));
    } else {
        m_statusText->clear();
    }
    if (!current.isNull())
        select({ current });
}

// Sorts the current folder, whether open or closed, the folder around any other current entry, or
// the top level if nothing is current. Subfolders keep their own order.
void EditorWindow::sortFolder(EditorOperations::SortKey key)
{
    QDomElement folder = currentEntry();
    if (folder.isNull())
        folder = m_session->rootElement();
    else if (folder.tagName() != QLatin1String("folder"))
        folder = folder.parentNode().toElement();
    const QVector<int> order = EditorOperations::sortOrder(folder, key, m_foldersFirst);
    // An order of 0, 1, 2 and so on moves nothing. Leaving then keeps the history free of a step
    // that would undo nothing.
    bool unchanged = true;
    for (int i = 0; i < order.size() && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (unchanged)
        return;
    m_session->reorder(folder, order, tr("Sort"));
}

// Keeps the first entry of each group and removes the others. Groups of three and two entries
// leave two bookmarks and remove three. The macro makes it one step for Undo, however many entries
// are touched.
void EditorWindow::removeDuplicates(bool loose, bool merge)
{
    const QList<QList<QDomElement>> groups
        = EditorOperations::duplicates(m_session->rootElement(), loose);
    if (groups.isEmpty())
        return;
    QUndoStack *stack = m_session->undoStack();
    stack->beginMacro(merge ? tr("Merge Duplicates") : tr("Remove Duplicates"));
    QList<QDomElement> extra;
    for (const QList<QDomElement> &group : groups) {
        // Replacing touches only the first of a group, which never goes into extra, so the
        // elements collected for removal stay the ones in the tree. It also comes before the
        // removal, as merging reads the whole group.
        if (merge)
            m_session->replace(group.first(), EditorOperations::merged(group), nullptr);
        extra += group.mid(1);
    }
    m_session->remove(extra, tr("Remove Duplicates"));
    stack->endMacro();
}

// The dialog is built at the first call and only shown again later, so the state of its check box
// and its size last as long as the window. It is not modal, and its list follows edits made in the
// tree meanwhile.
void EditorWindow::showDuplicates()
{
    if (!m_duplicates) {
        m_duplicates = new QDialog(this);
        m_duplicates->setObjectName(QStringLiteral("duplicatesDialog"));
        m_duplicates->setWindowTitle(tr("Duplicate Bookmarks"));
        auto *layout = new QVBoxLayout(m_duplicates);
        auto *loose = new QCheckBox(tr("Also when only a trailing slash or http/https differs"));
        loose->setObjectName(QStringLiteral("loose"));
        auto *list = new QTreeWidget;
        list->setObjectName(QStringLiteral("duplicateList"));
        list->setHeaderLabels({ tr("URL / Title"), tr("Folder") });
        list->header()->resizeSection(0, 380);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        QPushButton *removeButton
            = buttons->addButton(tr("&Remove Duplicates"), QDialogButtonBox::ActionRole);
        removeButton->setObjectName(QStringLiteral("removeDuplicates"));
        QPushButton *mergeButton
            = buttons->addButton(tr("&Merge Duplicates"), QDialogButtonBox::ActionRole);
        mergeButton->setObjectName(QStringLiteral("mergeDuplicates"));
        layout->addWidget(loose);
        layout->addWidget(list);
        layout->addWidget(buttons);
        // Computes the groups anew each time instead of keeping elements that an edit could make
        // stale. The two buttons likewise pass on only the check box, and removeDuplicates
        // searches again.
        auto fill = [this, list, loose, removeButton, mergeButton] {
            list->clear();
            const auto groups
                = EditorOperations::duplicates(m_session->rootElement(), loose->isChecked());
            for (const QList<QDomElement> &group : groups) {
                auto *top = new QTreeWidgetItem(list,
                    { group.first().attribute(QStringLiteral("href")),
                        tr("Entries: %1").arg(group.size()) });
                for (const QDomElement &el : group) {
                    // Goes up through the folders and stops at the first ancestor that is not one.
                    // A bookmark in News inside Web gives /Web/News, and one at the top level
                    // gives just a slash.
                    QStringList path;
                    for (QDomElement up = el.parentNode().toElement();
                         !up.isNull() && up.tagName() == QLatin1String("folder");
                         up = up.parentNode().toElement())
                        path.prepend(VelBookmark(up).fullText());
                    new QTreeWidgetItem(top,
                        { VelBookmark(el).fullText(),
                            QLatin1Char('/') + path.join(QLatin1Char('/')) });
                }
            }
            list->expandAll();
            removeButton->setEnabled(!groups.isEmpty());
            mergeButton->setEnabled(!groups.isEmpty());
        };
        connect(loose, &QCheckBox::toggled, m_duplicates, fill);
        // Each command, undo and redo moves the index, so the list stays up to date. During a
        // macro the stack holds this signal back, so removing many duplicates refills the list
        // once.
        connect(m_session->undoStack(), &QUndoStack::indexChanged, m_duplicates, fill);
        connect(removeButton, &QPushButton::clicked, this,
            [this, loose] { removeDuplicates(loose->isChecked(), false); });
        connect(mergeButton, &QPushButton::clicked, this,
            [this, loose] { removeDuplicates(loose->isChecked(), true); });
        // The Close button has the reject role, so it arrives as rejected.
        connect(buttons, &QDialogButtonBox::rejected, m_duplicates, &QDialog::reject);
        m_duplicates->resize(640, 400);
        fill();
    }
    m_duplicates->show();
    m_duplicates->raise();
}

// Collects the checkable links below the selection, or in the whole collection if nothing is
// selected, marks them as being checked and starts the checker. The walk uses a list as its stack,
// so deep nesting does not deepen the calls; the order of the links is not that of the tree.
void EditorWindow::checkLinks()
{
    QList<QDomElement> scope = selectedEntries();
    if (scope.isEmpty())
        scope = { m_session->rootElement() };
    QStringList hrefs;
    QList<QDomElement> stack = scope;
    while (!stack.isEmpty()) {
        const QDomElement el = stack.takeLast();
        if (el.tagName() == QLatin1String("bookmark")) {
            const QString href = el.attribute(QStringLiteral("href"));
            if (LinkChecker::isCheckable(QUrl(href))) {
                hrefs.append(href);
                // One URL can stand at several places. Two bookmarks with the same one share a key
                // with two elements, so a single answer updates both rows.
                m_checkedAt[href].append(el);
                model()->setLinkStatus(href, tr("Checking..."), { el });
            }
        } else {
            stack += EditorModel::entries(el);
        }
    }
    // The progress bar appears only if the checker reports something to do; the handler of its
    // finished signal hides it again. The message is for a scope without any checkable link, not
    // for a check that started nothing.
    if (m_checker->check(hrefs) > 0) {
        m_progress->show();
        m_cancel->show();
    } else if (hrefs.isEmpty()) {
        m_statusText->setText(tr("No web links to check"));
    }
    updateActions();
}

void EditorWindow::linkChecked(
    const QString &href, LinkChecker::Outcome outcome, const QString &status, const QUrl &target)
{
    // take also removes the URL from the map, which is how the finished handler knows that it was
    // answered.
    model()->setLinkStatus(href, status, m_checkedAt.take(href));
    // The status is kept by URL, while the elements handed over are only those in the checked
    // scope. Repainting the visible rows also reaches bookmarks with the same URL outside it.
    m_view->viewport()->update();
    if (outcome == LinkChecker::Redirected)
        m_redirects.insert(href, target);
    else
        m_redirects.remove(href);
    updateActions();
}

// Applies the known redirects to the whole collection, not just to the selection. The bookmarks
// are collected first and changed afterwards, so the walk does not run over entries that are being
// edited.
void EditorWindow::updateRedirects()
{
    if (m_redirects.isEmpty())
        return;
    QList<QDomElement> stack { m_session->rootElement() };
    QList<QDomElement> moved;
    while (!stack.isEmpty()) {
        const QDomElement el = stack.takeLast();
        if (el.tagName() == QLatin1String("bookmark")) {
            if (m_redirects.contains(el.attribute(QStringLiteral("href"))))
                moved.append(el);
        } else {
            stack += EditorModel::entries(el);
        }
    }
    QUndoStack *history = m_session->undoStack();
    history->beginMacro(tr("Update Moved URLs"));
    for (const QDomElement &el : qAsConst(moved)) {
        const QString href = el.attribute(QStringLiteral("href"));
        // The fully encoded form writes special characters as percent codes, so the stored URL is
        // plain ASCII.
        m_session->setText(
            el, EditorModel::Url, m_redirects.value(href).toString(QUrl::FullyEncoded));
    }
    history->endMacro();
    // The targets are used up. After an Undo the links have to be checked again before this
    // command is available.
    m_redirects.clear();
    updateActions();
}

// Checks the source, reads it into a folder named after the format and inserts that folder at the
// top level. The result is true only if the import ran without an error. False does not mean that
// nothing came in: a partly read file is inserted as well, and errorText then says so.
bool EditorWindow::importFile(const QString &type, const QString &path, QString *errorText)
{
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    const QFileInfo source(path);
    QString problem;
    if (!importer)
        problem = tr("Unknown bookmark format \"%1\".").arg(type);
    else if (!source.exists())
        problem = tr("\"%1\" does not exist.").arg(path);
    else if (type == QLatin1String("ie") ? !source.isDir() : !source.isFile())
        problem = type == QLatin1String("ie") ? tr("\"%1\" is not a folder.").arg(path)
                                              : tr("\"%1\" is not a file.").arg(path);
    else if (!source.isReadable())
        problem = tr("\"%1\" cannot be read.").arg(path);
    if (!problem.isEmpty()) {
        // The caller may pass null if it does not want the text.
        if (errorText)
            *errorText = problem;
        return false;
    }
    // Read into a folder outside the collection; it comes in as one command.
    QDomElement scratch = m_session->document().createElement(QStringLiteral("folder"));
    VelBookmarkGroup holder(scratch);
    // This one folder holds all that is read, so the import is a single entry to insert, to undo
    // or to move.
    VelBookmarkGroup folder = holder.createNewFolder(tr("Imported %1").arg(typeName(type)));
    {
        // The inner block ends the builder before its folder is taken out of the scratch folder
        // and counted.
        VelBookmarkDomBuilder builder(folder, m_session->manager());
        builder.connectImporter(importer.get());
        importer->setFileName(source.absoluteFilePath());
        importer->parse();
    }
    QDomElement element = folder.internalElement();
    scratch.removeChild(element);
    const bool failed = importer->error() != VelError::NoError;
    // Together with failed this decides what happens: an error with nothing read inserts nothing,
    // an error after some entries keeps them, and a file without entries but also without an error
    // still gives its empty folder.
    const int read = EditorModel::entries(element).size();
    if (failed && errorText) {
        *errorText = read > 0
            ? tr("The import of \"%1\" stopped early: %2. What was read before is in the "
                 "folder \"%3\".")
                  .arg(path, importer->errorString(), VelBookmark(element).fullText())
            : tr("\"%1\" could not be imported: %2.").arg(path, importer->errorString());
    }
    // What a failed import read is kept: the user may want it, and Undo takes it away.
    if (!failed || read > 0)
        m_session->insert({ element }, m_session->rootElement(), -1, tr("Import"));
    // After a failure the caller has errorText to show, so the report is left out and the user
    // does not get two messages.
    if (!failed)
        showImportReport(path, importer->report());
    return !failed;
}

// The summary goes to the status bar in each case. The box opens without waiting for an answer and
// deletes itself when closed, so it has to live on the heap.
void EditorWindow::showImportReport(const QString &path, const VelImportReport &report)
{
    m_statusText->setText(report.summary());
    // Only an import that could not keep everything needs the user's attention.
    if (report.skipped().isEmpty() && report.dropped().isEmpty() && report.changed().isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Information, windowTitle(),
        tr("Not everything in \"%1\" could be kept: %2").arg(path, report.summary()),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("importReport"));
    box->setDetailedText(report.toText());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Writes the current folder, or the whole collection if anything else or nothing is current, since
// the tag of a missing element is empty too. The problem text doubles as the result: empty means
// success.
bool EditorWindow::exportFile(const QString &type, const QString &rawPath, QString *errorText)
{
    const QString path = QFileInfo(rawPath).absoluteFilePath();
    QDomElement scope = currentEntry();
    if (scope.tagName() != QLatin1String("folder"))
        scope = m_session->rootElement();
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    QString problem;
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        // Written to any path, not only over an existing browser file.
        auto *ns = new VelNSBookmarkExporterImpl(path);
        // The two formats share one exporter and differ here only in this switch.
        ns->setUtf8(type == QLatin1String("mozilla"));
        // The exporter takes ownership, and the plain pointer is used once more just for
        // writeFile.
        exporter.reset(ns);
        ns->writeFile(VelBookmarkGroup(scope));
    } else if (type == QLatin1String("opera")) {
        exporter.reset(new VelOperaBookmarkExporterImpl(path));
        exporter->write(VelBookmarkGroup(scope));
    } else if (type == QLatin1String("ie")) {
        // This format is a tree of files in a folder, so the folder must exist first; mkpath also
        // succeeds if it is already there. If it fails, nothing is written and the text set here
        // is the one reported.
        if (!QDir().mkpath(path))
            problem = tr("Cannot create the folder \"%1\".").arg(path);
        exporter.reset(new VelIEBookmarkExporterImpl(path));
        if (problem.isEmpty())
            exporter->write(VelBookmarkGroup(scope));
    } else {
        problem = tr("Unknown bookmark format \"%1\".").arg(type);
    }
    // The exporter is null only for an unknown type, and then problem is already set, so the first
    // half of the test guards the second.
    if (problem.isEmpty() && exporter->error() != VelError::NoError)
        problem = tr("\"%1\" could not be written: %2.").arg(path, exporter->errorString());
    if (!problem.isEmpty() && errorText)
        *errorText = problem;
    return problem.isEmpty();
}

namespace {

// The file kinds a file dialog offers, one name filter a type.
QString nameFilter(const QString &type)
{
    static const QHash<QString, QString> patterns {
        { QStringLiteral("xbel"), QStringLiteral("*.xbel *.xml") },
        { QStringLiteral("netscape"), QStringLiteral("*.html *.htm") },
        { QStringLiteral("mozilla"), QStringLiteral("*.html *.htm") },
        { QStringLiteral("opera"), QStringLiteral("*.adr") },
        { QStringLiteral("chromium"), QStringLiteral("Bookmarks *.json") },
        { QStringLiteral("firefox"), QStringLiteral("*.sqlite *.jsonlz4 *.json") },
    };
    // Opera gives "Opera Hotlist (*.adr)"; a type without a pattern matches every file. The texts
    // must differ from type to type, because transferAny finds the type by the chosen filter:
    // Netscape and Mozilla share their patterns and are told apart by name alone.
    return QStringLiteral("%1 (%2)").arg(typeName(type), patterns.value(type, QStringLiteral("*")));
}

} // namespace

// One dialog for all file formats; the chosen name filter decides which one is meant.
void EditorWindow::transferAny(bool importing)
{
    // Favorites are a folder, not a file: they have their own menu entry.
    QStringList types = importing ? importTypes() : exportTypes();
    types.removeAll(QStringLiteral("ie"));
    // Built in the order of types, so that a position in one list is the same position in the
    // other.
    QStringList filters;
    for (const QString &type : qAsConst(types))
        filters.append(nameFilter(type));
    QFileDialog dialog(this, importing ? tr("Import Bookmarks") : tr("Export Bookmarks"));
    dialog.setObjectName(
        importing ? QStringLiteral("importDialog") : QStringLiteral("exportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(importing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(importing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A filter that is not in the list gives the position -1 and thus an empty type, which the
    // import or export then refuses as unknown.
    const QString type = types.value(filters.indexOf(dialog.selectedNameFilter()));
    const QString path = dialog.selectedFiles().constFirst();
    QString problem;
    if (!(importing ? importFile(type, path, &problem) : exportFile(type, path, &problem)))
        reportError(problem);
}

// The format is fixed by the menu entry, so the dialog offers all files, or folders for the one
// format that is a folder. An empty path means that the user cancelled.
void EditorWindow::importChosen(const QString &type)
{
    const QString path = type == QLatin1String("ie")
        ? QFileDialog::getExistingDirectory(this, tr("Import %1").arg(typeName(type)))
        : QFileDialog::getOpenFileName(this, tr("Import %1").arg(typeName(type)));
    if (path.isEmpty())
        return;
    QString problem;
    if (!importFile(type, path, &problem))
        reportError(problem);
}

// The save dialog lets the user name a file that does not exist yet and asks before an existing
// one is replaced; the folder dialog picks a folder.
void EditorWindow::exportChosen(const QString &type)
{
    const QString path = type == QLatin1String("ie")
        ? QFileDialog::getExistingDirectory(this, tr("Export %1").arg(typeName(type)))
        : QFileDialog::getSaveFileName(this, tr("Export %1").arg(typeName(type)));
    if (path.isEmpty())
        return;
    QString problem;
    if (!exportFile(type, path, &problem))
        reportError(problem);
}

// The index counts in the order of the manager's backups(). The history is cleared only after a
// success, so a failed restore leaves the collection and its undo steps as they were.
bool EditorWindow::restoreBackup(int index)
{
    if (!m_session->manager()->restoreBackup(index))
        return false; // the manager's error signal has said why
    // The history described the collection that was replaced; that one is
    // kept as an earlier version in turn, and restoring it brings it back.
    m_session->undoStack()->clear();
    return true;
}

void EditorWindow::chooseBackup()
{
    const QFileInfoList versions = m_session->manager()->backups();
    if (versions.isEmpty()) {
        m_statusText->setText(tr("There are no earlier versions of this collection."));
        return;
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("restoreDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Restore Earlier Version"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(tr("The collection as it was at:")));
    auto *list = new QTreeWidget;
    list->setObjectName(QStringLiteral("versions"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({ tr("Saved"), tr("Size") });
    // The rows are added in the manager's order and the list is not sorted, so the number of a row
    // is the index that restoreBackup expects.
    for (const QFileInfo &version : versions) {
        new QTreeWidgetItem(list,
            { QLocale().toString(version.lastModified(), QLocale::LongFormat),
                QLocale().formattedDataSize(version.size()) });
    }
    list->setCurrentItem(list->topLevelItem(0));
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, list] {
        // Read before the dialog is accepted, since closing it also deletes it and the list with
        // it. Without a current row the index is -1 and nothing is restored.
        const int index = list->indexOfTopLevelItem(list->currentItem());
        dialog->accept();
        if (index >= 0)
            restoreBackup(index);
    });
    dialog->resize(420, 300);
    dialog->open();
}

// Shows problems of imports and exports and those the manager signals. The text also stays in the
// status bar after the box is closed.
void EditorWindow::reportError(const QString &text)
{
    m_statusText->setText(text);
    // Not modal to the application: the editor keeps working behind it.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("errorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Asks the sync object each time instead of remembering the answer, because the configuration can
// change while the window is open.
void EditorWindow::updateSyncAction()
{
    action(QStringLiteral("syncNow"))->setEnabled(m_sync->isConfigured() && !m_sync->isRunning());
}

// Starts a sync at the user's request and allows one password question for it. The retry in
// askSyncPassword calls the sync object directly and not this method; going through here would
// reset the flag and ask again after each refusal.
void EditorWindow::syncNow()
{
    // The shortcut works without the menu being opened, so the action's enabled state may be out
    // of date and the test is made again.
    if (m_sync->isRunning() || !m_sync->isConfigured())
        return;
    m_passwordAsked = false;
    m_syncState->setText(tr("Syncing…"));
    action(QStringLiteral("syncNow"))->setEnabled(false);
    m_sync->syncNow();
}

// A first permission error leads to the password question and a second try; if that is refused
// too, the flag is already set and the failure is shown. Other errors are shown at once.
void EditorWindow::syncFailed(const VelError &error)
{
    // A missing or refused password is asked for once per sync; it is kept
    // only by this window's sync object, never written anywhere.
    if (error.code() == VelError::PermissionError && !m_passwordAsked) {
        m_passwordAsked = true;
        // Copied because the lambda runs later, when the error passed by reference may be gone.
        const QString reason = error.reason();
        // Not from inside the engine's signal: the dialog runs its own event loop.
        QTimer::singleShot(0, this, [this, reason] { askSyncPassword(reason); });
        return;
    }
    showSyncFailure(error.reason());
}

// The tooltip holds the whole reason in case the status bar has no room for it. The sync is over
// at this point, so its action is brought up to date.
void EditorWindow::showSyncFailure(const QString &reason)
{
    m_syncState->setText(tr("Sync failed: %1").arg(reason));
    m_syncState->setToolTip(reason);
    updateSyncAction();
}

// Cancelling shows the failure that led to the question. An empty password confirmed with OK is
// not a cancel: it is set and tried like any other.
void EditorWindow::askSyncPassword(const QString &reason)
{
    bool ok = false;
    const QString password = QInputDialog::getText(this, tr("Sync Password"),
        tr("Password of %1 at %2:").arg(m_sync->userName(), m_sync->serverUrl().host()),
        QLineEdit::Password, QString(), &ok);
    if (!ok) {
        showSyncFailure(reason);
        return;
    }
    m_sync->setPassword(password);
    m_sync->syncNow();
}
