#ifndef VELBOOKMARKMERGE_P_H
#define VELBOOKMARKMERGE_P_H

#include "velbookmarksglobal_p.h"

#include <velbookmarks_export.h>

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Three-way merge of two versions of a collection that grew apart from one
// common version: what another program saved (theirs) is brought into the
// version in memory (ours), entry by entry, so that neither side's edits of
// different entries are lost.
//
// Entries (folders, bookmarks, separators, aliases) are matched across the
// versions by an identity the caller gives, where both have one, and by what
// they hold otherwise: first the same kind, title and URL under the same
// folder, then anywhere (a move), then the same URL or title under the same
// folder (an edit), and a renamed folder by where its entries went.
// Separators are matched under the same folder only, in order. Entries that
// both sides added with the same identity are one entry.
namespace VelBookmarkMerge {

struct Conflict
{
    enum Kind {
        BothChanged, // the same field of an entry changed on both sides
        BothMoved, // an entry moved to different places on both sides
        RemovedByOurs, // removed here, changed by the other side
        RemovedByTheirs, // removed by the other side, changed here
    };
    Kind kind = BothChanged;
    // The entry, as a user recognises it: "title" <url>.
    QString entry;
    // Whether our version was kept (true) or theirs (false).
    bool oursKept = true;
    // The entry's identity, as Options::identity gives it; empty without.
    QString identity;
    // BothChanged: the fields both sides changed differently, as "title",
    // "desc" (a child element) or "@href" (an attribute).
    QStringList fields;
};

struct Options
{
    // An entry's identity, or an empty string when it has none. Entries with
    // an identity on both sides match by it alone.
    std::function<QString(const QDomElement &)> identity;
    // Who wins a conflict: by default ours, the later save.
    bool oursWins = true;
    // Whether an entry changed on one side (a field, an entry added or moved
    // below it, a move to another folder) outlives its removal on the other
    // whoever wins; a folder kept so keeps only what changed in it, the rest
    // of the removal stands. By default the winner decides, a move does not
    // count, and a folder kept is kept whole.
    bool editBeatsRemoval = false;
    // Where both sides put entries at the same place of a folder (after the
    // same entry, or first), whose come first: by default theirs's; with
    // this, ours's (those ours added, or moved in from another folder).
    bool oursFirst = false;
};

struct Result
{
    QList<Conflict> conflicts;
    // The changes of theirs taken into ours: additions, removals, moves and
    // field changes. Zero when ours did not change.
    int taken = 0;
};

// Brings the changes theirs made since base into ours, in place, so that
// handles into ours stay valid. The three are xbel root elements; base and
// theirs are only read, and may belong to any document.
VELBOOKMARKS_AUTOTEST_EXPORT Result merge(const QDomElement &base, const QDomElement &theirs,
    const QDomElement &ours, const Options &options = Options());

// A line for the log that names a conflict's entry and the version kept.
VELBOOKMARKS_AUTOTEST_EXPORT QString describe(const Conflict &conflict);

} // namespace VelBookmarkMerge

#endif
