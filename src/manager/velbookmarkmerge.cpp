/*
 * Merges two edited versions of a bookmark tree, theirs and ours, against the base both started
 * from, writing the outcome straight into ours's document and leaving the other two unchanged.
 * Tree flattens a version into a preorder array, match() pairs base's entries with another
 * version's in passes that go from strong evidence to weak, and Merger combines the two pairings.
 * Its run() takes field changes first, then additions and moves, and removals last, because later
 * steps rely on the document and flags that earlier ones leave. Clashes are settled by Options and
 * recorded in Result, and describe() turns a recorded one into a sentence.
 */
#include "velbookmarkmerge_p.h"

#include "velxbelnames_p.h"

#include <QDomDocument>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QTextStream>
#include <QVector>

namespace VelBookmarkMerge {

namespace {

    // Full QString objects, because the matching and comparing loops look these names up for entry
    // after entry, and a Latin-1 literal would be converted again at each lookup.
    const QString tagTitle = QLatin1String(VelXbel::Title);
    const QString attributeHref = QLatin1String(VelXbel::Href);

    // Decides what is an entry of its own and what is a field of its parent. Tree, fieldsOf(),
    // sameOwnContent() and copyOf() must agree on this: a tag accepted here gets a Node and is
    // left out of the field comparison.
    bool isEntry(const QString &tag)
    {
        return tag == QLatin1String(VelXbel::Bookmark) || tag == QLatin1String(VelXbel::Folder)
            || tag == QLatin1String(VelXbel::Separator) || tag == QLatin1String(VelXbel::Alias);
    }

    // Text and comment nodes are no entries, so copyOf() copies them along with the folder's
    // fields.
    bool isEntry(const QDomNode &node)
    {
        return node.isElement() && isEntry(node.toElement().tagName());
    }

    // One entry of a version. The element is a handle into the DOM, so changes made through it
    // show in the document, while parent, position, end and children go on describing the version
    // as it was read.
    struct Node
    {
        QDomElement element;
        // Index into Tree::nodes; -1 for the root, which is why loops that look up a parent start
        // at entry 1.
        int parent = -1;
        int position = 0; // among the parent's entries
        int end = 0; // one past the last descendant, in preorder
        QVector<int> children;
        QString kind;
        // Content by which match() recognises an entry that identity did not pair; several entries
        // may share one.
        QString signature;
        // What options.identity returned; empty for the root and when no identity function is
        // given.
        QString key;
    };

    // The entries of one version in preorder, the root first.
    struct Tree
    {
        // A node gets its index on the way down and its end once its last entry is done. For a
        // root holding a folder with two bookmarks, then a separator, the indexes run from 0 to 4:
        // the folder is 1 with end 4, the separator is 4, and the root's end is 5.
        Tree(const QDomElement &root, const Options &options)
        {
            // An explicit stack: folders nest as deep as the file says.
            struct Frame
            {
                int node;
                // The entry to visit next in this folder; null once they are used up, which closes
                // the node.
                QDomElement next;
            };
            QVector<Frame> stack;
            stack.append({ add(root, -1, options), firstEntry(root) });
            while (!stack.isEmpty()) {
                Frame &top = stack.last();
                if (top.next.isNull()) {
                    nodes[top.node].end = nodes.size();
                    stack.removeLast();
                    continue;
                }
                const QDomElement element = top.next;
                // Advance the frame and copy out what is needed before the append below: growing
                // the stack may move its frames and leave top dangling.
                top.next = nextEntry(element);
                const int parent = top.node;
                const int index = add(element, parent, options);
                stack.append({ index, firstEntry(element) });
            }
        }

        static QDomElement nextEntry(QDomElement element)
        {
            do
                element = element.nextSiblingElement();
            while (!element.isNull() && !isEntry(element.tagName()));
            return element;
        }
        static QDomElement previousEntry(QDomElement element)
        {
            do
                element = element.previousSiblingElement();
            while (!element.isNull() && !isEntry(element.tagName()));
            return element;
        }
        // Looks past the title, description and other fields; null for a folder without entries.
        static QDomElement firstEntry(const QDomElement &parent)
        {
            QDomElement element = parent.firstChildElement();
            return element.isNull() || isEntry(element.tagName()) ? element : nextEntry(element);
        }

        int add(const QDomElement &element, int parent, const Options &options)
        {
            Node node;
            node.element = element;
            node.parent = parent;
            node.kind = element.tagName();
            // A separator has nothing to tell it from its siblings, so match() uses its signature
            // within an already paired folder and does not search for it elsewhere.
            if (node.kind != QLatin1String(VelXbel::Separator)) {
                const QString target = node.kind == QLatin1String(VelXbel::Alias)
                    ? element.attribute(QLatin1String(VelXbel::Ref))
                    : element.attribute(attributeHref);
                // The control character keeps the parts apart: without it, title "ab" with target
                // "c" and title "a" with target "bc" would give the same signature. XML 1.0 text
                // cannot contain it.
                node.signature = node.kind + QChar(0x1f)
                    + element.firstChildElement(tagTitle).text() + QChar(0x1f) + target;
            } else {
                node.signature = node.kind;
            }
            if (options.identity && parent >= 0)
                node.key = options.identity(element);
            const int index = nodes.size();
            if (parent >= 0) {
                // The parent's list does not hold this node yet, so its size is the node's
                // position; the index is taken the same way before nodes grows.
                node.position = nodes[parent].children.size();
                nodes[parent].children.append(index);
            }
            nodes.append(node);
            return index;
        }

