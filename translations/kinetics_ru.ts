<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>QAbstractFileIconProvider</name>
    <message numerus="yes">
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>
            <numerusform>Папка</numerusform>
            <numerusform>Папка</numerusform>
            <numerusform>Папка</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WorkJournal</name>
    <message numerus="yes">
        <source>Продолжить работу, начатую в %1 (%n опытов)?</source>
        <translation>
            <numerusform>Продолжить работу, начатую в %1 (%n опыт)?</numerusform>
            <numerusform>Продолжить работу, начатую в %1 (%n опыта)?</numerusform>
            <numerusform>Продолжить работу, начатую в %1 (%n опытов)?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Продолжить работу «%1», начатую в %2 (%n опытов)?</source>
        <translation>
            <numerusform>Продолжить работу «%1», начатую в %2 (%n опыт)?</numerusform>
            <numerusform>Продолжить работу «%1», начатую в %2 (%n опыта)?</numerusform>
            <numerusform>Продолжить работу «%1», начатую в %2 (%n опытов)?</numerusform>
        </translation>
    </message>
</context>
</TS>
