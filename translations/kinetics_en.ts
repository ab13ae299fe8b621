<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AnswersWindow</name>
    <message>
        <source>Ответы к ЛР</source>
        <translation>Lab work answers</translation>
    </message>
    <message>
        <source>Точные значения использованных констант</source>
        <translation>Exact values of the constants used</translation>
    </message>
    <message>
        <source>E с катализ.=%1 [моль/л.]</source>
        <translation>E with catalyst=%1 [mol/l]</translation>
    </message>
    <message>
        <source>E без катализ.=%1 [моль/л.]</source>
        <translation>E without catalyst=%1 [mol/l]</translation>
    </message>
    <message>
        <source>A=%1</source>
        <translation>A=%1</translation>
    </message>
    <message>
        <source>R=%1+-%2</source>
        <translation>R=%1+-%2</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>Верно: порядок и k совпадают (в пределах %1 %)</source>
        <translation>Right: the order and k agree (within %1 %)</translation>
    </message>
    <message>
        <source>Верно: E совпадает (в пределах %1 %)</source>
        <translation>Right: E agrees (within %1 %)</translation>
    </message>
    <message>
        <source>Неверно: порядок или k не совпадают</source>
        <translation>Wrong: the order or k does not agree</translation>
    </message>
    <message>
        <source>Неверно: E не совпадает</source>
        <translation>Wrong: E does not agree</translation>
    </message>
    <message>
        <source>Не удалось прочитать число</source>
        <translation>Could not read the number</translation>
    </message>
    <message>
        <source>Нужны два опыта с одним катализатором и разницей температур не менее %1 K</source>
        <translation>Two runs with the same catalyst choice and temperatures at least %1 K apart are needed</translation>
    </message>
    <message>
        <source>Осталось попыток: %1</source>
        <translation>Attempts left: %1</translation>
    </message>
    <message>
        <source>Попытки для этого опыта исчерпаны</source>
        <translation>No attempts left for this run</translation>
    </message>
    <message>
        <source>Проверить можно только законченный опыт</source>
        <translation>Only an ended run can be checked</translation>
    </message>
    <message>
        <source>л/(моль·c)</source>
        <translation>l/(mol·s)</translation>
    </message>
    <message>
        <source>1/c</source>
        <translation>1/s</translation>
    </message>
    <message>
        <source>Дж/моль</source>
        <translation>J/mol</translation>
    </message>
    <message>
        <source>верно, попытка %1 из %2</source>
        <translation>right, attempt %1 of %2</translation>
    </message>
    <message>
        <source>неверно, попытка %1 из %2</source>
        <translation>wrong, attempt %1 of %2</translation>
    </message>
    <message>
        <source>Проверка k, опыт %1: %2, k = %3 — %4</source>
        <translation>Check of k, run %1: %2, k = %3 — %4</translation>
    </message>
    <message>
        <source>Проверка E, опыты %1 и %2: E = %3 — %4</source>
        <translation>Check of E, runs %1 and %2: E = %3 — %4</translation>
    </message>
</context>
<context>
    <name>CheckWindow</name>
    <message>
        <source>Проверка расчёта</source>
        <translation>Check my calculation</translation>
    </message>
    <message>
        <source>Константа скорости</source>
        <translation>Rate constant</translation>
    </message>
    <message>
        <source>Опыт:</source>
        <translation>Run:</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Порядок реакции</source>
        <translation>Reaction order</translation>
    </message>
    <message>
        <source>k =</source>
        <translation>k =</translation>
    </message>
    <message>
        <source>k</source>
        <translation>k</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Проверить k</source>
        <translation>Check k</translation>
    </message>
    <message>
        <source>Энергия активации</source>
        <translation>Activation energy</translation>
    </message>
    <message>
        <source>Первый опыт:</source>
        <translation>First run:</translation>
    </message>
    <message>
        <source>Первый опыт</source>
        <translation>First run</translation>
    </message>
    <message>
        <source>Второй опыт:</source>
        <translation>Second run:</translation>
    </message>
    <message>
        <source>Второй опыт</source>
        <translation>Second run</translation>
    </message>
    <message>
        <source>E =</source>
        <translation>E =</translation>
    </message>
    <message>
        <source>E, Дж/моль</source>
        <translation>E, J/mol</translation>
    </message>
    <message>
        <source>Дж/моль</source>
        <translation>J/mol</translation>
    </message>
    <message>
        <source>Проверить E</source>
        <translation>Check E</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ClassResultsWindow</name>
    <message>
        <source>Результаты группы</source>
        <translation>Class results</translation>
    </message>
    <message>
        <source>Другая папка...</source>
        <translation>Another folder...</translation>
    </message>
    <message>
        <source>Не прочитаны:</source>
        <translation>Not read:</translation>
    </message>
    <message>
        <source>Не прочитаны</source>
        <translation>Not read</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Сохранить в PDF...</source>
        <translation>Save as PDF...</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Папка для сдачи работ не задана</source>
        <translation>No hand-in folder is set</translation>
    </message>
    <message>
        <source>Папка: %1, работ: %2</source>
        <translation>Folder: %1, works: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Папка с работами</source>
        <translation>Folder of the works</translation>
    </message>
    <message>
        <source>Таблица скопирована в буфер обмена</source>
        <translation>Table copied to the clipboard</translation>
    </message>
    <message>
        <source>Сохранить в PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Результаты группы.pdf</source>
        <translation>Class results.pdf</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Не удалось сохранить таблицу в файл