        // In preorder a subtree is one unbroken range, so ancestry takes two comparisons. A node
        // counts as inside itself.
        bool inside(int node, int ancestor) const
        {
            return node >= ancestor && node < nodes[ancestor].end;
        }
        int size() const { return nodes.size(); }

        QVector<Node> nodes;
    };

    // A matching of base's entries with another version's, both ways.
    struct Matching
    {
        // Indexed by base entry, -1 where the other version has no counterpart. pair() writes this
        // and toBase together, and the two stay inverse as long as both entries were unmatched
        // before the call.
        QVector<int> toOther;
        QVector<int> toBase;

        void pair(int base, int other)
        {
            toOther[base] = other;
            toBase[other] = base;
        }
    };

    // Entries with an identity on both sides are never matched by content.
    bool keysAllow(const Node &a, const Node &b)
    {
        // A missing key on either side leaves the pair open to matching by content; two different
        // keys forbid it even where title and URL agree.
        return a.key.isEmpty() || b.key.isEmpty() || a.key == b.key;
    }

    // Lists of candidates by a grouping key, taken in document order: one
    // chain through the other version's entries, no list of its own per key.
    template<typename Key> class Candidates
    {
    public:
        explicit Candidates(int size)
            : next(size, -1)
        { }
        void add(const Key &key, int node)
        {
            const auto found = ends.find(key);
            if (found == ends.end()) {
                ends.insert(key, { node, node });
                return;
            }
            next[found->last] = node;
            found->last = node;
        }
        // The first candidate not yet matched that fits.
        template<typename Fits> int take(const Key &key, const Matching &matching, Fits fits)
        {
            const auto found = ends.find(key);
            if (found == ends.end())
                return -1;
            // A reference, so the head of the chain itself moves past matched nodes. That is
            // final, since match() does not undo a pair, and it spares later lookups among many
            // equal entries from walking the same matched nodes again.
            int &first = found->first;
            while (first >= 0 && matching.toBase[first] >= 0)
                first = next[first];
            // A free candidate that fits() refuses stays in the chain, because a later base entry
            // may still accept it.
            for (int i = first; i >= 0; i = next[i]) {
                if (matching.toBase[i] < 0 && fits(i))
                    return i;
            }
            return -1;
        }

    private:
        struct Ends
        {
            int first;
            int last;
        };
        QHash<Key, Ends> ends;
        // The node that follows in the same chain, -1 at its end. One array is enough as long as a
        // node is added once, under one key.
        QVector<int> next;
    };

