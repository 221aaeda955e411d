<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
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