%1

%2</source>
        <translation>The table could not be saved to the file
%1

%2</translation>
    </message>
    <message>
        <source>Таблица сохранена: %1</source>
        <translation>Table saved: %1</translation>
    </message>
</context>
<context>
    <name>ClassTable</name>
    <message>
        <source>папку не удаётся прочитать</source>
        <translation>the folder cannot be read</translation>
    </message>
    <message>
        <source>больше %1 байт</source>
        <translation>larger than %1 bytes</translation>
    </message>
    <message>
        <source>Студент</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>Компьютер</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Сдано</source>
        <translation>Handed in</translation>
    </message>
    <message>
        <source>Опыт %1: </source>
        <translation>Run %1: </translation>
    </message>
    <message>
        <source>T, K</source>
        <translation>T, K</translation>
    </message>
    <message>
        <source>катализатор</source>
        <translation>catalyst</translation>
    </message>
    <message>
        <source>порядок</source>
        <translation>order</translation>
    </message>
    <message>
        <source>k</source>
        <translation>k</translation>
    </message>
    <message>
        <source>порядок студента</source>
        <translation>student&apos;s order</translation>
    </message>
    <message>
        <source>k студента</source>
        <translation>student&apos;s k</translation>
    </message>
    <message>
        <source>порядок верен</source>
        <translation>order right</translation>
    </message>
    <message>
        <source>k верно</source>
        <translation>k right</translation>
    </message>
    <message>
        <source>E, Дж/моль</source>
        <translation>E, J/mol</translation>
    </message>
    <message>
        <source>E студента</source>
        <translation>student&apos;s E</translation>
    </message>
    <message>
        <source>E верно</source>
        <translation>E right</translation>
    </message>
    <message>
        <source>Самопроверка</source>
        <translation>Self-check</translation>
    </message>
    <message>
        <source>Показания</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>%1, верно %2</source>
        <translation>%1, right %2</translation>
    </message>
    <message>
        <source>верно</source>
        <translation>right</translation>
    </message>
    <message>
        <source>неверно</source>
        <translation>wrong</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>совпадают с моделью</source>
        <translation>agree with the model</translation>
    </message>
    <message>
        <source>данные не совпадают с моделью</source>
        <translation>data disagree with the model</translation>
    </message>
</context>
<context>
    <name>HandInOutput</name>
    <message>
        <source>ru</source>
        <extracomment>The interface&apos;s language as the results file names it: en in English.</extracomment>
        <translation>en</translation>
    </message>
    <message>
        <source>Не удалось нарисовать протокол. Работа не сдана.</source>
        <translation>The protocol could not be drawn. The work was not handed in.</translation>
    </message>
    <message>
        <source>Работа сдана: %1</source>
        <translation>Work handed in: %1</translation>
    </message>
    <message>
        <source>Папка для сдачи работ не найдена:</source>
        <translation>The hand-in folder was not found:</translation>
    </message>
    <message>
        <source>На месте папки для сдачи работ ссылка или не папка:</source>
        <translation>In place of the hand-in folder there is a link, or no folder:</translation>
    </message>
    <message>
        <source>Нет права создавать файлы в папке для сдачи работ:</source>
        <translation>You may not create files in the hand-in folder:</translation>
    </message>
    <message>
        <source>Папка для сдачи работ доступна только для чтения:</source>
        <translation>The hand-in folder is read-only:</translation>
    </message>
    <message>
        <source>На диске с папкой для сдачи работ нет места:</source>
        <translation>The disk of the hand-in folder is full:</translation>
    </message>
    <message>
        <source>Не удалось записать работу в папку для сдачи работ (%1):</source>
        <translation>The work could not be written into the hand-in folder (%1):</translation>
    </message>
    <message>
        <source>Работа не сдана. Сообщите преподавателю.</source>
        <translation>The work was not handed in. Tell your teacher.</translation>
    </message>