    // Pairs greedily: a pass takes base entries still unmatched and candidates still free, so an
    // earlier pass decides over a later one. The order is identity, same content in the same
    // folder, same content elsewhere, folders recognised by their entries, same content in the
    // folder again, and last the URL or title alone. Merger reads what remains at -1 as removed
    // from, or added to, the other version.
    Matching match(const Tree &base, const Tree &other)
    {
        Matching matching;
        matching.toOther.fill(-1, base.size());
        matching.toBase.fill(-1, other.size());
        // The roots belong together whatever they hold; matching by folder works inward from this
        // pair.
        matching.pair(0, 0);

        QHash<QString, int> byKey;
        Candidates<QPair<int, QString>> byParent(other.size());
        Candidates<QString> bySignature(other.size());
        for (int i = 1; i < other.size(); ++i) {
            const Node &node = other.nodes[i];
            if (!node.key.isEmpty())
                byKey.insert(node.key, i);
            byParent.add({ node.parent, node.signature }, i);
            if (node.kind != QLatin1String(VelXbel::Separator))
                bySignature.add(node.signature, i);
        }
        for (int i = 1; i < base.size(); ++i) {
            const Node &node = base.nodes[i];
            const int found = node.key.isEmpty() ? -1 : byKey.value(node.key, -1);
            // An equal key on an entry of another kind is no match. The last test matters when two
            // base entries carry the same key: the first one takes the counterpart.
            if (found >= 0 && other.nodes[found].kind == node.kind && matching.toBase[found] < 0)
                matching.pair(i, found);
        }

        // Base is walked in preorder, so a folder paired in this pass already has its counterpart
        // when its own entries come up, and an unchanged subtree is matched in one run. An entry
        // whose folder has no counterpart is left to later passes.
        auto sameParent = [&] {
            for (int i = 1; i < base.size(); ++i) {
                const Node &node = base.nodes[i];
                const int parent = matching.toOther[node.parent];
                if (matching.toOther[i] >= 0 || parent < 0)
                    continue;
                const int found = byParent.take({ parent, node.signature }, matching,
                    [&](int candidate) { return keysAllow(node, other.nodes[candidate]); });
                if (found >= 0)
                    matching.pair(i, found);
            }
        };
        sameParent();
        // Moved: the same entry anywhere else.
        for (int i = 1; i < base.size(); ++i) {
            const Node &node = base.nodes[i];
            if (matching.toOther[i] >= 0 || node.kind == QLatin1String(VelXbel::Separator))
                continue;
            const int found = bySignature.take(node.signature, matching,
                [&](int candidate) { return keysAllow(node, other.nodes[candidate]); });
            if (found >= 0)
                matching.pair(i, found);
        }
        // A renamed folder: the one most of its entries went to.
        for (int i = 1; i < base.size(); ++i) {
            const Node &node = base.nodes[i];
            if (matching.toOther[i] >= 0 || node.kind != QLatin1String(VelXbel::Folder))
                continue;
            QHash<int, int> votes;
            int best = -1;
            for (int child : node.children) {
                const int there = matching.toOther[child];
                if (there < 0)
                    continue;
                const int parent = other.nodes[there].parent;
                // A matched child votes for the folder its counterpart sits in. On a tie the
                // folder that reached the count first stays best, and the root is excluded because
                // it is already paired with base's root.
                if (++votes[parent] > votes.value(best) && parent > 0)
                    best = parent;
            }
            // More than half of base's children must agree, and unmatched ones count against it: 3
            // of 5 is enough (6 > 5), 2 of 4 is not (4 > 4 fails). A folder without entries gets
            // no votes and stays unmatched here.
            if (best > 0 && matching.toBase[best] < 0
                && other.nodes[best].kind == QLatin1String(VelXbel::Folder)
                && 2 * votes.value(best) > node.children.size()
                && keysAllow(node, other.nodes[best]))
                matching.pair(i, best);
        }
        // The entries of folders matched only now.
        sameParent();
        // Edited: the same URL, or the same title, under the same folder.
        for (int i = 1; i < base.size(); ++i) {
            const Node &node = base.nodes[i];
            const int parent = matching.toOther[node.parent];
            if (matching.toOther[i] >= 0 || parent < 0
                || node.kind == QLatin1String(VelXbel::Separator))
                continue;
            const QString href = node.element.attribute(attributeHref);
            const QString title = node.element.firstChildElement(tagTitle).text();
            // Takes the first free candidate that agrees in one respect. A bookmark renamed from
            // "News" to "Daily" with its URL kept has a new signature but is paired here, so the
            // merge sees an edit and not a removal plus an addition.
            for (int candidate : other.nodes[parent].children) {
                const Node &there = other.nodes[candidate];
                if (matching.toBase[candidate] >= 0 || there.kind != node.kind
                    || !keysAllow(node, there))
                    continue;
                // A folder normally has no such attribute, and two missing ones would compare
                // equal as empty strings, so folders must agree by title.
                const bool sameHref = node.kind != QLatin1String(VelXbel::Folder)
                    && there.element.attribute(attributeHref) == href;
                if (sameHref || there.element.firstChildElement(tagTitle).text() == title) {
                    matching.pair(i, candidate);
                    break;
                }
            }
        }
        return matching;
    }

    // What an entry holds besides its entries: each attribute, and each other
    // child element (title, desc, info) as a whole.
    struct Field
    {
        // What gets compared: the attribute's value, or the child element written out as XML.
        QString text;
        QDomNode node; // the child element; null for an attribute
    };
    using Fields = QMap<QString, Field>;

