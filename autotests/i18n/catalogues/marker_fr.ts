<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>VelBookmark</name>
    <message>
        <source>--- separator ---</source>
        <comment>Bookmark separator</comment>
        <translation>[fr]</translation>
    </message>
</context>
</TS>