</context>
<context>
    <name>HandInWindow</name>
    <message>
        <source>Сдать работу</source>
        <translation>Hand in the work</translation>
    </message>
    <message>
        <source>Ваши ответы (любой можно оставить пустым). Протокол с ними и показания уйдут преподавателю.</source>
        <translation>Your answers (any may be left empty). The protocol with them and the readings go to the teacher.</translation>
    </message>
    <message>
        <source>Порядок реакции и константа скорости</source>
        <translation>Reaction order and rate constant</translation>
    </message>
    <message>
        <source>Энергия активации</source>
        <translation>Activation energy</translation>
    </message>
    <message>
        <source>Сдать</source>
        <translation>Hand in</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Опыт %1: %2 K, %3, %4</source>
        <translation>Run %1: %2 K, %3, %4</translation>
    </message>
    <message>
        <source>порядок не указан</source>
        <translation>order not given</translation>
    </message>
    <message>
        <source>Порядок реакции, опыт %1</source>
        <translation>Reaction order, run %1</translation>
    </message>
    <message>
        <source>k =</source>
        <translation>k =</translation>
    </message>
    <message>
        <source>k, опыт %1</source>
        <translation>k, run %1</translation>
    </message>
    <message>
        <source>%1: E =</source>
        <translation>%1: E =</translation>
    </message>
    <message>
        <source>E, %1</source>
        <translation>E, %1</translation>
    </message>
</context>
<context>
    <name>JournalStart</name>
    <message>
        <source>Работа не будет сохранена на диске: не установлен модуль журнала программы.</source>
        <translation>The work will not be kept on disk: the program&apos;s journal module is not installed.</translation>
    </message>
</context>
<context>
    <name>LabWindow</name>
    <message>
        <source>Начальные значения</source>
        <translation>Initial values</translation>
    </message>
    <message>
        <source>Температура опыта                                      T =</source>
        <translation>Temperature of the experiment                   T =</translation>
    </message>
    <message>
        <source>[°K]</source>
        <translation>[°K]</translation>
    </message>
    <message>
        <source>Катализатор</source>
        <translation>Catalyst</translation>
    </message>
    <message>
        <source>Порядок реакции</source>
        <translation>Reaction order</translation>
    </message>
    <message>
        <source>Результат работы</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Ускорить выполнение л/р?</source>
        <translation>Speed up the lab work?</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Занести</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Текущее время %1 c.</source>
        <translation>Current time %1 s.</translation>
    </message>
    <message>
        <source>Температура опыта</source>
        <translation>Temperature of the experiment</translation>
    </message>
    <message>
        <source>Правая кнопка мыши: копировать показания, журнал опытов, протокол</source>
        <translation>Right mouse button: copy the readings, run log, protocol</translation>
    </message>
    <message>
        <source>Необходимо указать статус катализатора</source>
        <translation>Please choose whether a catalyst is added</translation>
    </message>
    <message>
        <source>Введено некоректное значение &quot;T&quot;</source>
        <translation>Incorrect value of &quot;T&quot; entered</translation>
    </message>
    <message>
        <source>Показание %1: t = %2 c, C = %3</source>
        <translation>Reading %1: t = %2 s, C = %3</translation>
    </message>
    <message>
        <source>Опыт закончен: записано пять показаний</source>
        <translation>Run over: five readings taken</translation>
    </message>
    <message>
        <source>Опыт закончен: прошло %1 c</source>
        <translation>Run over: %1 s have passed</translation>
    </message>
    <message>
        <source>Таблица показаний очищена</source>
        <translation>Readings table cleared</translation>
    </message>
