<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>SetPasswordTool</name>
    <message>
        <source>
Sets the teacher&apos;s password that unlocks the answer key in Kinetics, or
switches the students&apos; self-check on or off.

In a terminal the new password is asked for twice and not shown; otherwise it
is read as one line from standard input, for scripts. --generate draws one
instead: 12 characters of capital Latin letters and digits without 0, O, 1
and I (60 bits), printed once on standard output on a line of its own.

Only an Argon2id hash of the password is stored, never the password itself,
under the key AnswerPassword in the system-wide settings file
  %1
which every user can read and only its owner can write: run this as root.
Every user can read the hash and try passwords against it on any computer, so
a typed password under about 40 bits (8 digits give 27) gets a warning of what
a week of one computer&apos;s work does to it; it is still set.

The program&apos;s password box turns letters into capitals as they are typed, so
only capitals, digits, symbols and spaces can ever be entered there; refused,
with the character&apos;s position: lower-case letters, control characters (TAB,
NUL), invisible format characters (U+FEFF, U+200B), line separators, and
passwords over 1024 bytes (&quot;password too long&quot;).

One password for a room of computers: --print-hash makes the hash as above
and prints the settings line AnswerPassword=&quot;$argon2id$...&quot; on standard output
instead of storing it; it writes nothing and runs as any user. With
--generate the drawn password goes to standard error, so that standard output
carries the settings line alone. --hash HASH, or --hash - for one line of
standard input, stores that hash, given bare or as that whole line, on each
computer; a hash that is not Argon2id with this tool&apos;s parameters (%2)
is refused.

The file is written only where no one but root and the running user can
change it, checked before the password is asked: a folder on the way that
another user owns or others can write (by mode or ACL), a symbolic link that
another user made or that lies in such a folder, a target that is a link, not
a regular file, hard-linked or writable by others, a name ending in /, a file
with a line the program cannot read, and a result over 64 KiB are refused,
naming the path and the part refused, and nothing is changed. Its other
settings, comments and line ends are kept. --generate shows the password
before storing it, and stores nothing when it cannot be shown.

Options:
  --file PATH          write PATH instead of the system-wide file
  --generate           draw the password instead of reading it
  --print-hash         print the settings line for the password, store nothing
  --hash HASH|-        store HASH, made by --print-hash, instead of a password
  --status             say what the program makes of the file: whether it is
                       read, the password, the self-check, the language, and
                       every line it cannot read; changes nothing
  --self-check on|off  switch the students&apos; self-check of k and E on or off
                       (key SelfCheck); asks no password, keeps the rest
  --language en|ru     the program&apos;s language on this computer, English or
                       Russian (key Language); asks no password, keeps the rest
  -h, --help           show this help

Exit status: 0 when the setting is stored (for --status: when the program
reads the file), 1 when it is refused or cannot be stored (or is not read),
2 for wrong usage.
</source>
        <translation>
Задаёт пароль преподавателя, открывающий ответы в Kinetics, или включает и
выключает самопроверку студентов.

В терминале новый пароль спрашивается дважды и не показывается; иначе он
читается одной строкой со стандартного ввода, для сценариев. --generate
вместо этого выбирает пароль сам: 12 знаков из заглавных латинских букв и
цифр без 0, O, 1 и I (60 бит), выводимых один раз на стандартный вывод
отдельной строкой.

Хранится только хэш пароля Argon2id, никогда не сам пароль, под ключом
AnswerPassword в системном файле настроек
  %1
который читают все пользователи, а менять может только его владелец:
запускайте инструмент от root. Любой пользователь может прочитать хэш и
подбирать к нему пароли на любом компьютере, поэтому введённый пароль слабее
примерно 40 бит (8 цифр дают 27) получает предупреждение о том, что с ним
сделает неделя работы одного компьютера; пароль всё равно задаётся.

Окно пароля в программе превращает буквы в заглавные по мере ввода, поэтому
ввести там можно только заглавные буквы, цифры, знаки и пробелы; с указанием
места знака отклоняются: строчные буквы, управляющие знаки (TAB, NUL),
невидимые знаки форматирования (U+FEFF, U+200B), разделители строк и пароли
длиннее 1024 байт (&quot;password too long&quot;).

Один пароль на класс компьютеров: --print-hash вычисляет хэш, как описано
выше, и вместо сохранения выводит на стандартный вывод строку настроек
AnswerPassword=&quot;$argon2id$...&quot;; он ничего не записывает и работает от имени
любого пользователя. С --generate выбранный пароль выводится на стандартный
поток ошибок, чтобы на стандартном выводе осталась одна строка настроек.
--hash ХЭШ или --hash - (одна строка стандартного ввода) сохраняет этот хэш,
данный сам по себе или всей такой строкой, на каждом компьютере; хэш не
Argon2id с параметрами этого инструмента (%2) отклоняется.

