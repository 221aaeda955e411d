// Arbitrary bytes as a collection file, loaded through a manager, saved and
// loaded again.

#include "velfuzz.h"

#include <velbookmarkmanager.h>
#include <velxmlguard_p.h>

#include <QDir>
#include <QDomDocument>
#include <QStringList>

namespace {

// What a save must keep of a document: its elements, by tag name, and their
// texts.
struct Census {
    int elements = 0;
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    // Every attribute value and every text, as the saved file must carry them.
    QString texts;

    explicit Census(const QDomDocument &document)
    {
        VelFuzz::forEachElement(document, [this](const QDomElement &element) {
            ++elements;
            const QString tag = element.tagName();
            bookmarks += tag == QLatin1String("bookmark");
            folders += tag == QLatin1String("folder");
            separators += tag == QLatin1String("separator");
            // Attributes in name order: a DOM keeps them in no order.
            const QDomNamedNodeMap attributes = element.attributes();
            QStringList values;
            for (int a = 0; a < attributes.size(); ++a)
                values.append(attributes.item(a).nodeName() + QLatin1Char('=')
                              + attributes.item(a).nodeValue());
            values.sort();
            texts += values.join(QLatin1Char('\0'));
            // Adjacent texts read back as one, and indentation may add or
            // drop white space around them.
            QString text;
            for (QDomNode child = element.firstChild(); !child.isNull();
                 child = child.nextSibling()) {
                if (child.isText() || child.isCDATASection())
                    text += child.nodeValue();
            }
            // A save writes characters XML cannot carry as U+FFFD, which is
            // no white space.
            texts += QLatin1Char('\0') + VelXmlText::cleaned(text).trimmed() + QLatin1Char('\0');
        });
        texts = VelXmlText::cleaned(texts);
    }
    bool operator==(const Census &other) const
    {
        return elements == other.elements && bookmarks == other.bookmarks
            && folders == other.folders && separators == other.separators
            && texts == other.texts;
    }
    QString toString() const
    {
        return QStringLiteral("%1 elements, %2 bookmarks, %3 folders, %4 separators, texts \"%5\"")
            .arg(elements)
            .arg(bookmarks)
            .arg(folders)
            .arg(separators)
            .arg(QString(texts).replace(QLatin1Char('\0'), QLatin1Char('|')).left(2000));
    }
};

VelBookmarkManager *open(const QString &path)
{
    // A named collection: reading one whose name differs saves it at once.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QStringLiteral("fuzz"));
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    return manager;
}

void expectSame(const char *what, const Census &before, const Census &after)
{
    if (!(after == before))
        VelFuzz::fail(what, before.toString() + QStringLiteral(" before, ") + after.toString()
                          + QStringLiteral(" after"));
}

} // namespace

VEL_FUZZ_TARGET(manager)
{
    // A fresh directory each time: damaged files leave a copy beside them.
    QDir(VelFuzz::scratchDir() + QStringLiteral("/collection")).removeRecursively();
    const QString path =
        VelFuzz::writeScratchFile(QStringLiteral("collection/bookmarks.xml"), data, size);

    VelBookmarkManager *manager = open(path);
    const Census loaded(manager->internalDocument());
    VelFuzz::walk(manager->root());
    manager->findByAddress(QStringLiteral("/0/1"));
    delete manager;

    // Read again: a collection of another name was saved while it was read.
    manager = open(path);
    expectSame("the collection reads back other than it was:", loaded,
               Census(manager->internalDocument()));
    const bool saved = manager->save();
    delete manager;
    if (!saved)
        VelFuzz::fail("the collection could not be saved");

    manager = open(path);
    expectSame("the saved collection reads back other than it was:", loaded,
               Census(manager->internalDocument()));
    manager->toolbar();
    delete manager;
}