</context>
<context>
    <name>LogWindow</name>
    <message>
        <source>Журнал опытов</source>
        <translation>Run log</translation>
    </message>
    <message>
        <source>Журнал пуст: опыт попадает в журнал после первого показания.</source>
        <translation>The log is empty: a run enters the log with its first reading.</translation>
    </message>
    <message>
        <source>Опыты</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>№ опыта</source>
        <translation>Run No.</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>T, [°K]</source>
        <translation>T, [°K]</translation>
    </message>
    <message>
        <source>Катализатор</source>
        <translation>Catalyst</translation>
    </message>
    <message>
        <source>Порядок реакции</source>
        <translation>Reaction order</translation>
    </message>
    <message>
        <source>Показаний</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Показания выбранного опыта:</source>
        <translation>Readings of the selected run:</translation>
    </message>
    <message>
        <source>Показания выбранного опыта</source>
        <translation>Readings of the selected run</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Показания скопированы в буфер обмена</source>
        <translation>Readings copied to the clipboard</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Лабораторные работы по химии</source>
        <translation>Chemistry lab works</translation>
    </message>
    <message>
        <source>Химическая посуда на полке: круглая колба с синим раствором, коническая колба с зелёным, стакан с оранжевым и две пробирки в штативе.</source>
        <translation>Laboratory glassware on a shelf: a round flask with a blue solution, a conical flask with a green one, a beaker with an orange one and two test tubes in a rack.</translation>
    </message>
    <message>
        <source>Лабораторная работа</source>
        <translation>Lab work</translation>
    </message>
    <message>
        <source>Пароль не проверить: не установлен модуль проверки пароля программы.</source>
        <translation>The password cannot be checked: the program&apos;s password module is not installed.</translation>
    </message>
    <message>
        <source>Enter password...</source>
        <translation>Enter password...</translation>
    </message>
    <message>
        <source>Посмотреть ответы</source>
        <translation>Show answers</translation>
    </message>
    <message>
        <source>Лабораторная работа №1</source>
        <translation>Lab work No. 1</translation>
    </message>
    <message>
        <source>Результаты группы...</source>
        <translation>Class results...</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Enter password...</source>
        <translation>Enter password...</translation>
    </message>
    <message>
        <source>Ввести пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PlotTexts</name>
    <message>
        <source>ln C от t</source>
        <translation>ln C vs t</translation>
    </message>
    <message>
        <source>1/C от t</source>
        <translation>1/C vs t</translation>
    </message>
    <message>
        <source>C от t</source>
        <translation>C vs t</translation>
    </message>
    <message>
        <source>t, c</source>
        <translation>t, s</translation>
    </message>
    <message>
        <source>1/C, л/моль</source>
        <translation>1/C, l/mol</translation>
    </message>
    <message>
        <source>C, моль/л</source>
        <translation>C, mol/l</translation>
    </message>
    <message>
        <source>опыт %1, T = %2</source>
        <translation>run %1, T = %2</translation>
    </message>
    <message>
        <source>точка с C = 0 не показана</source>
        <translation>point with C = 0 not shown</translation>
    </message>
    <message>
        <source>точка с C = %1 не показана</source>
        <translation>point with C = %1 not shown</translation>
    </message>
    <message>
        <source>Стрелки вправо и влево, Home и End переходят по точкам, стрелки вверх и вниз переходят между опытами, P проигрывает точки звуком, Escape останавливает звук.</source>
        <translation>Right and Left arrows, Home and End step through the points, Up and Down arrows move between runs, P plays the points as sound, Escape stops the sound.</translation>
    </message>
    <message>
        <source>t = %1 c, C = %2</source>
        <translation>t = %1 s, C = %2</translation>
    </message>
    <message>
        <source>Точка %1 из %2, опыт %3: t = %4 c, %5 = %6</source>
        <translation>Point %1 of %2, run %3: t = %4 s, %5 = %6</translation>
    </message>
    <message>
        <source>не установлен модуль звука программы</source>
        <translation>the program&apos;s sound module is not installed</translation>
    </message>
    <message>
        <source>устройство вывода звука не открылось</source>
        <translation>the sound output device did not open</translation>
    </message>
    <message>
        <source>нет устройства вывода звука</source>
        <translation>no sound output device</translation>
    </message>
    <message>
        <source>Звук недоступен: %1</source>
        <translation>Sound unavailable: %1</translation>
    </message>