Файл записывается только там, где изменить его не может никто, кроме root и
запустившего инструмент пользователя, и это проверяется до вопроса о пароле:
отклоняются, с указанием пути и отклонённой части, папка на пути, которой
владеет другой пользователь или в которую могут писать другие (по правам или
ACL), символическая ссылка, созданная другим пользователем или лежащая в
такой папке, цель, которая является ссылкой, не обычным файлом, имеет жёсткие
ссылки или доступна другим на запись, имя, оканчивающееся на /, файл со
строкой, которую программа не может прочитать, и результат больше 64 КиБ; при
этом ничего не меняется. Остальные настройки файла, комментарии и концы строк
сохраняются. --generate показывает пароль до сохранения и ничего не
сохраняет, если показать его не удаётся.

Параметры:
  --file ПУТЬ          записать в ПУТЬ вместо системного файла
  --generate           выбрать пароль, а не читать его
  --print-hash         вывести строку настроек для пароля, ничего не сохраняя
  --hash ХЭШ|-         сохранить ХЭШ, полученный от --print-hash, вместо пароля
  --status             сказать, как программа понимает файл: читает ли она
                       его, пароль, самопроверку, язык и каждую строку,
                       которую прочитать не может; ничего не меняет
  --self-check on|off  включить или выключить самопроверку студентами k и E
                       (ключ SelfCheck); пароль не спрашивает, остальное
                       сохраняет
  --language en|ru     язык программы на этом компьютере, английский или
                       русский (ключ Language); пароль не спрашивает,
                       остальное сохраняет
  -h, --help           показать эту справку

Код выхода: 0, если настройка сохранена (для --status: если программа читает
файл), 1, если она отклонена или не может быть сохранена (или файл не
читается), 2 при неверном вызове.
</translation>
    </message>
    <message>
        <source>; nothing was changed</source>
        <translation>; ничего не изменено</translation>
    </message>
    <message>
        <source>cannot read the password: %1</source>
        <translation>не удаётся прочитать пароль: %1</translation>
    </message>
    <message>
        <source>New password: </source>
        <translation>Новый пароль: </translation>
    </message>
    <message>
        <source>Repeat it: </source>
        <translation>Ещё раз: </translation>
    </message>
    <message>
        <source>the two entries differ; nothing was changed</source>
        <translation>введённые пароли не совпадают; ничего не изменено</translation>
    </message>
    <message>
        <source>Self-check switched %1 in %2
</source>
        <translation>Самопроверка: %1 в %2
</translation>
    </message>
    <message>
        <source>Language set to %1 in %2
</source>
        <translation>Язык %1 задан в %2
</translation>
    </message>
    <message>
        <source>; nothing was stored, so no one is locked out</source>
        <translation>; ничего не сохранено, так что доступ ни у кого не пропал</translation>
    </message>
    <message>
        <source>standard output is closed, so the drawn password cannot be shown</source>
        <translation>стандартный вывод закрыт, поэтому выбранный пароль показать нельзя</translation>
    </message>
    <message>
        <source>cannot show the drawn password on standard output: %1</source>
        <translation>не удаётся показать выбранный пароль на стандартном выводе: %1</translation>
    </message>
    <message>
        <source>cannot hash the password: %1</source>
        <translation>не удаётся вычислить хэш пароля: %1</translation>
    </message>
    <message>
        <source>Password set in %1
</source>
        <translation>Пароль задан в %1
