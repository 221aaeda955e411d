#ifndef EDITORMODEL_H
#define EDITORMODEL_H

#include <QAbstractItemModel>
#include <QDomElement>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>
#include <memory>

class QMimeData;
class QStringMatcher;
class VelBookmarkManager;

// The editor's tree: a model straight over the manager's document. Nothing of
// an entry is copied; a folder keeps only the handles of its entries, built
// the first time the view asks into it, so that a position is found at once
// even in a folder of a hundred thousand entries.
class EditorModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { Title, Url, Comment, Added, Visited, Visits, Status, ColumnCount };

    explicit EditorModel(VelBookmarkManager *manager, QObject *parent = nullptr);
    ~EditorModel() override;

    VelBookmarkManager *manager() const { return m_manager; }

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // The entry an index shows; the root element for the invalid index.
    QDomElement element(const QModelIndex &index) const;
    QModelIndex indexOf(const QDomElement &element, int column = 0) const;
    QDomElement rootElement() const;

    // The entries of a folder changed in the document (inserted, removed,
    // moved or reordered): its rows follow, the view keeps its selection and
    // open folders where their entries survive.
    void folderChanged(const QDomElement &folder);
    // An entry's own texts changed.
    void entryChanged(const QDomElement &entry);
    // An entry was replaced by another element at the same place.
    void entryReplaced(const QDomElement &before, const QDomElement &after);
    // The whole document may be another one: everything is read again.
    void reload();

    // Shows only the entries whose title, URL or comment holds text, and the
    // folders on their way. An empty text shows everything again.
    void setFilterText(const QString &text);
    QString filterText() const { return m_filter; }
    int matchCount() const { return m_matches.size(); }

    // Link check results, kept by URL while the editor runs.
    void setLinkStatus(
        const QString &href, const QString &status, const QList<QDomElement> &shownAt);
    QString linkStatus(const QString &href) const { return m_status.value(href); }

    // Edits made in place, handed to whoever keeps the undo history.
    std::function<void(const QDomElement &, int column, const QString &)> editRequested;
    // Drops, handed on likewise: the entries (of another document when they
    // come from outside), the folder and position, and whether entries of this
    // tree are moved.
    std::function<bool(const QList<QDomElement> &, const QDomElement &folder, int row, bool move)>
        dropRequested;

    static bool isEntry(const QDomNode &node);
    static QList<QDomElement> entries(const QDomElement &folder);

private:
    struct Node;
    Node *nodeOf(const QModelIndex &parent) const;
    Node *populated(Node *node) const;
    Node *childNode(Node *node, int row) const;
    int rowOf(const Node *node) const;
    void clearNodes();
    void search(const QDomElement &root, const QStringMatcher &text);
    // Visits each piece on one of a few threads; what they found, joined.
    template<typename List, typename Visit>
    QVector<QDomElement> inParallel(const List &pieces, const Visit &visit) const;
    void walk(
        const QDomElement &folder, const QStringMatcher &text, QVector<QDomElement> &found) const;
    bool matches(const QDomElement &entry, const QStringMatcher &matcher) const;

    VelBookmarkManager *m_manager;
    mutable std::unique_ptr<Node> m_root;
    QString m_filter;
    QVector<QDomElement> m_matches;
    QSet<const void *> m_visible; // the matches and the folders on their way
    QHash<const void *, Node *> m_nodes; // the folders read so far
    std::vector<std::unique_ptr<Node>> m_retired; // kept until nothing can point at them
    QHash<QString, QString> m_status;
    mutable QPointer<const QMimeData> m_dragData;
    mutable QList<QDomElement> m_dragged;
};

// The identity of a DOM node, for sets and hashes: two handles of one node
// give the same key.
const void *nodeKey(const QDomNode &node);

#endif