</context>
<context>
    <name>PlotWidget</name>
    <message>
        <source>График</source>
        <translation>Plot</translation>
    </message>
</context>
<context>
    <name>PlotWindow</name>
    <message>
        <source>График</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Копировать рисунок</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>График: опыт %1</source>
        <translation>Plot: run %1</translation>
    </message>
    <message>
        <source>График: опыты %1</source>
        <translation>Plot: runs %1</translation>
    </message>
    <message>
        <source>Прослушать</source>
        <translation>Listen</translation>
    </message>
</context>
<context>
    <name>ProtocolOutput</name>
    <message>
        <source>Протокол ЛР1 — %1</source>
        <translation>Lab work 1 protocol — %1</translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Сохранить протокол в PDF</source>
        <translation>Save protocol as PDF</translation>
    </message>
    <message>
        <source>Не удалось сохранить протокол в файл
%1

%2</source>
        <translation>Could not save the protocol to the file
%1

%2</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Печать недоступна: не установлен модуль печати программы.</source>
        <translation>Printing unavailable: the program&apos;s printing module is not installed.</translation>
    </message>
</context>
<context>
    <name>ProtocolWords</name>
    <message>
        <source>Порядок реакции: %1  k = %2</source>
        <translation>Reaction order: %1  k = %2</translation>
    </message>
    <message>
        <source>Энергия активации</source>
        <translation>Activation energy</translation>
    </message>
    <message>
        <source>%1, опыты %2: E = %3 %4</source>
        <translation>%1, runs %2: E = %3 %4</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Показаний</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Порядок</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Попытка</source>
        <translation>Attempt</translation>
    </message>
    <message>
        <source>порядок и k</source>
        <translation>order and k</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>верно</source>
        <translation>right</translation>
    </message>
    <message>
        <source>неверно</source>
        <translation>wrong</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Опыты</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Самопроверка</source>
        <translation>Self-check</translation>
    </message>
    <message>
        <source>Не удалось нарисовать протокол</source>
        <translation>Could not draw the protocol</translation>
    </message>
    <message>
        <source>Опыт %1, начало %2</source>
        <translation>Run %1, started %2</translation>
    </message>
    <message>
        <source>, идёт</source>
        <translation>, going</translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <extracomment>The protocol&apos;s date as QDate&apos;s format; the C locale&apos;s month names are English.</extracomment>
        <translation>d MMMM yyyy</translation>
    </message>
    <message>
        <source>Дата: %1, %2</source>
        <translation>Date: %1, %2</translation>
    </message>
    <message>
        <source>Протокол лабораторной работы №1</source>
        <translation>Protocol of lab work No. 1</translation>
    </message>
    <message>
        <source>Фамилия, имя, группа:</source>
        <translation>Surname, first name, group:</translation>
    </message>
    <message>
        <source>Протокол ЛР1 %1.pdf</source>
        <translation>Lab work 1 protocol %1.pdf</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message numerus="yes">
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>
            <numerusform>Folder</numerusform>
            <numerusform>Folder</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReadingsCommands</name>
    <message>
        <source>Показания скопированы в буфер обмена</source>
        <translation>Readings copied to the clipboard</translation>
    </message>
    <message>
        <source>Протокол сохранён: %1</source>
        <translation>Protocol saved: %1</translation>
    </message>
</context>
<context>
    <name>ReadingsMenu</name>
    <message>
        <source>Показания и протокол</source>
        <translation>Readings and protocol</translation>
    </message>
    <message>
        <source>Копировать показания</source>
        <translation>Copy readings</translation>
    </message>
    <message>
        <source>Журнал опытов...</source>
        <translation>Run log...</translation>
    </message>
    <message>
        <source>График...</source>
        <translation>Plot...</translation>
    </message>
    <message>
        <source>Проверить расчёт...</source>
        <translation>Check my calculation...</translation>
    </message>
    <message>
        <source>Печать протокола...</source>
        <translation>Print protocol...</translation>
    </message>
    <message>
        <source>Сохранить протокол в PDF...</source>
        <translation>Save protocol as PDF...</translation>
    </message>
    <message>
        <source>Проверка отключена преподавателем</source>
        <translation>The check is switched off by the teacher</translation>
    </message>
    <message>
        <source>Сдать работу...</source>
        <translation>Hand in the work...</translation>
    </message>
