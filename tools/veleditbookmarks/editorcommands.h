#ifndef EDITORCOMMANDS_H
#define EDITORCOMMANDS_H

#include <QDomElement>
#include <QObject>
#include <QUndoCommand>
#include <QVector>

class QUndoStack;
class EditorModel;
class VelBookmarkManager;

// Where a node sits: its parent by address and its position among all the
// parent's child nodes. Addresses, not handles, so that the history still
// applies after the manager read the file again.
struct NodeSlot
{
    QString parentAddress;
    int domIndex = 0;
};

// The editor's collection: the manager's document, the model over it and the
// history of edits. Every edit is a command on the stack; each one saves
// through the manager as a host's edits do.
class EditorSession : public QObject
{
    Q_OBJECT
public:
    EditorSession(VelBookmarkManager *manager, QObject *parent = nullptr);
    ~EditorSession() override;

    VelBookmarkManager *manager() const { return m_manager; }
    EditorModel *model() const { return m_model; }
    QUndoStack *undoStack() const { return m_stack; }

    QDomDocument document() const;
    QDomElement rootElement() const;
    QDomElement at(const QString &address) const;
    static QString addressOf(const QDomElement &element);

    // The commands; each is pushed and so done at once.
    void insert(
        const QList<QDomElement> &nodes, const QDomElement &folder, int row, const QString &text);
    void remove(const QList<QDomElement> &elements, const QString &text);
    void move(const QList<QDomElement> &elements, const QDomElement &folder, int row);
    void setText(const QDomElement &entry, int column, const QString &value);
    void replace(const QDomElement &entry, const QDomElement &edited, QUndoCommand *parent);
    void reorder(const QDomElement &folder, const QVector<int> &order, const QString &text);

    // Helpers for the commands.
    QList<NodeSlot> slotsOf(const QList<QDomElement> &nodes) const;
    QList<QDomElement> detach(const QList<NodeSlot> &places);
    void attach(const QList<NodeSlot> &places, const QList<QDomElement> &nodes);
    QDomNode childAt(const QDomNode &parent, int domIndex) const;
    QDomElement adopt(const QDomElement &node) const;
    // Shows a change in the tree and saves it.
    void changed(const QList<QDomElement> &folders);

    // Entries sorted into document order, those inside another of them left out.
    static QList<QDomElement> outermost(const QList<QDomElement> &elements);

Q_SIGNALS:
    // Entries a command placed, for the window to select.
    void placed(const QList<QDomElement> &entries);

private:
    void externalChange();

    VelBookmarkManager *m_manager;
    EditorModel *m_model;
    QUndoStack *m_stack;
};

#endif