    // Attributes are named "@name", children by their tag, with a number from the second on: two
    // info elements become "info" and "info#1". Neither @ nor # may occur in an XML name, so the
    // names cannot collide and applyField() can take them apart again.
    Fields fieldsOf(const QDomElement &element)
    {
        Fields fields;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            fields.insert(QLatin1Char('@') + attribute.name(), { attribute.value(), QDomNode() });
        }
        QHash<QString, int> seen;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (isEntry(tag))
                continue;
            QString text;
            QTextStream stream(&text);
            // An indent of -1 adds no whitespace, so the text depends on the element's content and
            // not on a layout chosen for output.
            child.save(stream, -1);
            stream.flush();
            const int n = seen[tag]++;
            fields.insert(
                n == 0 ? tag : tag + QLatin1Char('#') + QString::number(n), { text, child });
        }
        return fields;
    }

    // The n-th child element named tag.
    QDomElement nthChild(const QDomElement &parent, const QString &tag, int n)
    {
        QDomElement child = parent.firstChildElement(tag);
        for (; n > 0 && !child.isNull(); --n)
            child = child.nextSiblingElement(tag);
        return child;
    }

    // Gives field name of ours the value theirs has (present or not).
    void applyField(QDomElement ours, const QString &name, const Field *theirs)
    {
        // The element is passed by value but is a handle, so these calls change ours's document.
        if (name.startsWith(QLatin1Char('@'))) {
            if (theirs)
                ours.setAttribute(name.mid(1), theirs->text);
            else
                ours.removeAttribute(name.mid(1));
            return;
        }
        const int hash = name.indexOf(QLatin1Char('#'));
        const QString tag = hash < 0 ? name : name.left(hash);
        // Reverses the numbering of fieldsOf(): "info" is child 0, "info#2" the third info
        // element.
        const QDomElement existing = nthChild(ours, tag, hash < 0 ? 0 : name.mid(hash + 1).toInt());
        if (!theirs) {
            if (!existing.isNull())
                ours.removeChild(existing);
            return;
        }
        // A deep copy that belongs to ours's document; theirs keeps its own element.
        const QDomNode copy = ours.ownerDocument().importNode(theirs->node, true);
        if (!existing.isNull()) {
            ours.replaceChild(copy, existing);
            return;
        }
        // Ahead of the entries, where the title and description belong.
        QDomElement first = Tree::firstEntry(ours);
        if (first.isNull())
            ours.appendChild(copy);
        else
            ours.insertBefore(copy, first);
    }

    // Whether two elements have the same attributes, in any order.
    static bool sameAttributes(const QDomNode &a, const QDomNode &b)
    {
        const QDomNamedNodeMap x = a.attributes();
        const QDomNamedNodeMap y = b.attributes();
        // With equal counts it is enough to find a's attributes in b, since b then has no room for
        // an extra one. sameFields() relies on the same argument.
        if (x.count() != y.count())
            return false;
        for (int i = 0; i < x.count(); ++i) {
            const QDomNode attribute = x.item(i);
            const QDomNode other = y.namedItem(attribute.nodeName());
            if (other.isNull() || other.nodeValue() != attribute.nodeValue())
                return false;
        }
        return true;
    }

    // Whether two nodes are the same, below them too: cheaper than comparing
    // the fields' text, and true for nearly every entry of a merge.
    bool sameNode(const QDomNode &a, const QDomNode &b)
    {
        if (a.nodeType() != b.nodeType() || a.nodeName() != b.nodeName()
            || a.nodeValue() != b.nodeValue())
            return false;
        if (a.isElement() && !sameAttributes(a, b))
            return false;
        QDomNode x = a.firstChild();
        QDomNode y = b.firstChild();
        for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling()) {
            if (!sameNode(x, y))
                return false;
        }
        // Both sides must run out together; a child left over on one side is a difference.
        return x.isNull() && y.isNull();
    }

    // Whether two entries hold the same, their own entries aside.
    bool sameOwnContent(const QDomElement &a, const QDomElement &b)
    {
        // A true result is final, a false one is not: the same title and description in another
        // order fail here yet give equal Fields. That is why takeFieldChanges() and changedBelow()
        // go on to compare the fields after a false.
        if (!sameAttributes(a, b))
            return false;
        const auto nextOwn = [](QDomElement e) {
            while (!e.isNull() && isEntry(e.tagName()))
                e = e.nextSiblingElement();
            return e;
        };
        QDomElement p = nextOwn(a.firstChildElement());
        QDomElement q = nextOwn(b.firstChildElement());
        for (; !p.isNull() && !q.isNull();
             p = nextOwn(p.nextSiblingElement()), q = nextOwn(q.nextSiblingElement())) {
            if (!sameNode(p, q))
                return false;
        }
        return p.isNull() && q.isNull();
    }

    bool sameField(const Fields &a, const Fields &b, const QString &name)
    {
        const auto x = a.find(name);
        const auto y = b.find(name);
        // A field missing on both sides counts as the same; missing on one side it differs, even
        // from an empty value.
        if (x == a.end() || y == b.end())
            return (x == a.end()) == (y == b.end());
        return x->text == y->text;
    }

    bool sameFields(const Fields &a, const Fields &b)
    {
        if (a.size() != b.size())
            return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!sameField(a, b, it.key()))
                return false;
        }
        return true;
    }

    // The address is appended when the attribute exists, so an entry without one shows just its
    // tag and quoted title.
    QString entryText(const QDomElement &element)
    {
        const QString kind = element.tagName();
        const QString title = element.firstChildElement(tagTitle).text();
        QString text = kind + QStringLiteral(" \"") + title + QLatin1Char('"');
        if (element.hasAttribute(attributeHref))
            text += QStringLiteral(" <") + element.attribute(attributeHref) + QLatin1Char('>');
        return text;
    }

    // The state of one merge. The trees and matchings are const and keep describing the versions'
    // structure before the merge, while the elements in ours and merged show the document as it
    // changes. A question about where an entry was goes to the former, one about where it is now
    // to the latter.
    class Merger
    {
    public:
        // The member order matters here: the trees have to exist before match() reads them. The
        // options are held by reference and must outlive the object, which they do because merge()
        // runs it within its own call.
        Merger(const QDomElement &baseRoot, const QDomElement &theirsRoot,
            const QDomElement &oursRoot, const Options &options)
            : options(options)
            , base(baseRoot, options)
            , theirs(theirsRoot, options)
            , ours(oursRoot, options)
            , bt(match(base, theirs))
            , bo(match(base, ours))
            , document(oursRoot.ownerDocument())
        { }

        Result run()
        {
            pairEntries();
            merged.resize(theirs.size());
            // merged tells where an entry of theirs now lives in ours's document: at first ours's
            // own element, later perhaps a copy made by copyOf(), and null while ours has none.
            for (int t = 0; t < theirs.size(); ++t) {
                if (toOurs[t] >= 0)
                    merged[t] = ours.nodes[toOurs[t]].element;
            }
            movedAway.fill(false, ours.size());
            shifted.fill(false, theirs.size());
            takeFieldChanges();
            takeAdditionsAndMoves();
            // Last, so that an entry theirs moved out of a folder before deleting it has left that
            // folder by the time the folder goes. It also reads movedAway, which the step before
            // fills in.
            takeRemovals();
            return result;
        }

    private:
        // Theirs's entries in ours: through base, or directly for those both
        // sides added with the same identity.
        void pairEntries()
        {
            toOurs.fill(-1, theirs.size());
            pairedAdded.fill(false, ours.size());
            QHash<QString, int> added;
            // Entries that ours added and that carry an identity; those known to base are paired
            // through it below.
            for (int o = 1; o < ours.size(); ++o) {
                if (bo.toBase[o] < 0 && !ours.nodes[o].key.isEmpty())
                    added.insert(ours.nodes[o].key, o);
            }
            for (int t = 0; t < theirs.size(); ++t) {
                const int b = bt.toBase[t];
                if (b >= 0) {
                    // A -1 copied here means that ours removed the entry, whereas an entry new in
                    // theirs has no base index at all. takeAdditionsAndMoves() tells the two apart
                    // by bt.toBase.
                    toOurs[t] = bo.toOther[b];
                    continue;
                }
                const Node &node = theirs.nodes[t];
                const auto found = node.key.isEmpty() ? added.end() : added.find(node.key);
                if (found != added.end() && ours.nodes[*found].kind == node.kind) {
                    toOurs[t] = *found;
                    pairedAdded[*found] = true;
                    // Erased so that a second entry of theirs with the same identity cannot claim
                    // the same element.
                    added.erase(found);
                }
            }
        }

        void conflict(Conflict::Kind kind, const Node &node, bool oursKept,
            const QStringList &fields = QStringList())
        {
            Conflict c;
            c.kind = kind;
            // Reads the element as it is at this moment. takeFields() reports after applying its
            // changes, so the text there carries the title the merge settled on.
            c.entry = entryText(node.element);
            c.oursKept = oursKept;
            c.identity = node.key;
            c.fields = fields;
            result.conflicts.append(c);
        }

        void takeFieldChanges()
        {
            // Starts at 0, so the root's own title and attributes are merged as well. Entries that
            // one side lacks are left to the later steps.
            for (int b = 0; b < base.size(); ++b) {
                const int t = bt.toOther[b];
                const int o = bo.toOther[b];
                if (t < 0 || o < 0)
                    continue;
                if (sameOwnContent(base.nodes[b].element, theirs.nodes[t].element))
                    continue;
                const Fields fb = fieldsOf(base.nodes[b].element);
                const Fields ft = fieldsOf(theirs.nodes[t].element);
                if (sameFields(fb, ft))
                    continue;
                takeFields(fb, ft, o);
            }
            // Added on both sides: each field either side gave, the winner's
            // where they differ.
            for (int t = 1; t < theirs.size(); ++t) {
                const int o = toOurs[t];
                if (bt.toBase[t] >= 0 || o < 0
                    || sameOwnContent(ours.nodes[o].element, theirs.nodes[t].element))
                    continue;
                // Against an empty base, whatever the two sides hold counts as changed by them;
                // takeFields() passes over equal values and treats differing ones as clashes.
                takeFields(Fields(), fieldsOf(theirs.nodes[t].element), o);
            }
        }

        // Decides field by field. With title A in base and B in theirs, A in ours becomes B
        // without a clash, while C in ours is a clash that ends as C with oursWins and as B
        // without. A field that ours alone has is missing from both fb and ft, which counts as
        // unchanged, so it stays.
        void takeFields(const Fields &fb, const Fields &ft, int o)
        {
            const Fields fo = fieldsOf(ours.nodes[o].element);
            QStringList names = fb.keys() + ft.keys() + fo.keys();
            names.removeDuplicates();
            QStringList clashes;
            for (const QString &name : qAsConst(names)) {
                if (sameField(fb, ft, name) || sameField(fo, ft, name))
                    continue;
                const bool oursChanged = !sameField(fb, fo, name);
                if (oursChanged)
                    clashes.append(name);
                if (oursChanged && options.oursWins)
                    continue;
                const auto found = ft.find(name);
                // The null pointer tells applyField() that theirs dropped the field, so ours loses
                // it too.
                applyField(ours.nodes[o].element, name, found == ft.end() ? nullptr : &*found);
                ++result.taken;
            }
            if (!clashes.isEmpty())
                conflict(Conflict::BothChanged, ours.nodes[o], options.oursWins, clashes);
        }

        // Whether one side changed the entry node, or anything below it,
        // since base: a field, an entry added or moved in. Entries in skip
        // have left the folder since. With shared, an entry below it that the
        // other side still has counts too: removing the folder would lose it.
        bool changedBelow(const Tree &tree, const Matching &m, int node, int baseNode,
            const Matching *shared = nullptr, const QVector<bool> *skip = nullptr) const
        {
            // Walks the entries this side has below node, so one it removed from the folder, or
            // merely put in another order there, does not count as a change.
            for (int i = node; i < tree.nodes[node].end; ++i) {
                if (skip && skip->at(i)) {
                    // Jumps to the last node of the subtree; the loop's increment then lands just
                    // past it.
                    i = tree.nodes[i].end - 1;
                    continue;
                }
                const int b = m.toBase[i];
                // The entry is new on this side or came from outside the folder.
                if (b < 0 || !base.inside(b, baseNode))
                    return true;
                if (i != node && shared && shared->toOther[b] >= 0)
                    return true;
                if (!sameOwnContent(base.nodes[b].element, tree.nodes[i].element)
                    && !sameFields(
                        fieldsOf(base.nodes[b].element), fieldsOf(tree.nodes[i].element)))
                    return true;
            }
            return false;
        }

        // Whether a side's change of an entry stands against the other
        // side's removal of it: with editBeatsRemoval, a move to another
        // folder is such a change too.
        bool edited(const Tree &tree, const Matching &m, int node, int baseNode,
            const Matching *shared = nullptr, const QVector<bool> *skip = nullptr) const
        {
            // Looks up the parent, so node must not be the root. A folder new on this side gives
            // -1, which differs from base's parent as well.
            if (options.editBeatsRemoval
                && m.toBase[tree.nodes[node].parent] != base.nodes[baseNode].parent)
                return true;
            return changedBelow(tree, m, node, baseNode, shared, skip);
        }

        // Whether an entry sits elsewhere than in base: in another folder, or
        // after another of the entries that stayed in its folder.
        bool moved(const Tree &tree, const Matching &m, int node, int baseNode) const
        {
            const int parent = tree.nodes[node].parent;
            const int baseParent = base.nodes[baseNode].parent;
            if (m.toBase[parent] != baseParent)
                return true;
            // Compares the entry's predecessor in base with its predecessor here, both picked
            // among entries that stayed in the folder, so additions and removals nearby do not
            // make it look moved. From A B C to C A B, A and C count as moved, but B, still after
            // A, does not; from A B to A X B nothing has moved.
            int before = -1;
            const QVector<int> &baseSiblings = base.nodes[baseParent].children;
            for (int i = base.nodes[baseNode].position - 1; i >= 0 && before < 0; --i) {
                const int there = m.toOther[baseSiblings[i]];
                if (there >= 0 && tree.nodes[there].parent == parent)
                    before = baseSiblings[i];
            }
            int now = -1;
            const QVector<int> &siblings = tree.nodes[parent].children;
            for (int i = tree.nodes[node].position - 1; i >= 0 && now < 0; --i) {
                const int inBase = m.toBase[siblings[i]];
                if (inBase >= 0 && base.nodes[inBase].parent == baseParent)
                    now = inBase;
            }
            return before != now;
        }

        // The nearest earlier sibling of theirs's entry t that is in the same
        // folder of ours; -1 when there is none.
        int anchorOf(int t) const
        {
            // Consults the document as it is now and not the ours tree, so an entry placed earlier
            // in this merge can serve as anchor, and one that ours keeps in another folder cannot.
            const QDomElement parent = merged[theirs.nodes[t].parent];
            const Node &n = theirs.nodes[t];
            const QVector<int> &siblings = theirs.nodes[n.parent].children;
            for (int i = n.position - 1; i >= 0; --i) {
                const QDomElement anchor = merged[siblings[i]];
                if (!anchor.isNull() && anchor.parentNode() == parent)
                    return siblings[i];
            }
            return -1;
        }

        // Where an entry of theirs goes in ours: after its anchor, or first.
        // Whether that changed where the element is.
        bool place(const QDomElement &element, int t)
        {
            QDomElement parent = merged[theirs.nodes[t].parent];
            const int folder = toOurs[theirs.nodes[t].parent];
            // Noted before anything is inserted, so that the return value can compare the old
            // place with the new one.
            const bool inside = element.parentNode() == parent;
            const QDomElement before = inside ? Tree::previousEntry(element) : QDomElement();
            const int a = anchorOf(t);
            if (a >= 0) {
                const QDomElement at = pastOurs(parent, folder, toOurs[a], merged[a]);
                // The search may end on the element itself, which then already stands in its
                // place. Otherwise inserting also takes it out of its former parent, so a move
                // needs no removal first.
                if (at != element)
                    parent.insertAfter(element, at);
            } else {
                const QDomElement at = pastOurs(parent, folder, -1, QDomElement());
                // The first entry and not the first child, so that the title and description stay
                // ahead of what is inserted.
                const QDomElement first = Tree::firstEntry(parent);
                if (!at.isNull() && at != element)
                    parent.insertAfter(element, at);
                else if (first.isNull())
                    parent.appendChild(element);
                else if (at.isNull() && first != element)
                    parent.insertBefore(element, first);
            }
            return !inside || Tree::previousEntry(element) != before;
        }

        // With oursFirst, the last of the entries ours put right after
        // anchor (its node in ours, -1 for the folder's start), looking past
        // those theirs removed; anchor itself when there are none.
        QDomElement pastOurs(
            const QDomElement &parent, int folder, int after, QDomElement anchor) const
        {
            // A folder copied from theirs has no node in ours, hence no children to walk. An
            // anchor that ours had in another folder has a position that counts in that folder's
            // list, not in this one.
            if (!options.oursFirst || folder < 0
                || (after >= 0 && ours.nodes[after].parent != folder))
                return anchor;
            const QVector<int> &children = ours.nodes[folder].children;
            for (int k = after < 0 ? 0 : ours.nodes[after].position + 1; k < children.size(); ++k) {
                const int o = children[k];
                const Node &node = ours.nodes[o];
                const int b = bo.toBase[o];
                // The list shows ours before the merge; an entry that has since left the folder
                // ends the run.
                if (node.element.parentNode() != parent)
                    break;
                if (b >= 0 && bt.toOther[b] < 0)
                    continue; // going, unless kept for an edit
                // Ours put an entry here if it alone added it or brought it from another folder.
                // With base A B, ours A X Y B and theirs A N B, the walk from A passes X and Y and
                // stops at B, so N lands after Y.
                const bool oursPut
                    = b < 0 ? !pairedAdded[o] : bo.toBase[node.parent] != base.nodes[b].parent;
                if (!oursPut)
                    break;
                anchor = node.element;
            }
            return anchor;
        }

        // A copy of theirs's entry t for ours, without the entries below it
        // that ours has elsewhere. Bringing back what ours removed (revive),
        // the entries below it that only ours touched, by removing them,
        // stay removed.
        QDomElement copyOf(int t, bool revive = false)
        {
            const Node &n = theirs.nodes[t];
            // The shallow import brings the attributes; children are added one by one below.
            // Entering the copy in merged marks t as already present for takeAdditionsAndMoves()
            // and gives entries that are moved into this folder later a parent.
            QDomElement copy = document.importNode(n.element, false).toElement();
            merged[t] = copy;
            int k = 0;
            for (QDomNode child = n.element.firstChild(); !child.isNull();
                 child = child.nextSibling()) {
                if (!isEntry(child)) {
                    copy.appendChild(document.importNode(child, true));
                    continue;
                }
                // The tree was built with the same isEntry() test in the same order, so the k-th
                // entry met here is children[k]. The counter has to advance even for entries that
                // are then skipped.
                const int c = n.children[k++];
                // Stays where ours has it for now. If theirs moved it into this folder,
                // takeAdditionsAndMoves() fetches it later, since it comes after t in preorder.
                if (toOurs[c] >= 0)
                    continue;
                const int b = bt.toBase[c];
                if (revive && b >= 0 && !edited(theirs, bt, c, b))
                    continue;
                copy.appendChild(copyOf(c, revive));
            }
            return copy;
        }

        void shift(int t, bool moved)
        {
            shifted[t] = moved;
            anyShifted = anyShifted || moved;
        }

        // Whether the entry before t in theirs was moved in ours by this merge.
        bool followsShift(int t) const
        {
            // shifted is filled as the loop goes on, so the answer covers entries before t, which
            // is where an anchor comes from.
            if (!anyShifted)
                return false; // nothing to follow: the common case, kept cheap
            const int a = anchorOf(t);
            return a >= 0 && shifted[a];
        }

        static bool within(QDomNode node, const QDomElement &ancestor)
        {
            for (; !node.isNull(); node = node.parentNode()) {
                if (node == ancestor)
                    return true;
            }
            return false;
        }

        void takeAdditionsAndMoves()
        {
            // In preorder the folder and the earlier siblings of t are settled before t, as
            // place() needs for its parent and anchor. The pair b and o gives the case: neither,
            // new in theirs; b alone, removed by ours; o alone, added by both; both, possibly
            // moved.
            for (int t = 1; t < theirs.size(); ++t) {
                const int parent = theirs.nodes[t].parent;
                const int b = bt.toBase[t];
                const int o = toOurs[t];
                if (merged[parent].isNull())
                    continue; // gone with a folder ours removed
                if (b < 0 && o < 0) {
                    if (!merged[t].isNull())
                        continue; // copied with its folder
                    place(copyOf(t), t);
                    shift(t, followsShift(t));
                    // A folder counts as one change together with what copyOf() brought along.
                    ++result.taken;
                    continue;
                }
                if (o < 0) {
                    // Theirs left the entry as it was, so ours's removal stands and is no
                    // conflict.
                    if (!edited(theirs, bt, t, b))
                        continue;
                    // Already in when it came with a folder theirs added.
                    const bool keep
                        = merged[t].isNull() && (!options.oursWins || options.editBeatsRemoval);
                    // The last argument is false also when the entry already came in with a copied
                    // folder, because theirs's version is then the one present.
                    conflict(Conflict::RemovedByOurs, theirs.nodes[t], !keep && merged[t].isNull());
                    if (keep) {
                        place(copyOf(t, options.editBeatsRemoval), t);
                        shift(t, followsShift(t));
                        ++result.taken;
                    }
                    continue;
                }
                const QDomElement element = ours.nodes[o].element;
                if (b < 0) {
                    // Added on both sides: only their folders can differ.
                    if (merged[parent] == element.parentNode())
                        continue;
                    conflict(Conflict::BothMoved, ours.nodes[o], options.oursWins);
                    // Without oursWins the entry goes on to the move below and ends up in theirs's
                    // folder.
                    if (options.oursWins)
                        continue;
                } else {
                    if (!moved(theirs, bt, t, b)) {
                        // It stays after the entry before it in theirs: when
                        // that one moved here, so does it, or a block theirs
                        // moved would come apart.
                        if (followsShift(t) && merged[parent] == element.parentNode()
                            && !moved(ours, bo, o, b))
                            shift(t, place(element, t));
                        continue;
                    }
                    if (moved(ours, bo, o, b)) {
                        // A place changed within a folder does not outweigh
                        // a move to another folder, whichever side is later.
                        const int baseParent = base.nodes[b].parent;
                        const bool theirsRefiled = bt.toBase[parent] != baseParent;
                        const bool oursRefiled = bo.toBase[ours.nodes[o].parent] != baseParent;
                        // If theirs reordered the entry within its folder and ours moved it to
                        // another, ours's place stays even without oursWins. When both changed
                        // folder, or both merely reordered, oursWins decides.
                        const bool keepOurs
                            = theirsRefiled == oursRefiled ? options.oursWins : oursRefiled;
                        conflict(Conflict::BothMoved, ours.nodes[o], keepOurs);
                        if (keepOurs)
                            continue;
                    }
                }
                // Say theirs put folder A into B while ours put B into A: inserting A into B now
                // would make A its own descendant and cut both off from the root. Ours's place is
                // therefore kept whatever the options say.
                if (within(merged[parent], element)) {
                    // Into itself: ours moved the target folder below it.
                    conflict(Conflict::BothMoved, ours.nodes[o], true);
                    continue;
                }
                // Compares the target with the folder ours had the entry in at the start, so a
                // reorder within the folder leaves it false. takeRemovals() uses it to disregard
                // entries that are no longer in a folder it judges.
                movedAway[o] = merged[parent] != ours.nodes[ours.nodes[o].parent].element;
                shift(t, place(element, t));
                ++result.taken;
            }
        }

        void takeRemovals()
        {
            const QDomElement root = ours.nodes[0].element;
            // A folder comes before its contents, so removing it detaches them too, and the check
            // against the root then passes over them.
            for (int b = 1; b < base.size(); ++b) {
                const int o = bo.toOther[b];
                // Goes on just for entries that theirs removed and ours still has.
                if (bt.toOther[b] >= 0 || o < 0)
                    continue;
                const QDomElement element = ours.nodes[o].element;
                if (!within(element, root))
                    continue; // removed with its folder already
                // Passing bt makes an entry below that theirs still has count against the removal;
                // passing movedAway leaves out those already taken to another folder.
                if (edited(ours, bo, o, b, &bt, &movedAway)) {
                    const bool keep = options.oursWins || options.editBeatsRemoval;
                    conflict(Conflict::RemovedByTheirs, ours.nodes[o], keep);
                    if (options.editBeatsRemoval)
                        continue; // the entries below it that theirs removed still go
                    if (keep) {
                        // The increment then lands on the first entry after the subtree: for a
                        // folder at 4 with end 9, b becomes 8 and the next round starts at 9.
                        b = base.nodes[b].end - 1; // kept whole
                        continue;
                    }
                }
                // Reached by an entry ours left alone, and by an edited one when neither option
                // keeps it, its conflict being on record by then. What is still below goes with it
                // and counts as one change.
                element.parentNode().removeChild(element);
                ++result.taken;
            }
        }

        const Options &options;
        const Tree base;
        const Tree theirs;
        const Tree ours;
        const Matching bt;
        const Matching bo;
        QDomDocument document;
        QVector<int> toOurs; // theirs's entries in ours, -1 where ours has none
        QVector<bool> pairedAdded; // ours's entries that theirs added too
        QVector<QDomElement> merged; // theirs's entries in ours
        QVector<bool> movedAway; // ours's entries moved out of their folder
        QVector<bool> shifted; // theirs's entries this merge moved in ours
        bool anyShifted = false;
        Result result;
    };

} // namespace

