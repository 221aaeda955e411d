<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EditorModel</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Last Visited</source>
        <translation>Zuletzt besucht</translation>
    </message>
    <message>
        <source>Visits</source>
        <translation>Besuche</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>EditorSession</name>
    <message>
        <source>Drop</source>
        <translation>Ablegen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
</context>
<context>
    <name>EditorView</name>
    <message>
        <source>Move Out</source>
        <translation>Hinausschieben</translation>
    </message>
</context>
<context>
    <name>EditorWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Bookmark Editor - %1</source>
        <translation>Lesezeichen-Editor – %1</translation>
    </message>
    <message>
        <source>Search titles, URLs and comments</source>
        <translation>Titel, URLs und Kommentare durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;URL:</source>
        <translation>&amp;URL:</translation>
    </message>
    <message>
        <source>&amp;Comment:</source>
        <translation>&amp;Kommentar:</translation>
    </message>
    <message>
        <source>Added:</source>
        <translation>Hinzugefügt:</translation>
    </message>
    <message>
        <source>Last visited:</source>
        <translation>Zuletzt besucht:</translation>
    </message>
    <message>
        <source>Visits:</source>
        <translation>Besuche:</translation>
    </message>
    <message>
        <source>Checked %1 of %2 links</source>
        <translation>%1 von %2 Verweisen geprüft</translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>XBEL Bookmarks</source>
        <translation>XBEL-Lesezeichen</translation>
    </message>
    <message>
        <source>Netscape Bookmarks</source>
        <translation>Netscape-Lesezeichen</translation>
    </message>
    <message>
        <source>Mozilla Bookmarks</source>
        <translation>Mozilla-Lesezeichen</translation>
    </message>
    <message>
        <source>Opera Hotlist</source>
        <translation>Opera-Hotlist</translation>
    </message>
    <message>
        <source>Internet Explorer Favorites</source>
        <translation>Internet-Explorer-Favoriten</translation>
    </message>
    <message>
        <source>Chromium Bookmarks</source>
        <translation>Chromium-Lesezeichen</translation>
    </message>
    <message>
        <source>Firefox Bookmarks</source>
        <translation>Firefox-Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>%1...</source>
        <translation>%1 …</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Change &amp;URL</source>
        <translation>&amp;URL ändern</translation>
    </message>
    <message>
        <source>Change C&amp;omment</source>
        <translation>K&amp;ommentar ändern</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>Ei&amp;nfügen</translation>
    </message>
    <message>
        <source>New &amp;Bookmark</source>
        <translation>Neues &amp;Lesezeichen</translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation>Neuer &amp;Ordner</translation>
    </message>
    <message>
        <source>New &amp;Separator</source>
        <translation>Neue &amp;Trennlinie</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Sortieren</translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation>Nach &amp;Name</translation>
    </message>
    <message>
        <source>By &amp;URL</source>
        <translation>Nach &amp;URL</translation>
    </message>
    <message>
        <source>By Date &amp;Added</source>
        <translation>Nach &amp;Datum des Hinzufügens</translation>
    </message>
    <message>
        <source>By &amp;Last Visit</source>
        <translation>Nach &amp;letztem Besuch</translation>
    </message>
    <message>
        <source>&amp;Folders First</source>
        <translation>&amp;Ordner zuerst</translation>
    </message>
    <message>
        <source>Find &amp;Duplicates...</source>
        <translation>&amp;Doppelte suchen …</translation>
    </message>
    <message>
        <source>&amp;Check Links</source>
        <translation>Verweise &amp;prüfen</translation>
    </message>
    <message>
        <source>Cance&amp;l Link Check</source>
        <translation>Verweisprüfung a&amp;bbrechen</translation>
    </message>
    <message>
        <source>Update &amp;Moved URLs</source>
        <translation>&amp;Umgezogene URLs aktualisieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Expand All</source>
        <translation>Alle auf&amp;klappen</translation>
    </message>
    <message>
        <source>&amp;Collapse All</source>
        <translation>Alle &amp;zuklappen</translation>
    </message>
    <message>
        <source>Open in New &amp;Tab</source>
        <translation>In neuem &amp;Unterfenster öffnen</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>New Separator</source>
        <translation>Neue Trennlinie</translation>
    </message>
    <message>
        <source>New Bookmark</source>
        <translation>Neues Lesezeichen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Matches: %1</source>
        <translation>Treffer: %1</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Merge Duplicates</source>
        <translation>Doppelte zusammenführen</translation>
    </message>
    <message>
        <source>Remove Duplicates</source>
        <translation>Doppelte entfernen</translation>
    </message>
    <message>
        <source>Duplicate Bookmarks</source>
        <translation>Doppelte Lesezeichen</translation>
    </message>
    <message>
        <source>Also when only a trailing slash or http/https differs</source>
        <translation>Auch wenn sich nur ein abschließender Schrägstrich oder http/https unterscheidet</translation>
    </message>
    <message>
        <source>URL / Title</source>
        <translation>URL / Titel</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>&amp;Remove Duplicates</source>
        <translation>Doppelte &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Merge Duplicates</source>
        <translation>Doppelte &amp;zusammenführen</translation>
    </message>
    <message>
        <source>Entries: %1</source>
        <translation>Einträge: %1</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>No web links to check</source>
        <translation>Keine Web-Verweise zu prüfen</translation>
    </message>
    <message>
        <source>Update Moved URLs</source>
        <translation>Umgezogene URLs aktualisieren</translation>
    </message>
    <message>
        <source>Unknown bookmark format &quot;%1&quot;.</source>
        <translation>Unbekanntes Lesezeichenformat „%1“.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>„%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder.</source>
        <translation>„%1“ ist kein Ordner.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>„%1“ ist keine Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read.</source>
        <translation>„%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Imported %1</source>
        <translation>Importiert: %1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>%1 importieren</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>%1 exportieren</translation>
    </message>
    <message>
        <source>Edits a bookmark collection.</source>
        <translation>Bearbeitet eine Lesezeichensammlung.</translation>
    </message>
    <message>
        <source>The title of the window.</source>
        <translation>Der Titel des Fensters.</translation>
    </message>
    <message>
        <source>caption</source>
        <translation>titel</translation>
    </message>
    <message>
        <source>Leave out the commands of a web browser, such as opening in a new tab.</source>
        <translation>Die Befehle eines Webbrowsers weglassen, etwa das Öffnen in einem neuen Unterfenster.</translation>
    </message>
    <message>
        <source>The name of the collection.</source>
        <translation>Der Name der Sammlung.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Show the entry at this address, such as /0/3.</source>
        <translation>Den Eintrag an dieser Adresse zeigen, etwa /0/3.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>adresse</translation>
    </message>
    <message>
        <source>Go through the editor&apos;s commands and save a screenshot of each in dir.</source>
        <translation>Die Befehle des Editors durchgehen und von jedem ein Bildschirmfoto in ordner speichern.</translation>
    </message>
    <message>
        <source>dir</source>
        <translation>ordner</translation>
    </message>
    <message>
        <source>The collection to edit; the user&apos;s own one when left out.</source>
        <translation>Die zu bearbeitende Sammlung; ohne Angabe die eigene des Benutzers.</translation>
    </message>
    <message>
        <source>one collection file at most, not %1</source>
        <translation>höchstens eine Sammlungsdatei, nicht %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a bookmark file</source>
        <translation>„%1“ ist ein Ordner, keine Lesezeichendatei</translation>
    </message>
    <message>
        <source>no such file or folder: &quot;%1&quot;</source>
        <translation>Datei oder Ordner nicht gefunden: „%1“</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;</source>
        <translation>„%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the tour needs a collection file</source>
        <translation>die Tour braucht eine Sammlungsdatei</translation>
    </message>
    <message>
        <source>not an address: &quot;%1&quot; (addresses look like /0/3)</source>
        <translation>keine Adresse: „%1“ (Adressen sehen aus wie /0/3)</translation>
    </message>
    <message>
        <source>Bookmark Editor</source>
        <translation>Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>no entry at &quot;%1&quot; in the collection</source>
        <translation>kein Eintrag bei „%1“ in der Sammlung</translation>
    </message>
    <message>
        <source>Links to check</source>
        <translation>Zu prüfende Verweise</translation>
    </message>
    <message>
        <source>The import of &quot;%1&quot; stopped early: %2. What was read before is in the folder &quot;%3&quot;.</source>
        <translation>Der Import von „%1“ brach vorzeitig ab: %2. Was bis dahin gelesen wurde, steht im Ordner „%3“.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be imported: %2.</source>
        <translation>„%1“ konnte nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2.</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>There are no earlier versions of this collection.</source>
        <translation>Von dieser Sammlung gibt es keine früheren Fassungen.</translation>
    </message>
    <message>
        <source>Restore Earlier Version</source>
        <translation>Frühere Fassung wiederherstellen</translation>
    </message>
    <message>
        <source>The collection as it was at:</source>
        <translation>Die Sammlung, wie sie war am:</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren …</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren …</translation>
    </message>
    <message>
        <source>Import &amp;From</source>
        <translation>Importieren &amp;aus</translation>
    </message>
    <message>
        <source>Export &amp;To</source>
        <translation>Exportieren &amp;nach</translation>
    </message>
    <message>
        <source>Import Bookmarks</source>
        <translation>Lesezeichen importieren</translation>
    </message>
    <message>
        <source>Export Bookmarks</source>
        <translation>Lesezeichen exportieren</translation>
    </message>
    <message>
        <source>Not synced</source>
        <translation>Nicht abgeglichen</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Wird abgeglichen …</translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <translation>Abgeglichen um %1</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>&amp;Jetzt abgleichen</translation>
    </message>
    <message>
        <source>Sync failed: %1</source>
        <translation>Abgleich fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Sync Password</source>
        <translation>Passwort für den Abgleich</translation>
    </message>
    <message>
        <source>Password of %1 at %2:</source>
        <translation>Passwort von %1 auf %2:</translation>
    </message>
    <message>
        <source>Not everything in &quot;%1&quot; could be kept: %2</source>
        <translation>Nicht alles aus „%1“ konnte übernommen werden: %2</translation>
    </message>
