<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>SetPasswordTool</name>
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
        <translation>Самопроверка: %1 (файл %2)
</translation>
    </message>
    <message>
        <source>Language set to %1 in %2
</source>
        <translation>Язык: %1 (файл %2)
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
        <translation>не удаётся вычислить хеш пароля: %1</translation>
    </message>
    <message>
        <source>Password set in %1
</source>
        <translation>Пароль задан (файл %1)
</translation>
    </message>
    <message>
        <source>cannot show the drawn password: %1; no hash was printed</source>
        <translation>не удаётся показать выбранный пароль: %1; хеш не выведен</translation>
    </message>
    <message>
        <source>cannot print the hash: %1</source>
        <translation>не удаётся вывести хеш: %1</translation>
    </message>
    <message>
        <source>cannot read a hash from standard input; nothing was changed</source>
        <translation>не удаётся прочитать хеш со стандартного ввода; ничего не изменено</translation>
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
        <translation>--hash требует хеш или -, чтобы прочитать его со стандартного ввода</translation>
    </message>
    <message>
        <source>--print-hash writes nothing; give it without %1</source>
        <translation>--print-hash ничего не записывает; укажите его без %1</translation>
    </message>
    <message>
        <source>--hash sets a password hashed elsewhere; give it without %1</source>
        <translation>--hash задаёт пароль, хеш которого вычислен в другом месте; укажите его без %1</translation>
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
        <source>Password: none set; the answer key stays locked.</source>
        <translation>Пароль: не задан; ответы закрыты.</translation>
    </message>
    <message>
        <source>Password: set, one the program accepts.</source>
        <translation>Пароль: задан, программа его принимает.</translation>
    </message>
    <message>
        <source>Password: set, but not one the program accepts (it takes only an Argon2id hash in double quotes that begins %1); the answer key stays locked.</source>
        <translation>Пароль: задан, но программа его не принимает (она берёт только хеш Argon2id в двойных кавычках, начинающийся с %1); ответы закрыты.</translation>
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
    <message>
        <source>character %1 of the password is %2 (%3), which the program&apos;s password box cannot type</source>
        <translation>знак %1 пароля — %2 (%3), его нельзя ввести в окне пароля программы</translation>
    </message>
    <message>
        <source>the password is empty</source>
        <translation>пароль пуст</translation>
    </message>
    <message>
        <source>the password is not valid UTF-8 text</source>
        <translation>пароль не является правильным текстом UTF-8</translation>
    </message>
    <message>
        <source>password too long: more than %1 bytes</source>
        <translation>пароль слишком длинный: больше %1 байт</translation>
    </message>
    <message>
        <source>a control character</source>
        <translation>управляющий знак</translation>
    </message>
    <message>
        <source>an invisible format character</source>
        <translation>невидимый знак форматирования</translation>
    </message>
    <message>
        <source>a line or paragraph separator</source>
        <translation>разделитель строк или абзацев</translation>
    </message>
    <message>
        <source>an unassigned or private-use character</source>
        <translation>неназначенный знак или знак для частного использования</translation>
    </message>
    <message>
        <source>character %1 of the password is a lower-case letter (one that changes when upper-cased), which the program&apos;s password box can never produce: it turns letters into capitals as they are typed. Use capitals, digits and symbols only</source>
        <translation>знак %1 пароля — строчная буква (меняющаяся при переводе в заглавные), а окно пароля программы никогда её не даст: оно превращает буквы в заглавные по мере ввода. Используйте только заглавные буквы, цифры и знаки</translation>
    </message>
    <message>
        <source>tries every one of them in about %1 days, less than a week</source>
        <translation>переберёт их все примерно за %1 дн., меньше чем за неделю</translation>
    </message>
    <message>
        <source>tries one in %1 of them in a week</source>
        <translation>переберёт за неделю один из %1 таких паролей</translation>
    </message>
    <message>
        <source>warning: this password is worth about %1 bits. Its hash can be read by every user, and one computer like this one (%2 cores, %3 s a hash) %4. kinetics-set-password --generate draws one of 60 bits.</source>
        <translation>предупреждение: стойкость этого пароля — около %1 бит. Его хеш может прочитать любой пользователь, и один такой компьютер, как этот (ядер: %2, %3 с на хеш), %4. kinetics-set-password --generate выбирает пароль в 60 бит.</translation>
    </message>
    <message>
        <source>refusing to write %1: %2</source>
        <translation>отказ записать %1: %2</translation>
    </message>
    <message>
        <source>%1 is a symbolic link that belongs to another user (uid %2)</source>
        <translation>%1 — символическая ссылка другого пользователя (uid %2)</translation>
    </message>
    <message>
        <source>cannot reach %1: %2</source>
        <translation>нет доступа к %1: %2</translation>
    </message>
    <message>
        <source>%1 is a symbolic link in a folder that others can write</source>
        <translation>%1 — символическая ссылка в папке, в которую могут писать другие</translation>
    </message>
    <message>
        <source>the folder %1</source>
        <translation>папка %1</translation>
    </message>
    <message>
        <source>%1 belongs to another user (uid %2), who could replace it</source>
        <translation>%1 принадлежит другому пользователю (uid %2), который может её заменить</translation>
    </message>
    <message>
        <source>%1 can be written by every user (mode %2)</source>
        <translation>в %1 может писать любой пользователь (права %2)</translation>
    </message>
    <message>
        <source>cannot read the access list (ACL) of %1: %2</source>
        <translation>не удаётся прочитать список доступа (ACL) %1: %2</translation>
    </message>
    <message>
        <source>%1 can be written by the user with uid %2 (its ACL says so)</source>
        <translation>в %1 может писать пользователь с uid %2 (так говорит её ACL)</translation>
    </message>
    <message>
        <source>%1 can be written by the group with gid %2 (its ACL says so)</source>
        <translation>в %1 может писать группа с gid %2 (так говорит её ACL)</translation>
    </message>
    <message>
        <source>%1 can be written by the group with gid %2 (mode %3)</source>
        <translation>в %1 может писать группа с gid %2 (права %3)</translation>
    </message>
    <message>
        <source>%1 names no file: a settings file&apos;s name may not end in /, . or ..</source>
        <translation>%1 не называет файл: имя файла настроек не может оканчиваться на /, . или ..</translation>
    </message>
    <message>
        <source>cannot write %1: %2 does not exist</source>
        <translation>не удаётся записать %1: %2 не существует</translation>
    </message>
    <message>
        <source>cannot create %1: %2 is not a folder</source>
        <translation>не удаётся создать %1: %2 — не папка</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>не удаётся создать папку %1: %2</translation>
    </message>
    <message>
        <source>cannot open the folder %1: %2</source>
        <translation>не удаётся открыть папку %1: %2</translation>
    </message>
    <message>
        <source>cannot take the writers&apos; lock: XDG_RUNTIME_DIR names no folder of yours; nothing was changed</source>
        <translation>не удаётся взять блокировку записи: XDG_RUNTIME_DIR не называет вашу папку; ничего не изменено</translation>
    </message>
    <message>
        <source>cannot take the writers&apos; lock in %1: %2</source>
        <translation>не удаётся взять блокировку записи в %1: %2</translation>
    </message>
    <message>
        <source>cannot take the writers&apos; lock: %1</source>
        <translation>не удаётся взять блокировку записи: %1</translation>
    </message>
    <message>
        <source>cannot take the writers&apos; lock %1: %2</source>
        <translation>не удаётся взять блокировку записи %1: %2</translation>
    </message>
    <message>
        <source>cannot take the writers&apos; lock %1: it is not a file of yours</source>
        <translation>не удаётся взять блокировку записи %1: это не ваш файл</translation>
    </message>
    <message>
        <source>another kinetics-set-password has held the lock %1 for %2 s; nothing was changed. Try again once it has finished.</source>
        <translation>другой kinetics-set-password держит блокировку %1 уже %2 с; ничего не изменено. Повторите, когда он закончит.</translation>
    </message>
    <message>
        <source>refusing to write %1: it is a symbolic link</source>
        <translation>отказ записать %1: это символическая ссылка</translation>
    </message>
    <message>
        <source>%1 is a folder, not a settings file</source>
        <translation>%1 — папка, а не файл настроек</translation>
    </message>
    <message>
        <source>refusing to write %1: it is not a regular file</source>
        <translation>отказ записать %1: это не обычный файл</translation>
    </message>
    <message>
        <source>refusing to write %1: it is one of %2 hard links to the same file, whose other names would keep the old content</source>
        <translation>отказ записать %1: это одна из %2 жёстких ссылок на один файл, и под другими именами осталось бы прежнее содержимое</translation>
    </message>
    <message>
        <source>line %1 is %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a well-formed settings file (%2); mend or remove it first. Nothing was changed.</source>
        <translation>%1 — неправильный файл настроек (%2); сначала исправьте или удалите его. Ничего не изменено.</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1 was replaced while it was read; nothing was changed</source>
        <translation>%1 заменили во время чтения; ничего не изменено</translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation>файл %1</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes, too large for a settings file; nothing was changed</source>
        <translation>%1 больше %2 байт, слишком велик для файла настроек; ничего не изменено</translation>
    </message>
    <message>
        <source>the new %1 would be %2 bytes, more than the %3 that the program reads; nothing was changed</source>
        <translation>новый %1 занял бы %2 байт, больше %3, которые читает программа; ничего не изменено</translation>
    </message>
    <message>
        <source>cannot create a new file beside %1: %2; nothing was changed</source>
        <translation>не удаётся создать новый файл рядом с %1: %2; ничего не изменено</translation>
    </message>
    <message>
        <source>cannot create a new file in %1: %2; nothing was changed</source>
        <translation>не удаётся создать новый файл в %1: %2; ничего не изменено</translation>
    </message>
    <message>
        <source>%1 was replaced, but its folder %2 could not be synced: %3; a power cut may still bring the old file back</source>
        <translation>%1 заменён, но синхронизировать его папку %2 не удалось: %3; при сбое питания может вернуться прежний файл</translation>
    </message>
    <message>
        <source>cannot %1 %2: %3; nothing was changed</source>
        <translation>не удаётся %1 %2: %3; ничего не изменено</translation>
    </message>
    <message>
        <source>write</source>
        <translation>записать</translation>
    </message>
    <message>
        <source>make readable by every user</source>
        <translation>сделать доступным на чтение всем</translation>
    </message>
    <message>
        <source>cannot write %1: the new file did not read back as it was written; nothing was changed</source>
        <translation>не удаётся записать %1: новый файл прочитался не так, как был записан; ничего не изменено</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>заменить</translation>
    </message>
    <message>
        <source>%1 was replaced while it was read</source>
        <translation>%1 заменили во время чтения</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 — не обычный файл</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes, which the program does not read</source>
        <translation>%1 больше %2 байт, такой программа не читает</translation>
    </message>
    <message>
        <source>cannot write %1: %2. Run it as root, or give --file PATH.</source>
        <translation>не удаётся записать %1: %2. Запустите от root или укажите --file ПУТЬ.</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>a group without its closing ]</source>
        <translation>группа без закрывающей ]</translation>
    </message>
    <message>
        <source>neither a setting (key=value), a [group] nor a comment</source>
        <translation>ни настройка (ключ=значение), ни [группа], ни комментарий</translation>
    </message>
    <message>
        <source>a setting without its key</source>
        <translation>настройка без ключа</translation>
    </message>
    <message>
        <source>Self-check: on (by default).</source>
        <translation>Самопроверка: включена (по умолчанию).</translation>
    </message>
    <message>
        <source>No settings yet: the answer key stays locked until a password is set; the self-check is on.</source>
        <translation>Настроек пока нет: ответы закрыты, пока не задан пароль; самопроверка включена.</translation>
    </message>
    <message>
        <source>cannot reach the folders above it: %1</source>
        <translation>не удаётся добраться до папок над ним: %1</translation>
    </message>
    <message>
        <source>--hand-in needs an absolute folder without quotes or backslashes, or an empty value to clear it</source>
        <translation>для --hand-in нужна абсолютная папка без кавычек и обратной косой черты или пустое значение, чтобы её убрать</translation>
    </message>
    <message>
        <source>--hand-in sets no password; give it without --generate</source>
        <translation>--hand-in не задаёт пароль; укажите его без --generate</translation>
    </message>
    <message>
        <source>Usage: kinetics-set-password [--file PATH] [--generate]
       kinetics-set-password [--file PATH] --hash HASH|-
       kinetics-set-password --print-hash [--generate]
       kinetics-set-password [--file PATH] --self-check on|off
       kinetics-set-password [--file PATH] --language en|ru
       kinetics-set-password [--file PATH] --hand-in FOLDER
       kinetics-set-password [--file PATH] --status
       kinetics-set-password --help
