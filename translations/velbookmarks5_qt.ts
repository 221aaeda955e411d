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
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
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
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written.</source>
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
        <source>Unable to save bookmarks in %1. Reported error was: %2. This error message will only be shown once. The cause of the error needs to be fixed as quickly as possible, which is most likely a full hard drive.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot launch veleditbookmarks.

Most likely you do not have veleditbookmarks currently installed</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read bookmarks from %1. Reported error was: %2. The file is kept as it is: no change is saved to it until it can be read.</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file could not be read (%1), so it is kept as it is</source>
        <comment>@info</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not replaced, as %1</source>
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
    <name>VelChromiumBookmarkImporterImpl</name>
    <message>
        <source>Chromium Bookmark Files (Bookmarks)</source>
        <comment>@item:inlistbox</comment>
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
</TS>