</context>
<context>
    <name>ResultsFile</name>
    <message>
        <source>поле «%1» отсутствует или неверно</source>
        <translation>the field “%1” is missing or wrong</translation>
    </message>
    <message>
        <source>в «%1» не объект</source>
        <translation>“%1” holds something that is not an object</translation>
    </message>
    <message>
        <source>поле «%1» — не время</source>
        <translation>the field “%1” is not a time</translation>
    </message>
    <message>
        <source>не JSON: %1 (байт %2)</source>
        <translation>not JSON: %1 (byte %2)</translation>
    </message>
    <message>
        <source>не объект JSON</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <source>не файл результатов Kinetics</source>
        <translation>not a Kinetics results file</translation>
    </message>
    <message>
        <source>версия %1, программа читает только версию %2</source>
        <translation>version %1, the program reads only version %2</translation>
    </message>
</context>
<context>
    <name>RunTexts</name>
    <message>
        <source>Введен катализатор</source>
        <translation>Catalyst added</translation>
    </message>
    <message>
        <source>Без катализатора</source>
        <translation>No catalyst</translation>
    </message>
    <message>
        <source>первый</source>
        <translation>first</translation>
    </message>
    <message>
        <source>второй</source>
        <translation>second</translation>
    </message>
    <message>
        <source>случайный</source>
        <translation>random</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>t,[c]</source>
        <translation>t,[s]</translation>
    </message>
    <message>
        <source>C,[моль/л]</source>
        <translation>C,[mol/l]</translation>
    </message>
    <message>
        <source>Катализатор</source>
        <translation>Catalyst</translation>
    </message>
    <message>
        <source>Порядок реакции</source>
        <translation>Reaction order</translation>
    </message>
    <message>
        <source>%1, идёт</source>
        <translation>%1, going</translation>
    </message>
    <message>
        <source>Опыт %1</source>
        <translation>Run %1</translation>
    </message>
</context>
<context>
    <name>WorkJournal</name>
    <message numerus="yes">
        <source>Продолжить работу, начатую в %1 (%n опытов)?</source>
        <translation>
            <numerusform>Continue the work begun at %1 (%n run)?</numerusform>
            <numerusform>Continue the work begun at %1 (%n runs)?</numerusform>
        </translation>
    </message>
    <message>
        <source>Работа не будет сохранена на диске: не найдена домашняя папка.</source>
        <translation>The work will not be kept on disk: there is no home folder.</translation>
    </message>
    <message>
        <source>Работа не будет сохранена на диске: в папку %1 записать не удаётся.</source>
        <translation>The work will not be kept on disk: the folder %1 cannot be written.</translation>
    </message>
    <message>
        <source>Прежнюю работу прочитать не удалось; её файл сохранён как %1.</source>
        <translation>An earlier work could not be read; its file was kept as %1.</translation>
    </message>
    <message>
        <source>Журнал занят другой копией программы; эта работа не будет сохранена на диске.</source>
        <translation>The journal is in use by another copy of the program; this work will not be kept on disk.</translation>
    </message>
    <message>
        <source>Журнал записан более новой версией программы и оставлен как есть; эта работа не будет сохранена на диске.</source>
        <translation>The journal was written by a newer version of the program and is left as it is; this work will not be kept on disk.</translation>
    </message>
    <message>
        <source>Журнал не успевает записывать работу: его файл занят другой программой. Пока он занят, новые показания хранятся только в памяти и пропадут, если программа завершится аварийно.</source>
        <translation>The journal cannot keep up with the work: its file is held by another program. While it is held, new readings are kept in memory only and are lost if the program crashes.</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message numerus="yes">
        <source>Продолжить работу «%1», начатую в %2 (%n опытов)?</source>
        <translation>
            <numerusform>Continue the work “%1” begun at %2 (%n run)?</numerusform>
            <numerusform>Continue the work “%1” begun at %2 (%n runs)?</numerusform>
        </translation>
    </message>
    <message>
        <source>«Нет» — начать новую работу; прежняя останется в журнале.</source>
        <translation>“No” starts a new work; the earlier one stays in the journal.</translation>
    </message>
</context>
</TS>