// The merged tree is ours itself, changed in place; the Result carries the count of changes taken
// and the conflicts.
Result merge(const QDomElement &base, const QDomElement &theirs, const QDomElement &ours,
    const Options &options)
{
    // With a root missing there is nothing to compare, so ours stays as it is and the Result is
    // empty.
    if (base.isNull() || theirs.isNull() || ours.isNull())
        return Result();
    return Merger(base, theirs, ours, options).run();
}

// Yields for instance: folder "Work" was moved by both programs; this program's version is kept.
// "Here" and "this program" mean ours. The names in conflict.fields are not part of the text, so a
// caller that wants to show them reads them from the conflict.
QString describe(const Conflict &conflict)
{
    QString what;
    switch (conflict.kind) {
    case Conflict::BothChanged:
        what = QStringLiteral("changed by both programs");
        break;
    case Conflict::BothMoved:
        what = QStringLiteral("moved by both programs");
        break;
    case Conflict::RemovedByOurs:
        what = QStringLiteral("removed here, changed by the other program");
        break;
    case Conflict::RemovedByTheirs:
        what = QStringLiteral("removed by the other program, changed here");
        break;
    }
    return conflict.entry + QStringLiteral(" was ") + what
        + (conflict.oursKept ? QStringLiteral("; this program's version is kept")
                             : QStringLiteral("; the other program's version is kept"));
}

} // namespace VelBookmarkMerge