</context>
<context>
    <name>LinkChecker</name>
    <message>
        <source>Moved to %1</source>
        <translation>Umgezogen nach %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>No answer within %1 s</source>
        <translation>Keine Antwort innerhalb von %1 s</translation>
    </message>
</context>
<context>
    <name>TarnBookmarkContextMenu</name>
    <message>
        <source>Hide in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>In Symbolleiste ausblenden</translation>
    </message>
    <message>
        <source>Show in Toolbar</source>
        <comment>@action:inmenu</comment>
        <translation>In Symbolleiste anzeigen</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <comment>@action:inmenu</comment>
        <translation>In neuem Fenster öffnen</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <comment>@action:inmenu</comment>
        <translation>In neuem Tab öffnen</translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>&quot;%1&quot; is no complete URL; stored as %2</source>
        <translation>„%1“ ist keine vollständige URL; gespeichert als %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid URL; stored as typed</source>
        <translation>„%1“ ist keine gültige URL; wie eingegeben gespeichert</translation>
    </message>
    <message>
        <source>%1 is bookmarked already, at %2 (--force adds it again)</source>
        <translation>%1 ist bereits als Lesezeichen vorhanden, bei %2 (--force fügt es trotzdem hinzu)</translation>
    </message>
    <message>
        <source>the root folder cannot be removed</source>
        <translation>der Wurzelordner kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>mv takes ADDRESS and one of --after ADDRESS or --folder ADDRESS</source>
        <translation>mv erwartet ADDRESS und entweder --after ADDRESS oder --folder ADDRESS</translation>
    </message>
    <message>
        <source>the root folder cannot be moved</source>
        <translation>der Wurzelordner kann nicht verschoben werden</translation>
    </message>
    <message>
        <source>nothing can be moved after the root folder</source>
        <translation>hinter den Wurzelordner kann nichts verschoben werden</translation>
    </message>
    <message>
        <source>%1 cannot be moved into itself</source>
        <translation>%1 kann nicht in sich selbst verschoben werden</translation>
    </message>
    <message>
        <source>edit needs --title or --url</source>
        <translation>edit braucht --title oder --url</translation>
    </message>
    <message>
        <source>%1 is a separator</source>
        <translation>%1 ist ein Trenner</translation>
    </message>
    <message>
        <source>%1 is a folder and has no URL</source>
        <translation>%1 ist ein Ordner und hat keine URL</translation>
    </message>
    <message>
        <source>%1 visited</source>
        <translation>%1 besucht</translation>
    </message>
    <message>
        <source>not a valid regular expression: &quot;%1&quot; (at character %2)</source>
        <translation>kein gültiger regulärer Ausdruck: „%1“ (bei Zeichen %2)</translation>
    </message>
    <message>
        <source>importing: %1, %2</source>
        <translation>Import läuft: %1, %2</translation>
    </message>
    <message>
        <source>unknown importer type &quot;%1&quot; (known: %2)</source>
        <translation>unbekannter Importtyp „%1“ (bekannt: %2)</translation>
    </message>
    <message>
        <source>cannot import %1: it is not a directory</source>
        <translation>%1 kann nicht importiert werden: es ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>cannot import %1: it is not a regular file</source>
        <translation>%1 kann nicht importiert werden: es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Imported from %1</source>
        <translation>Importiert aus %1</translation>
    </message>
    <message>
        <source>cannot import %1: %2</source>
        <translation>%1 kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>cannot import %1: %2 and %3 read, none of them could be stored</source>
        <translation>%1 kann nicht importiert werden: %2 und %3 gelesen, keines davon ließ sich speichern</translation>
    </message>
    <message>
        <source>nothing to import in %1</source>
        <translation>in %1 gibt es nichts zu importieren</translation>
    </message>
    <message>
        <source>imported %1 in %2 into %3 &quot;%4&quot;</source>
        <translation>%1 und %2 importiert nach %3 „%4“</translation>
    </message>
    <message>
        <source>unknown exporter type &quot;%1&quot; (known: %2)</source>
        <translation>unbekannter Exporttyp „%1“ (bekannt: %2)</translation>
    </message>
    <message>
        <source>cannot export to %1: %2</source>
        <translation>Export nach %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>the replaced file could not be kept as %1: %2</source>
        <translation>die ersetzte Datei konnte nicht als %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>The folder (default: the root). Addresses look like /0/2: positions from the root.</source>
        <translation>Der Ordner (Vorgabe: die Wurzel). Adressen sehen aus wie /0/2: Positionen von der Wurzel aus.</translation>
    </message>
    <message>
        <source>Print JSON.</source>
        <translation>JSON ausgeben.</translation>
    </message>
    <message>
        <source>TEXT is a regular expression (Perl&apos;s kind), matched ignoring case.</source>
        <translation>TEXT ist ein regulärer Ausdruck (wie in Perl), ohne Beachtung der Groß- und Kleinschreibung.</translation>
    </message>
    <message>
        <source>Add the bookmark even when the collection has its URL already.</source>
        <translation>Das Lesezeichen auch dann hinzufügen, wenn die Sammlung seine URL schon enthält.</translation>
    </message>
    <message>
        <source>The folder to import into (default: a new folder &quot;Imported from&quot; the file&apos;s name, at the end). Addresses look like /0/2: positions from the root.</source>
        <translation>Der Ordner, in den importiert wird (Vorgabe: ein neuer Ordner „Importiert aus“ mit dem Namen der Datei, am Ende). Adressen sehen aus wie /0/2: Positionen von der Wurzel aus.</translation>
    </message>
    <message>
        <source>Move after this entry.</source>
        <translation>Hinter diesen Eintrag verschieben.</translation>
    </message>
    <message>
        <source>Move to the end of this folder.</source>
        <translation>An das Ende dieses Ordners verschieben.</translation>
    </message>
    <message>
        <source>The new title.</source>
        <translation>Der neue Titel.</translation>
    </message>
    <message>
        <source>The new URL.</source>
        <translation>Die neue URL.</translation>
    </message>
    <message>
        <source>Print the tree below ADDRESS (default: all) with addresses, kinds, titles and URLs.</source>
        <translation>Den Baum unter ADDRESS (Vorgabe: alles) mit Adressen, Arten, Titeln und URLs ausgeben.</translation>
    </message>
    <message>
        <source>Add a bookmark at the end of a folder.</source>
        <translation>Ein Lesezeichen am Ende eines Ordners hinzufügen.</translation>
    </message>
    <message>
        <source>Add a folder at the end of a folder.</source>
        <translation>Einen Ordner am Ende eines Ordners hinzufügen.</translation>
    </message>
    <message>
        <source>Remove an entry, with everything below it.</source>
        <translation>Einen Eintrag mit allem darunter entfernen.</translation>
    </message>
    <message>
        <source>Move an entry after another one, or to the end of a folder.</source>
        <translation>Einen Eintrag hinter einen anderen oder an das Ende eines Ordners verschieben.</translation>
    </message>
    <message>
        <source>Change an entry&apos;s title or URL.</source>
        <translation>Titel oder URL eines Eintrags ändern.</translation>
    </message>
    <message>
        <source>Import another program&apos;s bookmark file into a folder.</source>
        <translation>Die Lesezeichendatei eines anderen Programms in einen Ordner importieren.</translation>
    </message>
    <message>
        <source>Export a folder in another program&apos;s format.</source>
        <translation>Einen Ordner im Format eines anderen Programms exportieren.</translation>
    </message>
    <message>
        <source>Record a visit on every bookmark of URL.</source>
        <translation>Einen Besuch bei jedem Lesezeichen mit URL vermerken.</translation>
    </message>
    <message>
        <source>List the entries whose title or URL contains TEXT.</source>
        <translation>Die Einträge auflisten, deren Titel oder URL TEXT enthält.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Lists, edits, imports and exports a bookmark collection.</source>
        <translation>Listet, bearbeitet, importiert und exportiert eine Lesezeichensammlung.</translation>
    </message>
    <message>
        <source>The collection to work on (default: the user&apos;s own).</source>
        <translation>Die zu bearbeitende Sammlung (Vorgabe: die des Benutzers).</translation>
    </message>
    <message>
        <source>Show the library&apos;s log lines too.</source>
        <translation>Auch die Protokollzeilen der Bibliothek zeigen.</translation>
    </message>
    <message>
        <source>The command to run.</source>
        <translation>Der auszuführende Befehl.</translation>
    </message>
    <message>
        <source>no command given (see velbookmarks --help)</source>
        <translation>kein Befehl angegeben (siehe velbookmarks --help)</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see velbookmarks --help)</source>
        <translation>unbekannter Befehl „%1“ (siehe velbookmarks --help)</translation>
    </message>
    <message>
        <source>Types: %1</source>
        <translation>Typen: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>1 bookmark</source>
        <translation>1 Lesezeichen</translation>
    </message>
    <message>
        <source>%1 bookmarks</source>
        <translation>%1 Lesezeichen</translation>
    </message>
    <message>
        <source>1 folder</source>
        <translation>1 Ordner</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>not a URL: &quot;%1&quot;</source>
        <translation>keine URL: „%1“</translation>
    </message>
    <message>
        <source>see velbookmarks %1 --help</source>
        <translation>siehe velbookmarks %1 --help</translation>
    </message>
    <message>
        <source>usage: velbookmarks %1 (%2)</source>
        <translation>Aufruf: velbookmarks %1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>cannot read collection %1: it is damaged at line %2, column %3; the file is left as it is</source>
        <translation>Sammlung %1 kann nicht gelesen werden: sie ist in Zeile %2, Spalte %3 beschädigt; die Datei bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>cannot read collection %1: %2</source>
        <translation>Sammlung %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>bad address &quot;%1&quot; (addresses look like /0/2)</source>
        <translation>ungültige Adresse „%1“ (Adressen sehen aus wie /0/2)</translation>
    </message>
    <message>
        <source>no entry at %1</source>
        <translation>kein Eintrag bei %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>cannot save collection %1: %2</source>
        <translation>Sammlung %1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>no earlier versions of %1</source>
        <translation>keine früheren Fassungen von %1</translation>
    </message>
    <message>
        <source>restore takes N, a number that backups lists</source>
        <translation>restore erwartet N, eine Nummer, die backups auflistet</translation>
    </message>
    <message>
        <source>no earlier version %1 of %2 (see velbookmarks backups)</source>
        <translation>keine frühere Fassung %1 von %2 (siehe velbookmarks backups)</translation>
    </message>
    <message>
        <source>cannot restore version %1 of %2: %3</source>
        <translation>Fassung %1 von %2 kann nicht wiederhergestellt werden: %3</translation>
    </message>
    <message>
        <source>restored the version of %1</source>
        <translation>die Fassung vom %1 wiederhergestellt</translation>
    </message>
    <message>
        <source>List the earlier versions of the collection, newest first.</source>
        <translation>Die früheren Fassungen der Sammlung auflisten, die neueste zuerst.</translation>
    </message>
    <message>
        <source>Make the earlier version N the collection; the current one is kept as one.</source>
        <translation>Die frühere Fassung N zur Sammlung machen; die aktuelle wird als eine solche aufbewahrt.</translation>
    </message>
    <message>
        <source>collection %1 is in use by another program</source>
        <translation>Sammlung %1 wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>there is no terminal to ask for the password on; give it with --password-stdin</source>
        <translation>es gibt kein Terminal, um nach dem Passwort zu fragen; geben Sie es mit --password-stdin an</translation>
    </message>
    <message>
        <source>Set up the sync with the WebDAV folder at URL (https://; http:// only on this machine) and store the password.</source>
        <translation>Den Abgleich mit dem WebDAV-Ordner unter URL einrichten (https://; http:// nur auf diesem Rechner) und das Passwort speichern.</translation>
    </message>
    <message>
        <source>The user name on the server.</source>
        <translation>Der Benutzername auf dem Server.</translation>
    </message>
    <message>
        <source>The file on the server (default: %1).</source>
        <translation>Die Datei auf dem Server (Vorgabe: %1).</translation>
    </message>
    <message>
        <source>Read the password from this file of mode 0600 at each sync, where no secret store answers.</source>
        <translation>Das Passwort bei jedem Abgleich aus dieser Datei mit Modus 0600 lesen, wo kein Schlüsselspeicher antwortet.</translation>
    </message>
    <message>
        <source>Read the password from the first line of standard input.</source>
        <translation>Das Passwort aus der ersten Zeile der Standardeingabe lesen.</translation>
    </message>
    <message>
        <source>syncing over plain HTTP with %1: the password goes unencrypted</source>
        <translation>Abgleich mit %1 über unverschlüsseltes HTTP: das Passwort wird unverschlüsselt übertragen</translation>
    </message>
    <message>
        <source>set up: %1 (password read from %2 at each sync)</source>
        <translation>eingerichtet: %1 (Passwort wird bei jedem Abgleich aus %2 gelesen)</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>the secret store did not answer</source>
        <translation>der Schlüsselspeicher hat nicht geantwortet</translation>
    </message>
    <message>
        <source>set up, but the password is not stored: %1</source>
        <translation>eingerichtet, aber das Passwort ist nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>set up: %1 (password in the secret store)</source>
        <translation>eingerichtet: %1 (Passwort im Schlüsselspeicher)</translation>
    </message>
    <message>
        <source>cannot sync: %1</source>
        <translation>Abgleich nicht möglich: %1</translation>
    </message>
    <message>
        <source>synced: sent %1, received %2, merged %3, conflicts %4</source>
        <translation>abgeglichen: %1 gesendet, %2 empfangen, %3 zusammengeführt, %4 Konflikte</translation>
    </message>
    <message>
        <source>Sync the collection with its WebDAV server once, or set that up with --setup.</source>
        <translation>Die Sammlung einmal mit ihrem WebDAV-Server abgleichen oder das mit --setup einrichten.</translation>
    </message>
    <message>
        <source>collection %1 saved, but its backup copy could not be written: %2</source>
        <translation>Sammlung %1 gespeichert, aber ihre Sicherungskopie konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Print the whole import report: what was read, skipped, dropped and changed.</source>
        <translation>Den ganzen Importbericht ausgeben: was gelesen, übersprungen, weggelassen und geändert wurde.</translation>
    </message>
    <message>
        <source>Print the report as JSON.</source>
        <translation>Den Bericht als JSON ausgeben.</translation>
    </message>
</context>
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>--- Trenner ---</translation>
    </message>
</context>
<context>
    <name>VelBookmarkContextMenu</name>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Add Bookmark Here</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen hier hinzufügen</translation>
    </message>
    <message>
        <source>Open Folder in Bookmark Editor</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner im Lesezeichen-Editor öffnen</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <comment>@action:inmenu</comment>
        <translation>Link-Adresse kopieren</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>@action:inmenu</comment>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Cannot add bookmark with empty URL.</source>
        <comment>@info</comment>
        <translation>Ein Lesezeichen ohne Adresse kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Bookmark Folder Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichenordner löschen</translation>
    </message>
    <message>
        <source>Bookmark Deletion</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark folder
&quot;%1&quot;?</source>
        <translation>Möchten Sie den Lesezeichenordner
„%1“ wirklich entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you wish to remove the bookmark
&quot;%1&quot;?</source>
        <translation>Möchten Sie das Lesezeichen
„%1“ wirklich entfernen?</translation>
    </message>
</context>
<context>
    <name>VelBookmarkDialog</name>
    <message>
        <source>Name:</source>
        <comment>@label:textbox</comment>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <comment>@label:textbox</comment>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>@label:textbox</comment>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>&amp;New Folder...</source>
        <comment>@action:button</comment>
        <translation>&amp;Neuer Ordner...</translation>
    </message>
    <message>
        <source>Update</source>
        <comment>@action:button</comment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Bookmark Properties</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen-Eigenschaften</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>@action:button</comment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <comment>@title:window</comment>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Add Bookmarks</source>
        <comment>@title:window</comment>
        <translation>Mehrere Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <comment>@title:window</comment>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>New Folder</source>
        <comment>@title:window</comment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner erstellen</translation>
    </message>
    <message>
        <source>Create New Bookmark Folder in %1</source>
        <comment>@title:window</comment>
        <translation>Neuen Lesezeichenordner in %1 erstellen</translation>
    </message>
    <message>
        <source>New folder:</source>
        <comment>@label:textbox</comment>
        <translation>Neuer Ordner:</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>name of the container of all browser bookmarks</comment>
        <translation>Lesezeichen</translation>
    </message>
</context>
<context>
    <name>VelBookmarkManager</name>
    <message>
        <source>Cannot launch veleditbookmarks.

Most likely you do not have veleditbookmarks currently installed</source>
        <comment>@info</comment>
        <translation>veleditbookmarks kann nicht gestartet werden.

Vermutlich ist veleditbookmarks zurzeit nicht installiert</translation>
    </message>
    <message>
        <source>Unable to read bookmarks from %1: %2. The file is kept as it is: no change is saved to it until it can be read.</source>
        <comment>@info</comment>
        <translation>Lesezeichen aus %1 können nicht gelesen werden: %2. Die Datei bleibt, wie sie ist: Keine Änderung wird in ihr gespeichert, bis sie gelesen werden kann.</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <comment>@info reason, line</comment>
        <translation>%1, Zeile %2</translation>
    </message>
    <message>
        <source>The bookmark file %1 is damaged (%2). What could be read of it is shown; no copy of the file as it was could be kept.</source>
        <comment>@info</comment>
        <translation>Die Lesezeichendatei %1 ist beschädigt (%2). Was sich aus ihr lesen ließ, wird angezeigt; eine Kopie der Datei in ihrem alten Zustand konnte nicht aufbewahrt werden.</translation>
    </message>
    <message>
        <source>The bookmark file %1 is damaged (%2). What could be read of it is shown; the file as it was is kept as %3.</source>
        <comment>@info</comment>
        <translation>Die Lesezeichendatei %1 ist beschädigt (%2). Was sich aus ihr lesen ließ, wird angezeigt; die Datei in ihrem alten Zustand ist als %3 aufbewahrt.</translation>
    </message>
    <message>
        <source>Unable to save bookmarks in %1: %2.</source>
        <comment>@info</comment>
        <translation>Lesezeichen können nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Further failures to save are not shown in a message.</source>
        <comment>@info</comment>
        <translation>Weitere Fehler beim Speichern werden nicht in einer Meldung angezeigt.</translation>
    </message>
    <message>
        <source>The backup copy of %1 could not be written: %2. The bookmarks themselves were saved.</source>
        <comment>@info</comment>
        <translation>Die Sicherungskopie von %1 konnte nicht geschrieben werden: %2. Die Lesezeichen selbst wurden gespeichert.</translation>
    </message>
    <message>
        <source>Unable to lock the bookmarks in %1: %2.</source>
        <comment>@info</comment>
        <translation>Die Lesezeichen in %1 können nicht gesperrt werden: %2.</translation>
    </message>
    <message>
        <source>There is no earlier version %1 of the bookmarks in %2.</source>
        <comment>@info</comment>
        <translation>Es gibt keine frühere Fassung %1 der Lesezeichen in %2.</translation>
    </message>
    <message>
        <source>Unable to read the earlier version %1 of the bookmarks: %2.</source>
        <comment>@info</comment>
        <translation>Die frühere Fassung %1 der Lesezeichen kann nicht gelesen werden: %2.</translation>
    </message>
</context>
<context>
    <name>VelBookmarkMenu</name>
    <message>
        <source>Bookmark Tabs as Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Tabs als Lesezeichenordner hinzufügen...</translation>
    </message>
    <message>
        <source>Add a folder of bookmarks for all open tabs</source>
        <comment>@info:tooltip</comment>
        <translation>Einen Lesezeichenordner mit allen geöffneten Tabs hinzufügen</translation>
    </message>
    <message>
        <source>New Bookmark Folder...</source>
        <comment>@action:inmenu</comment>
        <translation>Neuer Lesezeichenordner...</translation>
    </message>
    <message>
        <source>Create a new bookmark folder in this menu</source>
        <comment>@info:tooltip</comment>
        <translation>Einen neuen Lesezeichenordner in diesem Menü erstellen</translation>
    </message>
    <message>
        <source>Edit your bookmark collection in a separate window</source>
        <comment>@info:tooltip</comment>
        <translation>Die Lesezeichensammlung in einem eigenen Fenster bearbeiten</translation>
    </message>
    <message>
        <source>Open Folder in Tabs</source>
        <comment>@action:inmenu</comment>
        <translation>Ordner in Tabs öffnen</translation>
    </message>
    <message>
        <source>Open all bookmarks in this folder as a new tab</source>
        <comment>@info:tooltip</comment>
        <translation>Alle Lesezeichen dieses Ordners in neuen Tabs öffnen</translation>
    </message>
</context>
<context>
    <name>VelBookmarkSync</name>
    <message>
        <source>the collection has no file to sync</source>
        <translation>die Sammlung hat keine Datei zum Abgleichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an HTTPS address of a WebDAV folder</source>
        <translation>„%1“ ist keine HTTPS-Adresse eines WebDAV-Ordners</translation>
    </message>
    <message>
        <source>plain HTTP would send the password unencrypted; use https:// (plain HTTP is taken for this machine only)</source>
        <translation>unverschlüsseltes HTTP würde das Passwort offen senden; verwenden Sie https:// (HTTP wird nur für diesen Rechner angenommen)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a plain file name</source>
        <translation>„%1“ ist kein einfacher Dateiname</translation>
    </message>
    <message>
        <source>the configuration could not be written</source>
        <translation>die Einstellungen konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no secret store answered (%1); give the password with each sync, or name a password file of mode 0600</source>
        <translation>kein Schlüsselspeicher hat geantwortet (%1); geben Sie das Passwort bei jedem Abgleich an oder nennen Sie eine Passwortdatei mit Modus 0600</translation>
    </message>
    <message>
        <source>no server is configured for this collection</source>
        <translation>für diese Sammlung ist kein Server eingerichtet</translation>
    </message>
    <message>
        <source>the password file %1 must be a file of this user with mode 0600, so that no one else can read it</source>
        <translation>die Passwortdatei %1 muss eine Datei dieses Benutzers mit Modus 0600 sein, damit niemand sonst sie lesen kann</translation>
    </message>
    <message>
        <source>cannot read the password file %1: %2</source>
        <translation>die Passwortdatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>no secret store answered; give the password with each sync, or name a password file of mode 0600</source>
        <translation>kein Schlüsselspeicher hat geantwortet; geben Sie das Passwort bei jedem Abgleich an oder nennen Sie eine Passwortdatei mit Modus 0600</translation>
    </message>
    <message>
        <source>no password is stored for %1; set it up again</source>
        <translation>für %1 ist kein Passwort gespeichert; richten Sie den Abgleich erneut ein</translation>
    </message>
    <message>
        <source>another writer holds the server&apos;s lock (%1, %2 s old); a lock not renewed for 15 minutes is taken over</source>
        <translation>ein anderer Schreiber hält die Sperre des Servers (%1, %2 s alt); eine 15 Minuten nicht erneuerte Sperre wird übernommen</translation>
    </message>
    <message>
        <source>the collection was closed</source>
        <translation>die Sammlung wurde geschlossen</translation>
    </message>
    <message>
        <source>the server&apos;s file %1 is not a bookmark file the extension writes (%2); it is left as it is</source>
        <translation>die Datei %1 auf dem Server ist keine Lesezeichendatei, wie die Erweiterung sie schreibt (%2); sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>the collection could not be saved%1; the server&apos;s file is left as it is</source>
        <translation>die Sammlung konnte nicht gespeichert werden%1; die Datei auf dem Server bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>the sync state %1 could not be written: %2</source>
        <translation>der Abgleichstand %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the server&apos;s file kept changing during the sync; try again</source>
        <translation>die Datei auf dem Server hat sich während des Abgleichs ständig geändert; versuchen Sie es erneut</translation>
    </message>
</context>
<context>
    <name>VelChromiumBookmarkImporterImpl</name>
    <message>
        <source>Chromium Bookmark Files (Bookmarks)</source>
        <comment>@item:inlistbox</comment>
        <translation>Chromium-Lesezeichendateien (Bookmarks)</translation>
    </message>
    <message>
        <source>it is no bookmark file of Chromium</source>
        <comment>@info</comment>
        <translation>es ist keine Lesezeichendatei von Chromium</translation>
    </message>
</context>
<context>
    <name>VelCollectionFile</name>
    <message>
        <source>the collection is locked by another program (%1, process %2)</source>
        <translation>die Sammlung ist von einem anderen Programm gesperrt (%1, Prozess %2)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>the file could not be read (%1), so it is kept as it is</source>
        <translation>die Datei konnte nicht gelesen werden (%1), daher bleibt sie, wie sie ist</translation>
    </message>
    <message>
        <source>not replaced, as %1</source>
        <translation>nicht ersetzt, da %1</translation>
    </message>
    <message>
        <source>the file was changed by another program and could not be read (%1)</source>
        <translation>die Datei wurde von einem anderen Programm geändert und konnte nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>VelError</name>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Speicherplatz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Too large to be read</source>
        <translation>Zu groß zum Lesen</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>Konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Could not be written</source>
        <translation>Konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Damaged or of another format</source>
        <translation>Beschädigt oder in einem anderen Format</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>In use by another program</source>
        <translation>Von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>Changed by another program meanwhile</source>
        <translation>Inzwischen von einem anderen Programm geändert</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>VelFileAccess</name>
    <message>
        <source>it is a directory</source>
        <comment>@info</comment>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a FIFO</source>
        <comment>@info</comment>
        <translation>es ist eine benannte Pipe (FIFO)</translation>
    </message>
    <message>
        <source>it is a device</source>
        <comment>@info</comment>
        <translation>es ist ein Gerät</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <comment>@info</comment>
        <translation>es ist ein Socket</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <comment>@info</comment>
        <translation>es ist keine normale Datei</translation>
    </message>
    <message numerus="yes">
        <source>it is larger than %n bytes, more than can be read</source>
        <comment>@info</comment>
        <translation>
            <numerusform>es ist größer als %n Byte, mehr als gelesen werden kann</numerusform>
            <numerusform>es ist größer als %n Byte, mehr als gelesen werden kann</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VelFileWriter</name>
    <message>
        <source>Not a regular file</source>
        <comment>@info</comment>
        <translation>Keine normale Datei</translation>
    </message>
</context>
<context>
    <name>VelFirefoxBookmarkImporterImpl</name>
    <message>
        <source>Bookmarks Menu</source>
        <comment>@title:menu</comment>
        <translation>Lesezeichen-Menü</translation>
    </message>
    <message>
        <source>Bookmarks Toolbar</source>
        <comment>@title:menu</comment>
        <translation>Lesezeichen-Symbolleiste</translation>
    </message>
    <message>
        <source>Other Bookmarks</source>
        <comment>@title:menu</comment>
        <translation>Weitere Lesezeichen</translation>
    </message>
    <message>
        <source>Mobile Bookmarks</source>
        <comment>@title:menu</comment>
        <translation>Mobile Lesezeichen</translation>
    </message>
    <message>
        <source>Firefox Bookmark Backups (*.json)</source>
        <comment>@item:inlistbox</comment>
        <translation>Firefox-Lesezeichensicherungen (*.json)</translation>
    </message>
    <message>
        <source>the database is damaged or of an unknown kind</source>
        <comment>@info</comment>
        <translation>die Datenbank ist beschädigt oder von unbekannter Art</translation>
    </message>
    <message>
        <source>the database holds no bookmarks of Firefox</source>
        <comment>@info</comment>
        <translation>die Datenbank enthält keine Lesezeichen von Firefox</translation>
    </message>
    <message>
        <source>it is no bookmark backup of Firefox</source>
        <comment>@info</comment>
        <translation>es ist keine Lesezeichensicherung von Firefox</translation>
    </message>
    <message>
        <source>it is no bookmark backup of Firefox: it holds no bookmark folder</source>
        <comment>@info</comment>
        <translation>es ist keine Lesezeichensicherung von Firefox: sie enthält keinen Lesezeichenordner</translation>
    </message>
</context>
<context>
    <name>VelImportJson</name>
    <message>
        <source>%1 (no valid JSON from byte %2 on)</source>
        <comment>@info</comment>
        <translation>%1 (kein gültiges JSON ab Byte %2)</translation>
    </message>
</context>
<context>
    <name>VelMozLz4</name>
    <message>
        <source>it is no compressed bookmark backup</source>
        <translation>es ist keine komprimierte Lesezeichensicherung</translation>
    </message>
    <message>
        <source>its header announces more content than a bookmark backup holds</source>
        <translation>ihr Kopf kündigt mehr Inhalt an, als eine Lesezeichensicherung enthält</translation>
    </message>
    <message>
        <source>its compressed content is damaged</source>
        <translation>ihr komprimierter Inhalt ist beschädigt</translation>
    </message>
    <message>
        <source>its content is shorter than its header says</source>
        <translation>ihr Inhalt ist kürzer, als ihr Kopf angibt</translation>
    </message>
</context>
<context>
    <name>VelNSBookmarkImporterImpl</name>
    <message>
        <source>Could not find %1. Netscape is probably not installed. Aborting the export.</source>
        <comment>@info</comment>
        <translation>%1 wurde nicht gefunden. Netscape ist vermutlich nicht installiert. Der Export wird abgebrochen.</translation>
    </message>
    <message>
        <source>Netscape not found</source>
        <comment>@title:window</comment>
        <translation>Netscape nicht gefunden</translation>
    </message>
    <message>
        <source>&lt;!-- This file was generated by Tarn --&gt;</source>
        <comment>@info</comment>
        <translation>&lt;!-- Diese Datei wurde von Tarn erstellt --&gt;</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <comment>@title</comment>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <comment>@item:inlistbox</comment>
        <translation>HTML-Dateien (*.html)</translation>
    </message>
    <message>
        <source>*.html|HTML Files (*.html)</source>
        <comment>@item:inlistbox</comment>
        <translation>*.html|HTML-Dateien (*.html)</translation>
    </message>
</context>
<context>
    <name>VelOperaBookmarkImporterImpl</name>
    <message>
        <source>Opera Bookmark Files (*.adr)</source>
        <comment>@item:inlistbox</comment>
        <translation>Opera-Lesezeichendateien (*.adr)</translation>
    </message>
    <message>
        <source>*.adr|Opera Bookmark Files (*.adr)</source>
        <comment>@item:inlistbox</comment>
        <translation>*.adr|Opera-Lesezeichendateien (*.adr)</translation>
    </message>
    <message>
        <source>it is no bookmark file of Opera</source>
        <comment>@info</comment>
        <translation>es ist keine Lesezeichendatei von Opera</translation>
    </message>
</context>
<context>
    <name>VelStandardAction</name>
    <message>
        <source>&amp;Add Bookmark</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Edit Bookmarks...</source>
        <comment>@action:inmenu</comment>
        <translation>Lesezeichen &amp;bearbeiten...</translation>
    </message>
</context>
<context>
    <name>VelXBELBookmarkImporterImpl</name>
    <message>
        <source>it is no XBEL bookmark file</source>
        <comment>@info</comment>
        <translation>es ist keine XBEL-Lesezeichendatei</translation>
    </message>
</context>
<context>
    <name>VelXmlGuard</name>
    <message>
        <source>folders nested deeper than %1 levels</source>
        <comment>@info</comment>
        <translation>Ordner tiefer als %1 Ebenen verschachtelt</translation>
    </message>
</context>
</TS>
