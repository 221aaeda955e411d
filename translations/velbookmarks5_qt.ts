<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>EditorModel</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorSession</name>
    <message>
        <source>Drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorView</name>
    <message>
        <source>Move Out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Editor - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search titles, URLs and comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last visited:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visits:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked %1 of %2 links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XBEL Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netscape Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mozilla Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opera Hotlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet Explorer Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chromium Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firefox Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change &amp;URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change C&amp;omment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By &amp;URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Date &amp;Added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By &amp;Last Visit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Folders First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Duplicates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cance&amp;l Link Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update &amp;Moved URLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Expand All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Collapse All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in New &amp;Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Matches: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also when only a trailing slash or http/https differs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL / Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Merge Duplicates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web links to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Moved URLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown bookmark format &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edits a bookmark collection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The title of the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave out the commands of a web browser, such as opening in a new tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the collection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the entry at this address, such as /0/3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go through the editor&apos;s commands and save a screenshot of each in dir.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection to edit; the user&apos;s own one when left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one collection file at most, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a bookmark file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file or folder: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tour needs a collection file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an address: &quot;%1&quot; (addresses look like /0/3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry at &quot;%1&quot; in the collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import of &quot;%1&quot; stopped early: %2. What was read before is in the folder &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be imported: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no earlier versions of this collection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Earlier Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection as it was at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import &amp;From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not synced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password of %1 at %2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not everything in &quot;%1&quot; could be kept: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkChecker</name>
    <message>
        <source>Moved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TarnBookmarkContextMenu</name>
    <message>
        <source>Hide in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>&quot;%1&quot; is no complete URL; stored as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid URL; stored as typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is bookmarked already, at %2 (--force adds it again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the root folder cannot be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mv takes ADDRESS and one of --after ADDRESS or --folder ADDRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the root folder cannot be moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing can be moved after the root folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be moved into itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>edit needs --title or --url</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder and has no URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a valid regular expression: &quot;%1&quot; (at character %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>importing: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown importer type &quot;%1&quot; (known: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot import %1: it is not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot import %1: it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot import %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot import %1: %2 and %3 read, none of them could be stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to import in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>imported %1 in %2 into %3 &quot;%4&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown exporter type &quot;%1&quot; (known: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot export to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the replaced file could not be kept as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder (default: the root). Addresses look like /0/2: positions from the root.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEXT is a regular expression (Perl&apos;s kind), matched ignoring case.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the bookmark even when the collection has its URL already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder to import into (default: a new folder &quot;Imported from&quot; the file&apos;s name, at the end). Addresses look like /0/2: positions from the root.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move after this entry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to the end of this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new title.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new URL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the tree below ADDRESS (default: all) with addresses, kinds, titles and URLs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a bookmark at the end of a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder at the end of a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove an entry, with everything below it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move an entry after another one, or to the end of a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change an entry&apos;s title or URL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import another program&apos;s bookmark file into a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export a folder in another program&apos;s format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record a visit on every bookmark of URL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the entries whose title or URL contains TEXT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists, edits, imports and exports a bookmark collection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection to work on (default: the user&apos;s own).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the library&apos;s log lines too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command to run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given (see velbookmarks --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see velbookmarks --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Types: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a URL: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>see velbookmarks %1 --help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: velbookmarks %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read collection %1: it is damaged at line %2, column %3; the file is left as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read collection %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad address &quot;%1&quot; (addresses look like /0/2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot save collection %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no earlier versions of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restore takes N, a number that backups lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no earlier version %1 of %2 (see velbookmarks backups)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot restore version %1 of %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restored the version of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the earlier versions of the collection, newest first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make the earlier version N the collection; the current one is kept as one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>collection %1 is in use by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no terminal to ask for the password on; give it with --password-stdin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set up the sync with the WebDAV folder at URL (https://; http:// only on this machine) and store the password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file on the server (default: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the password from this file of mode 0600 at each sync, where no secret store answers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the password from the first line of standard input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>syncing over plain HTTP with %1: the password goes unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set up: %1 (password read from %2 at each sync)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the secret store did not answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set up, but the password is not stored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set up: %1 (password in the secret store)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot sync: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>synced: sent %1, received %2, merged %3, conflicts %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync the collection with its WebDAV server once, or set that up with --setup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>collection %1 saved, but its backup copy could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the whole import report: what was read, skipped, dropped and changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the report as JSON.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmarkDialog</name>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmarkManager</name>
    <message>
        <source>Cannot launch veleditbookmarks.

Most likely you do not have veleditbookmarks currently installed</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read bookmarks from %1: %2. The file is kept as it is: no change is saved to it until it can be read.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <comment>@info reason, line</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bookmark file %1 is damaged (%2). What could be read of it is shown; no copy of the file as it was could be kept.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bookmark file %1 is damaged (%2). What could be read of it is shown; the file as it was is kept as %3.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save bookmarks in %1: %2.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Further failures to save are not shown in a message.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup copy of %1 could not be written: %2. The bookmarks themselves were saved.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to lock the bookmarks in %1: %2.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no earlier version %1 of the bookmarks in %2.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read the earlier version %1 of the bookmarks: %2.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmarkMenu</name>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBookmarkSync</name>
    <message>
        <source>the collection has no file to sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an HTTPS address of a WebDAV folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plain HTTP would send the password unencrypted; use https:// (plain HTTP is taken for this machine only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a plain file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the configuration could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no secret store answered (%1); give the password with each sync, or name a password file of mode 0600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no server is configured for this collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the password file %1 must be a file of this user with mode 0600, so that no one else can read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the password file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no secret store answered; give the password with each sync, or name a password file of mode 0600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no password is stored for %1; set it up again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another writer holds the server&apos;s lock (%1, %2 s old); a lock not renewed for 15 minutes is taken over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the collection was closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s file %1 is not a bookmark file the extension writes (%2); it is left as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the collection could not be saved%1; the server&apos;s file is left as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sync state %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s file kept changing during the sync; try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelChromiumBookmarkImporterImpl</name>
    <message>
        <source>Chromium Bookmark Files (Bookmarks)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is no bookmark file of Chromium</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelCollectionFile</name>
    <message>
        <source>the collection is locked by another program (%1, process %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file could not be read (%1), so it is kept as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not replaced, as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file was changed by another program and could not be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelError</name>
    <message>
        <source>No such file or directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too large to be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Damaged or of another format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In use by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed by another program meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelFileAccess</name>
    <message>
        <source>it is a directory</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a FIFO</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a device</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a socket</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>it is larger than %n bytes, more than can be read</source>
        <comment>@info</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VelFileWriter</name>
    <message>
        <source>Not a regular file</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelFirefoxBookmarkImporterImpl</name>
    <message>
        <source>Bookmarks Menu</source>
        <comment>@title:menu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarks Toolbar</source>
        <comment>@title:menu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Bookmarks</source>
        <comment>@title:menu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile Bookmarks</source>
        <comment>@title:menu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firefox Bookmark Backups (*.json)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database is damaged or of an unknown kind</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database holds no bookmarks of Firefox</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is no bookmark backup of Firefox</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is no bookmark backup of Firefox: it holds no bookmark folder</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelImportJson</name>
    <message>
        <source>%1 (no valid JSON from byte %2 on)</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelMozLz4</name>
    <message>
        <source>it is no compressed bookmark backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header announces more content than a bookmark backup holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its compressed content is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its content is shorter than its header says</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkImporterImpl</name>
    <message>
        <source>Could not find %1. Netscape is probably not installed. Aborting the export.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netscape not found</source>
        <comment>@title:window</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!-- This file was generated by Tarn --&gt;</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>@title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*.html|HTML Files (*.html)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelOperaBookmarkImporterImpl</name>
    <message>
        <source>Opera Bookmark Files (*.adr)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*.adr|Opera Bookmark Files (*.adr)</source>
        <comment>@item:inlistbox</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is no bookmark file of Opera</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelStandardAction</name>
    <message>
        <source>&amp;Add Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelXBELBookmarkImporterImpl</name>
    <message>
        <source>it is no XBEL bookmark file</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelXmlGuard</name>
    <message>
        <source>folders nested deeper than %1 levels</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