</source>
        <translation>Использование: kinetics-set-password [--file ПУТЬ] [--generate]
       kinetics-set-password [--file ПУТЬ] --hash ХЕШ|-
       kinetics-set-password --print-hash [--generate]
       kinetics-set-password [--file ПУТЬ] --self-check on|off
       kinetics-set-password [--file ПУТЬ] --language en|ru
       kinetics-set-password [--file ПУТЬ] --hand-in ПАПКА
       kinetics-set-password [--file ПУТЬ] --status
       kinetics-set-password --help
</translation>
    </message>
    <message>
        <source>a student can create a file there</source>
        <translation>студент может создать там файл</translation>
    </message>
    <message>
        <source>a student cannot create a file there, unless an ACL or the folder&apos;s group lets them</source>
        <translation>студент не может создать там файл, если этого не разрешают ACL или группа папки</translation>
    </message>
    <message>
        <source>, and, without the sticky bit, delete or rename another&apos;s</source>
        <translation>, а без бита sticky — и удалить или переименовать чужой</translation>
    </message>
    <message>
        <source>; every user can list the names handed in</source>
        <translation>; любой пользователь видит имена сданных файлов</translation>
    </message>
    <message>
        <source>Hand-in folder: none set; students cannot hand their work in.</source>
        <translation>Папка для сдачи работ: не задана; студенты не могут сдать работу.</translation>
    </message>
    <message>
        <source>Hand-in folder: none, since %1 is not an absolute path.</source>
        <translation>Папка для сдачи работ: нет, так как %1 — не абсолютный путь.</translation>
    </message>
    <message>
        <source>Hand-in folder: %1, which does not exist.</source>
        <translation>Папка для сдачи работ: %1, её не существует.</translation>
    </message>
    <message>
        <source>Hand-in folder: %1, which the program refuses: it or a folder above it is a symbolic link or not a folder.</source>
        <translation>Папка для сдачи работ: %1, программа её не примет: она или папка над ней — символическая ссылка или не папка.</translation>
    </message>
    <message>
        <source>Hand-in folder: %1, which cannot be inspected: %2.</source>
        <translation>Папка для сдачи работ: %1, её не удаётся проверить: %2.</translation>
    </message>
    <message>
        <source>Hand-in folder: %1 (owner %2, group %3, mode %4%5); %6</source>
        <translation>Папка для сдачи работ: %1 (владелец %2, группа %3, права %4%5); %6</translation>
    </message>
    <message>
        <source>, a default ACL</source>
        <translation>, ACL по умолчанию</translation>
    </message>
    <message>
        <source>Hand-in folder cleared in %1
