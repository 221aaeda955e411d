#ifndef SYNCNOTATION_H
#define SYNCNOTATION_H

#include "velsynctree_p.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>

// Trees in a short notation: "a b F{c d}" is two bookmarks and a folder
// holding two more. A token is title[@key][^host]: the key names the entry
// across versions (default: the title), the bookmark's link is https://host/
// (default: the key).
class Notation
{
public:
    enum Ids { ServerIds, LocalIds, NoIds };

    // The XBEL of a tree: with the server's ids (from the keys), with local
    // ids ("s" and the server's id), or with none, as a new collection is.
    QString xbel(const QString &spec, Ids ids)
    {
        QString xml;
        build(spec, [&](const Token &token, bool open) {
            if (!open) {
                xml += token.folder ? QStringLiteral("</folder>") : QString();
                return;
            }
            QString id;
            if (ids != NoIds)
                id = QStringLiteral(" id=\"%1%2\"")
                         .arg(ids == LocalIds ? QStringLiteral("s") : QString())
                         .arg(idOf(token.key));
            xml += token.folder
                ? QStringLiteral("<folder%1><title>%2</title>").arg(id, token.title)
                : QStringLiteral("<bookmark href=\"https://%1/\"%2><title>%3</title>"
                                 "</bookmark>")
                      .arg(token.host, id, token.title);
        });
        return QStringLiteral("<xbel version=\"1.0\">%1</xbel>").arg(xml);
    }

    QByteArray serverFile(const QString &spec) { return xbel(spec, ServerIds).toUtf8(); }

    // A tree in the notation, with hosts only where they differ from the title.
    static QString render(const VelSyncTree &tree, const QString &folder = VelSyncTree::rootId())
    {
        QStringList parts;
        for (const QString &id : tree.entries.value(folder).children) {
            const VelSyncEntry &entry = tree.entries.value(id);
            QString part = entry.title;
            if (entry.kind == VelSyncEntry::Folder) {
                part += QLatin1Char('{') + render(tree, id) + QLatin1Char('}');
            } else {
                const QString host = QUrl(entry.href).host();
                if (host != entry.title)
                    part += QLatin1Char('^') + host;
            }
            parts.append(part);
        }
        return parts.join(QLatin1Char(' '));
    }

private:
    struct Token
    {
        QString title, key, host;
        bool folder = false;
    };

    int idOf(const QString &key)
    {
        auto it = m_ids.find(key);
        if (it == m_ids.end())
            it = m_ids.insert(key, m_ids.size() + 1);
        return it.value();
    }

    static void build(const QString &spec, const std::function<void(const Token &, bool)> &visit)
    {
        QVector<Token> open;
        QString text = spec;
        text.replace(QLatin1Char('{'), QLatin1String(" { "))
            .replace(QLatin1Char('}'), QLatin1String(" } "));
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < words.size(); ++i) {
            const QString &word = words.at(i);
            if (word == QLatin1String("}")) {
                visit(open.takeLast(), false);
                continue;
            }
            Token token;
            const QString name = word.section(QLatin1Char('^'), 0, 0);
            token.title = name.section(QLatin1Char('@'), 0, 0);
            token.key = name.section(QLatin1Char('@'), 1, 1);
            if (token.key.isEmpty())
                token.key = token.title;
            token.host = word.section(QLatin1Char('^'), 1, 1);
            if (token.host.isEmpty())
                token.host = token.key;
            token.folder = words.value(i + 1) == QLatin1String("{");
            visit(token, true);
            if (token.folder) {
                ++i;
                open.append(token);
            } else {
                visit(token, false);
            }
        }
    }

    QHash<QString, int> m_ids;
};

#endif
