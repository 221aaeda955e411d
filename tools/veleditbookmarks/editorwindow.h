#ifndef EDITORWINDOW_H
#define EDITORWINDOW_H

#include "editoroperations.h"
#include "linkchecker.h"

#include <QDomElement>
#include <QHash>
#include <QMainWindow>
#include <QTreeView>
#include <QUrl>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class EditorModel;
class EditorSession;
class VelBookmarkManager;
class VelBookmarkSync;
class VelError;
class VelImportReport;

// The tree of the editor: drags leave through the model's clipboard format;
// entries moved to another program are removed here, as one undoable step.
class EditorView : public QTreeView
{
    Q_OBJECT
public:
    explicit EditorView(QWidget *parent = nullptr);
    EditorSession *session = nullptr;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

// The options of the command line that shape the window.
struct EditorOptions
{
    QString caption;
    bool browser = true;
    QString address;
};

class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    EditorWindow(
        VelBookmarkManager *manager, const EditorOptions &options, QWidget *parent = nullptr);
    ~EditorWindow() override;

    EditorSession *session() const { return m_session; }
    EditorModel *model() const;
    EditorView *view() const { return m_view; }
    QLineEdit *searchField() const { return m_search; }
    LinkChecker *linkChecker() const { return m_checker; }
    QAction *action(const QString &name) const;
    // The sync of the collection and the status-bar label saying its state.
    VelBookmarkSync *sync() const { return m_sync; }
    QLabel *syncState() const { return m_syncState; }

    // The entries chosen in the tree, in document order; the current one.
    QList<QDomElement> selectedEntries() const;
    QDomElement currentEntry() const;
    void select(const QList<QDomElement> &entries);
    // Shows the entry at an address; false when there is none.
    bool showAddress(const QString &address);

    // The commands, as the menus call them.
    void sortFolder(EditorOperations::SortKey key);
    void removeDuplicates(bool loose, bool merge);
    void checkLinks();
    void updateRedirects();
    bool importFile(const QString &type, const QString &path, QString *errorText = nullptr);
    bool exportFile(const QString &type, const QString &path, QString *errorText = nullptr);
    QHash<QString, QUrl> redirects() const { return m_redirects; }
    // Makes an earlier version of the collection (the manager's backups(),
    // newest first) the collection; the history of edits starts anew.
    bool restoreBackup(int index);
    // The duplicates dialog; its findings can be acted on from code too.
    void showDuplicates();
    QDialog *duplicatesDialog() const { return m_duplicates; }

    static QStringList importTypes();
    static QStringList exportTypes();

private:
    void createActions();
    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
        const QKeySequence &shortcut, void (EditorWindow::*slot)());
    void updateActions();
    void updateProperties();
    void propertyEdited(int column);
    void insertNew(const QString &kind);
    QDomElement targetFolder(int *row) const;
    void copy();
    void cut();
    void paste();
    void removeSelected();
    void renameCurrent();
    void editColumn(int column);
    void openInBrowser();
    void searchChanged(const QString &text);
    // Import... and Export...: a file dialog whose name filter chooses the format.
    void transferAny(bool importing);
    void importChosen(const QString &type);
    void exportChosen(const QString &type);
    void linkChecked(const QString &href, LinkChecker::Outcome outcome, const QString &status,
        const QUrl &target);
    void reportError(const QString &text);
    void showImportReport(const QString &path, const VelImportReport &report);
    void chooseBackup();
    void syncNow();
    void updateSyncAction();
    void syncFailed(const VelError &error);
    void askSyncPassword(const QString &reason);
    void showSyncFailure(const QString &reason);

    EditorSession *m_session;
    EditorOptions m_options;
    EditorView *m_view;
    QLineEdit *m_search;
    QLineEdit *m_title;
    QLineEdit *m_url;
    QLineEdit *m_comment;
    QLabel *m_added;
    QLabel *m_visited;
    QLabel *m_visits;
    QLabel *m_statusText;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QMenu *m_contextMenu = nullptr;
    LinkChecker *m_checker;
    QHash<QString, QUrl> m_redirects;
    QHash<QString, QList<QDomElement>> m_checkedAt;
    QHash<QString, QAction *> m_actions;
    QDialog *m_duplicates = nullptr;
    bool m_foldersFirst = true;
    VelBookmarkSync *m_sync;
    QLabel *m_syncState;
    // Whether the password was asked for in this sync, so a refusal is not asked again at once.
    bool m_passwordAsked = false;
};

#endif