</source>
        <translation>Папка для сдачи работ убрана (файл %1)
</translation>
    </message>
    <message>
        <source>Hand-in folder set to %1 in %2
</source>
        <translation>Папка для сдачи работ: %1 (файл %2)
</translation>
    </message>
    <message>
        <source>this is not a hash printed by kinetics-set-password --print-hash; nothing was changed. In detail: not an Argon2id hash with this tool&apos;s parameters (%1, a 16-byte salt and a 32-byte hash, each in canonical Base64)</source>
        <translation>это не хеш, выведенный kinetics-set-password --print-hash; ничего не изменено. Подробнее: это не хеш Argon2id с параметрами этого инструмента (%1, 16-байтовая соль и 32-байтовый хеш, каждый в каноническом Base64)</translation>
    </message>
    <message>
        <source>kinetics-set-password: the teacher&apos;s password and the settings of Kinetics
on this computer. Run it as root (sudo), except for --print-hash and --status.

Set a password of your own (asked twice, not shown):
  kinetics-set-password
Let the tool draw a password (12 characters; write it down):
  kinetics-set-password --generate
One password for a room: draw it once, on any computer, as any user,
  kinetics-set-password --generate --print-hash &gt; classroom.hash
then store it on every computer:
  kinetics-set-password --hash - &lt; classroom.hash