</translation>
    </message>
    <message>
        <source>cannot show the drawn password: %1; no hash was printed</source>
        <translation>не удаётся показать выбранный пароль: %1; хэш не выведен</translation>
    </message>
    <message>
        <source>cannot print the hash: %1</source>
        <translation>не удаётся вывести хэш: %1</translation>
    </message>
    <message>
        <source>cannot read a hash from standard input; nothing was changed</source>
        <translation>не удаётся прочитать хэш со стандартного ввода; ничего не изменено</translation>
    </message>
    <message>
        <source>not an Argon2id hash with this tool&apos;s parameters (%1, a 16-byte salt and a 32-byte hash, as --print-hash makes it); nothing was changed</source>
        <translation>это не хэш Argon2id с параметрами этого инструмента (%1, соль 16 байт и хэш 32 байта, как их делает --print-hash); ничего не изменено</translation>
    </message>
    <message>
        <source>--file needs a path</source>
        <translation>--file требует путь</translation>
    </message>
    <message>
        <source>--self-check needs on or off</source>
        <translation>--self-check требует on или off</translation>
    </message>
    <message>
        <source>--language needs en or ru</source>
        <translation>--language требует en или ru</translation>
    </message>
    <message>
        <source>--hash needs a hash, or - to read it from standard input</source>
        <translation>--hash требует хэш или -, чтобы прочитать его со стандартного ввода</translation>
    </message>
    <message>
        <source>--print-hash writes nothing; give it without %1</source>
        <translation>--print-hash ничего не записывает; укажите его без %1</translation>
    </message>
    <message>
        <source>--hash sets a password hashed elsewhere; give it without %1</source>
        <translation>--hash задаёт пароль, хэш которого вычислен в другом месте; укажите его без %1</translation>
    </message>
    <message>
        <source>unexpected argument; the password is typed when asked for, or comes from standard input, never from the command line</source>
        <translation>лишний аргумент; пароль вводится по запросу или приходит со стандартного ввода, но никогда не из командной строки</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--%1 may be given only once</source>
        <translation>--%1 можно указать только один раз</translation>
    </message>
    <message>
        <source>--status changes nothing; give it alone, or with --file only</source>
        <translation>--status ничего не меняет; укажите его один или только с --file</translation>
    </message>
    <message>
        <source>--self-check sets no password; give it without --generate</source>
        <translation>--self-check не задаёт пароль; укажите его без --generate</translation>
    </message>
    <message>
        <source>--language sets no password; give it without --generate</source>
        <translation>--language не задаёт пароль; укажите его без --generate</translation>
    </message>
    <message>
        <source>Usage: kinetics-set-password [--file PATH] [--generate]
       kinetics-set-password [--file PATH] --hash HASH|-
       kinetics-set-password --print-hash [--generate]
       kinetics-set-password [--file PATH] --self-check on|off
       kinetics-set-password [--file PATH] --language en|ru
       kinetics-set-password [--file PATH] --status
       kinetics-set-password --help
</source>
        <translation>Использование: kinetics-set-password [--file ПУТЬ] [--generate]
       kinetics-set-password [--file ПУТЬ] --hash ХЭШ|-
       kinetics-set-password --print-hash [--generate]
       kinetics-set-password [--file ПУТЬ] --self-check on|off
       kinetics-set-password [--file ПУТЬ] --language en|ru
       kinetics-set-password [--file ПУТЬ] --status
       kinetics-set-password --help
</translation>
    </message>
    <message>
        <source>Password: none set; the answer key stays locked.</source>
        <translation>Пароль: не задан; ответы закрыты.</translation>
    </message>
    <message>
        <source>Password: set, one the program accepts.</source>
        <translation>Пароль: задан, программа его принимает.</translation>
    </message>
    <message>
        <source>Password: set, but not one the program accepts (it takes only an Argon2id hash in double quotes that begins %1); the answer key stays locked.</source>
        <translation>Пароль: задан, но программа его не принимает (она берёт только хэш Argon2id в двойных кавычках, начинающийся с %1); ответы закрыты.</translation>
    </message>
    <message>
        <source>Self-check: on (not set).</source>
        <translation>Самопроверка: включена (не задана).</translation>
    </message>
    <message>
        <source>Self-check: off.</source>
        <translation>Самопроверка: выключена.</translation>
    </message>
    <message>
        <source>Self-check: on.</source>
        <translation>Самопроверка: включена.</translation>
    </message>
    <message>
        <source>Self-check: on, since the value %1 means neither on nor off (false, no, off or 0 switch it off; true, yes, on or 1 keep it on).</source>
        <translation>Самопроверка: включена, так как значение %1 не означает ни «вкл.», ни «выкл.» (false, no, off или 0 выключают её; true, yes, on или 1 оставляют включённой).</translation>
    </message>
    <message>
        <source>Language: Russian (not set).</source>
        <translation>Язык: русский (не задан).</translation>
    </message>
    <message>
        <source>Language: English.</source>
        <translation>Язык: английский.</translation>
    </message>
    <message>
        <source>Language: Russian.</source>
        <translation>Язык: русский.</translation>
    </message>
    <message>
        <source>Language: Russian, since the value %1 is neither en nor ru.</source>
        <translation>Язык: русский, так как значение %1 — не en и не ru.</translation>
    </message>
    <message>
        <source>Settings file: %1</source>
        <translation>Файл настроек: %1</translation>
    </message>
    <message>
        <source>The program does not read it: %1. The answer key stays locked and the self-check on.</source>
        <translation>Программа его не читает: %1. Ответы закрыты, самопроверка включена.</translation>
    </message>
    <message>
        <source>The program does not read it: it holds lines that cannot be read (below). The answer key stays locked and the self-check on.</source>
        <translation>Программа его не читает: в нём есть строки, которые нельзя прочитать (ниже). Ответы закрыты, самопроверка включена.</translation>
    </message>
    <message>
        <source>The program reads it.</source>
        <translation>Программа его читает.</translation>
    </message>
    <message>
        <source>Line %1 cannot be read: it is %2.</source>
        <translation>Строку %1 прочитать нельзя: это %2.</translation>
    </message>
</context>
</TS>