Switch the students&apos; self-check off, or on again:
  kinetics-set-password --self-check off
Show what the program makes of the settings file:
  kinetics-set-password --status

The settings file:
  %1
</source>
        <translation>kinetics-set-password: пароль преподавателя и настройки Kinetics на этом
компьютере. Запускайте от root (sudo), кроме --print-hash и --status.

Задать свой пароль (спрашивается дважды, не показывается):
  kinetics-set-password
Поручить выбор пароля инструменту (12 знаков; запишите его):
  kinetics-set-password --generate
Один пароль на класс: выберите его один раз, на любом компьютере, от имени
любого пользователя,
  kinetics-set-password --generate --print-hash &gt; classroom.hash
затем сохраните его на каждом компьютере:
  kinetics-set-password --hash - &lt; classroom.hash
Выключить самопроверку студентов или снова включить её:
  kinetics-set-password --self-check off
Показать, как программа понимает файл настроек:
  kinetics-set-password --status

Файл настроек:
  %1
</translation>
    </message>
    <message>
        <source>New password (write it down): </source>
        <translation>Новый пароль (запишите его): </translation>
    </message>
    <message>
        <source>
Options:
  --generate           draw the password instead of reading it
  --print-hash         print the settings line for the password, store nothing
  --hash HASH|-        store HASH, made by --print-hash, instead of a password
  --self-check on|off  switch the students&apos; self-check of k and E on or off
  --language en|ru     the program&apos;s language on this computer
  --hand-in FOLDER     the folder students hand their work in to (empty: none)
  --status             say what the program makes of the file; changes nothing
  --file PATH          use PATH instead of the system-wide file
  -h, --help           show this help

The password&apos;s rules, what is checked before the file is written, the file&apos;s
form and the exit status: man 8 kinetics-set-password
</source>
        <translation>
Параметры:
  --generate           выбрать пароль, а не читать его
  --print-hash         вывести строку настроек для пароля, ничего не сохраняя
  --hash ХЕШ|-         сохранить ХЕШ, полученный от --print-hash, вместо пароля
  --self-check on|off  включить или выключить самопроверку студентами k и E
  --language en|ru     язык программы на этом компьютере
  --hand-in ПАПКА      папка, куда студенты сдают работы (пусто: никакой)
  --status             сказать, как программа понимает файл; ничего не меняет
  --file ПУТЬ          работать с ПУТЁМ вместо системного файла
  -h, --help           показать эту справку

Правила для пароля, проверки перед записью файла, вид файла и код
завершения: man 8 kinetics-set-password
</translation>
    </message>
</context>
</TS>
