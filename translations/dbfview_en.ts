<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CodePages</name>
    <message>
        <source>Мазовия</source>
        <translation>Mazovia</translation>
    </message>
    <message>
        <source>Каменицкий</source>
        <translation>Kamenický</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Использование: dbfview ТАБЛИЦА
               dbfview --choose
Показывает таблицу dBase (.dbf) в окне; таблица не изменяется.

  ТАБЛИЦА     путь к файлу таблицы; без него программа сразу завершается
  --choose    сначала выбрать таблицу в окне выбора файла
  --help      показать эту справку
  --version   показать версию программы
  --          дальше только таблица, даже если её имя начинается с «-»
</source>
        <translation>Usage: dbfview TABLE
       dbfview --choose
Shows a dBase table (.dbf) in a window; the table is never changed.

  TABLE       path of the table file; without it the program ends at once
  --choose    first choose the table in a file dialog
  --help      show this help
  --version   show the program&apos;s version
  --          only the table follows, even when its name begins with &quot;-&quot;
</translation>
    </message>
    <message>
        <source>Подробно: man dbfview
</source>
        <translation>More: man dbfview
</translation>
    </message>
    <message>
        <source>dbfview: окно не открыть: нет связи с дисплеем (DISPLAY, WAYLAND_DISPLAY).
</source>
        <translation>dbfview: cannot open a window: no connection to a display (DISPLAY, WAYLAND_DISPLAY).
</translation>
    </message>
    <message>
        <source>dbfview: «%1» — не параметр программы, и файла с таким именем нет.
</source>
        <translation>dbfview: “%1” is not an option, and no file has that name.
</translation>
    </message>
    <message>
        <source>Клавиши окна:
  Enter, F3              найти следующую строку с текстом поиска
  Shift+Enter, Shift+F3  найти предыдущую
  Ctrl+F                 перейти к полю поиска
  Ctrl+Shift+F           показывать только строки с текстом поиска
  Ctrl+C                 копировать выделенные ячейки
  Ctrl+Shift+C           копировать вместе с именами полей
  Ctrl+A                 выделить все записи
  Ctrl+G                 перейти к записи по номеру
  Ctrl+I                 показать структуру таблицы
  F4                     открыть список кодовых страниц
  Ctrl+S                 сохранить показанные строки в файл (CSV, Excel...)
  F5                     прочитать таблицу заново
  Ctrl+O                 открыть другую таблицу в новом окне
  Esc, F10               закрыть окно
  клавиша меню           открыть контекстное меню у текущей ячейки

Мышь: щелчок по имени поля сортирует по нему, второй щелчок — по убыванию,
третий возвращает порядок записей; двойной щелчок по черте между именами
полей подгоняет ширину столбца. Файлы, перетащенные на окно, открываются
каждый в своём окне.
</source>
        <translation>Keys of the window:
  Enter, F3              find the next row holding the search text
  Shift+Enter, Shift+F3  find the previous one
  Ctrl+F                 go to the search box
  Ctrl+Shift+F           show only the rows holding the search text
  Ctrl+C                 copy the selected cells
  Ctrl+Shift+C           copy them with the field names
  Ctrl+A                 select every record
  Ctrl+G                 go to a record by its number
  Ctrl+I                 show the table&apos;s structure
  F4                     open the list of code pages
  Ctrl+S                 save the rows shown to a file (CSV, Excel...)
  F5                     read the table again
  Ctrl+O                 open another table in a new window
  Esc, F10               close the window
  Menu key               open the context menu at the current cell

Mouse: a click on a field name sorts by it, a second click descending, a
third goes back to record order; a double click on the line between two
field names fits the column. Files dropped on the window open each in a
window of its own.
</translation>
    </message>
    <message>
        <source>dbfview: после --order нужны имя тега и таблица: dbfview --order ТЕГ ТАБЛИЦА
</source>
        <translation>dbfview: --order wants a tag&apos;s name and a table: dbfview --order TAG TABLE
</translation>
    </message>
    <message>
        <source>dbfview: у таблицы «%1» нет индексных тегов, тега «%2» нет.
</source>
        <translation>dbfview: the table “%1” has no index tags, so no tag “%2”.
</translation>
    </message>
    <message>
        <source>dbfview: у таблицы «%1» нет тега «%2». Её теги: %3.
</source>
        <translation>dbfview: the table “%1” has no tag “%2”. Its tags: %3.
</translation>
    </message>
    <message>
        <source>Порядок индекса:
  --order ТЕГ ТАБЛИЦА  открыть таблицу со строками в порядке её тега ТЕГ
  Ctrl+K               в порядке тега: найти ключ или его начало
</source>
        <translation>Index order:
  --order TAG TABLE  open the table with its rows in the order of its tag TAG
  Ctrl+K             in a tag&apos;s order: find a key or its beginning
</translation>
    </message>
</context>
<context>
    <name>CsvDialog</name>
    <message>
        <source>Файлы CSV</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>Все файлы</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>UTF-8 с меткой BOM</source>
        <translation>UTF-8 with a BOM</translation>
    </message>
    <message>
        <source>Книга Excel</source>
        <translation>Excel workbook</translation>
    </message>
    <message>
        <source>База SQLite</source>
        <translation>SQLite database</translation>
    </message>
    <message>
        <source>Сценарий PostgreSQL</source>
        <translation>PostgreSQL script</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Сохранить показанные строки</source>
        <translation>Save the rows shown</translation>
    </message>
    <message>
        <source>Первый столбец DELETED с отметкой удалённых записей</source>
        <translation>First column DELETED marking the deleted records</translation>
    </message>
</context>
<context>
    <name>Descriptors</name>
    <message>
        <source>dbfview: слишком мало свободных дескрипторов файлов: %1, нужно не меньше %2. Поднимите предел открытых файлов (ulimit -n).
</source>
        <translation>dbfview: too few free file descriptors: %1, at least %2 are needed. Raise the open-file limit (ulimit -n).
</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>записано %1 из %2</source>
        <translation>written %1 of %2</translation>
    </message>
    <message>
        <source>таблицу %1 не прочесть</source>
        <translation>cannot read the table %1</translation>
    </message>
    <message>
        <source>не создать временную папку для стандартного вывода: %1</source>
        <translation>cannot make a temporary folder for standard output: %1</translation>
    </message>
    <message>
        <source>стандартный вывод</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>%1 не записан: %2</source>
        <translation>%1 not written: %2</translation>
    </message>
    <message>
        <source>%1 — это сама таблица, и она не будет перезаписана</source>
        <translation>%1 is the table itself, and it will not be written over</translation>
    </message>
</context>
<context>
    <name>ExportOptions</name>
    <message>
        <source>экспортируется одна таблица за раз</source>
        <translation>one table is exported at a time</translation>
    </message>
    <message>
        <source>«%1» — не параметр экспорта</source>
        <translation>“%1” is no export option</translation>
    </message>
    <message>
        <source>у %1 нет значения</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>%1 задан дважды</source>
        <translation>%1 given twice</translation>
    </message>
    <message>
        <source>не задан файл, в который экспортировать (--export)</source>
        <translation>no file to export to (--export)</translation>
    </message>
    <message>
        <source>не задана таблица</source>
        <translation>no table given</translation>
    </message>
    <message>
        <source>формат «%1» неизвестен: csv, xlsx, sqlite, sql, json</source>
        <translation>unknown format “%1”: csv, xlsx, sqlite, sql, json</translation>
    </message>
    <message>
        <source>для стандартного вывода (-) нужен --format</source>
        <translation>standard output (-) needs --format</translation>
    </message>
    <message>
        <source>по имени %1 формат не понять: задайте --format или расширение .csv, .xlsx, .sqlite, .sql, .json</source>
        <translation>the name %1 tells no format: give --format or an extension .csv, .xlsx, .sqlite, .sql, .json</translation>
    </message>
    <message>
        <source>кодовой страницы «%1» нет в списке</source>
        <translation>no code page “%1” in the list</translation>
    </message>
    <message>
        <source>у --order пустое имя тега</source>
        <translation>--order has an empty tag name</translation>
    </message>
    <message>
        <source>--deleted принимает keep, skip или mark, а не «%1»</source>
        <translation>--deleted takes keep, skip or mark, not “%1”</translation>
    </message>
    <message>
        <source>Экспорт без окна: dbfview --export ФАЙЛ [ПАРАМЕТРЫ] ТАБЛИЦА
записывает таблицу в ФАЙЛ в формате по его расширению (.csv, .xlsx, .sqlite,
.sqlite3, .db, .sql, .json); ФАЙЛ «-» — стандартный вывод. Параметры:
  --format ФОРМАТ    csv, xlsx, sqlite, sql (сценарий PostgreSQL) или json
  --page СТРАНИЦА    кодовая страница, как в списке окна (866, koi8, 1251)
  --order ТЕГ        записи в порядке тега индекса таблицы
  --deleted РЕЖИМ    удалённые записи: keep — оставить (так и без него),
                     skip — пропустить, mark — оставить со столбцом DELETED
Код выхода: 0 — записано, 1 — таблицу не прочесть или файл не записать,
2 — ошибка в командной строке.
</source>
        <translation>Export without a window: dbfview --export FILE [OPTIONS] TABLE
writes the table to FILE in the format its extension names (.csv, .xlsx,
.sqlite, .sqlite3, .db, .sql, .json); FILE &quot;-&quot; is standard output. Options:
  --format FORMAT    csv, xlsx, sqlite, sql (a PostgreSQL script) or json
  --page PAGE        the code page, as typed into the window&apos;s list (866, koi8)
  --order TAG        the records in the order of a tag of the table&apos;s indexes
  --deleted MODE     deleted records: keep them (also without it), skip them,
                     or mark them in a column DELETED
Exit status: 0 written, 1 the table could not be read or the file written,
2 a mistake on the command line.
</translation>
    </message>
</context>
<context>
    <name>ExportOrder</name>
    <message>
        <source>у таблицы %1 нет индексов, тега «%2» нет</source>
        <translation>the table %1 has no indexes, so no tag “%2”</translation>
    </message>
    <message>
        <source>у таблицы %1 нет тега «%2»; есть: %3</source>
        <translation>the table %1 has no tag “%2”; it has: %3</translation>
    </message>
    <message>
        <source>индекс %1 изменился во время чтения</source>
        <translation>the index %1 changed while it was read</translation>
    </message>
    <message>
        <source>тег «%1» индекса %2 не прочесть: %3</source>
        <translation>cannot read the tag “%1” of the index %2: %3</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Не хватило памяти, и действие не выполнено. Программа продолжает работать; закройте другие программы и попробуйте снова.</source>
        <translation>There was not enough memory, and the action was not carried out. The program goes on working; close other programs and try again.</translation>
    </message>
    <message>
        <source>Действие не выполнено из-за внутренней ошибки программы. Программа продолжает работать.</source>
        <translation>The action was not carried out because of an internal error in the program. The program goes on working.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Не удалось открыть таблицу: это папка, а не файл.</source>
        <translation>Could not open the table: this is a folder, not a file.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: это не обычный файл, а устройство или канал.</source>
        <translation>Could not open the table: this is not a regular file but a device or a pipe.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: нет прав на чтение этого файла.</source>
        <translation>Could not open the table: there is no permission to read this file.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: система не позволила открыть этот файл.</source>
        <translation>Could not open the table: the system did not allow this file to be opened.</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу: при чтении файла произошла ошибка. Возможно, повреждён диск или носитель.</source>
        <translation>Could not read the table: an error occurred while reading the file. The disk or medium may be damaged.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: в файле всего %1 байт, а только заголовок таблицы занимает 32 байта.</source>
        <translation>Could not open the table: the file holds only %1 bytes, while the table header alone takes 32 bytes.</translation>
    </message>
    <message>
        <source>Таблица не поместилась в память. Показано записей: %1 из %2, строки ниже пусты. Чтобы увидеть всю таблицу, закройте другие программы или откройте её на компьютере с большим объёмом памяти.</source>
        <translation>The table did not fit in memory. Records shown: %1 of %2; the rows below are empty. To see the whole table, close other programs or open it on a computer with more memory.</translation>
    </message>
    <message>
        <source>Не хватило памяти, чтобы обновить всю таблицу. Обновлено записей: %1 из %2, строки ниже показаны по-прежнему.</source>
        <translation>There was not enough memory to refresh the whole table. Records refreshed: %1 of %2; the rows below are shown as before.</translation>
    </message>
    <message>
        <source>Файл не похож на таблицу dBase: его заголовок не подходит ни к одному виду таблиц, поэтому таблица не показана.</source>
        <translation>The file does not look like a dBase table: its header fits no kind of table, so no table is shown.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: файл обрывается в её заголовке. В файле %1 байт, а заголовок с описаниями полей занимает %2 байт.</source>
        <translation>Could not open the table: the file ends inside its header. The file has %1 bytes, but the header with the field descriptions takes %2 bytes.</translation>
    </message>
    <message>
        <source>Таблица обрезана: в файле записей только %1 из %2, указанных в его заголовке. Возможно, файл скопирован не до конца.</source>
        <translation>The table is cut short: the file holds only %1 of the %2 records its header gives. Perhaps the file was not copied to the end.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: нет файла %1.</source>
        <translation>Could not open the table: there is no file %1.</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу: при чтении её заголовка система сообщила об ошибке: %1.</source>
        <translation>Could not read the table: the system reported an error reading its header: %1.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: её заголовок повреждён. Размер заголовка — %1 байт (не меньше 32 у любой таблицы), размер записи — %2 байт (не меньше 1).</source>
        <translation>Could not open the table: its header is damaged. It gives a header size of %1 bytes (every table has at least 32) and a record size of %2 bytes (at least 1).</translation>
    </message>
    <message>
        <source>Записи до неё обновлены, строки ниже показаны по-прежнему.</source>
        <translation>The records before it are refreshed; the rows below show what they showed before.</translation>
    </message>
    <message>
        <source>Записи до неё показаны, строки ниже пусты.</source>
        <translation>The records before it are shown; the rows below are empty.</translation>
    </message>
    <message>
        <source>Не удалось дочитать таблицу: при чтении записи %1 система сообщила об ошибке: %2. %3</source>
        <translation>Could not read the whole table: the system reported an error reading record %1: %2. %3</translation>
    </message>
    <message>
        <source>Число записей в заголовке таблицы неверно: там указано %1, а по размеру файла в нём %2 записей. Показаны записи, которые есть в файле.</source>
        <translation>The record count in the table&apos;s header is wrong: it says %1, while by its size the file holds %2 records. The records the file holds are shown.</translation>
    </message>
    <message>
        <source>Файл таблицы изменился, пока он читался: другая программа записала его. Строки могут смешивать две версии файла. Нажмите F5, чтобы прочитать таблицу заново.</source>
        <translation>The table&apos;s file changed while it was being read: another program wrote to it. The rows may mix two versions of the file. Press F5 to read the table again.</translation>
    </message>
</context>
<context>
    <name>OpenOther</name>
    <message>
        <source>Не удалось открыть таблицу %1 в новом окне: программа просмотра не запустилась.</source>
        <translation>Could not open the table %1 in a new window: the viewer did not start.</translation>
    </message>
</context>
<context>
    <name>PageList</name>
    <message>
        <source>Кириллица</source>
        <translation>Cyrillic</translation>
    </message>
    <message>
        <source>Западноевропейские</source>
        <translation>Western European</translation>
    </message>
    <message>
        <source>Центральноевропейские</source>
        <translation>Central European</translation>
    </message>
    <message>
        <source>Балтийские</source>
        <translation>Baltic</translation>
    </message>
    <message>
        <source>Греческие</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>Турецкие</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>Иврит</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>Арабские</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>Тайская</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>Вьетнамская</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>Японские</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>Китайские</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>Корейская</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>Юникод</source>
        <translation>Unicode</translation>
    </message>
</context>
<context>
    <name>PassProgress</name>
    <message>
        <source>Чтение таблицы</source>
        <translation>Reading the table</translation>
    </message>
    <message>
        <source>Записи: %1 из %2</source>
        <translation>Records: %1 of %2</translation>
    </message>
    <message>
        <source>Сортировка</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>Поиск строк</source>
        <translation>Finding rows</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Searching</translation>
    </message>
    <message>
        <source>Сохранение CSV</source>
        <translation>Saving CSV</translation>
    </message>
    <message>
        <source>Строки: %1 из %2</source>
        <translation>Rows: %1 of %2</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сохранение файла</source>
        <translation>Saving the file</translation>
    </message>
</context>
<context>
    <name>SaveCsv</name>
    <message>
        <source>Файл %1 уже есть. Заменить его?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Файл %1 — это сама открытая таблица, и CSV не будет записан поверх неё. Выберите другое имя.</source>
        <translation>The file %1 is the open table itself, and the CSV will not be written over it. Choose another name.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2.</source>
        <translation>Could not save the file %1: %2.</translation>
    </message>
    <message>
        <source>Файл %1 — это сама открытая таблица, и она не будет перезаписана. Выберите другое имя.</source>
        <translation>The file %1 is the open table itself, and it will not be written over. Choose another name.</translation>
    </message>
</context>
<context>
    <name>SaveExport</name>
    <message>
        <source>Не удалось сохранить файл %1: %2.</source>
        <translation>Could not save the file %1: %2.</translation>
    </message>
</context>
<context>
    <name>Structure</name>
    <message>
        <source>символьное</source>
        <translation>character</translation>
    </message>
    <message>
        <source>числовое</source>
        <translation>numeric</translation>
    </message>
    <message>
        <source>с плавающей точкой</source>
        <translation>floating point</translation>
    </message>
    <message>
        <source>логическое</source>
        <translation>logical</translation>
    </message>
    <message>
        <source>дата</source>
        <translation>date</translation>
    </message>
    <message>
        <source>мемо</source>
        <translation>memo</translation>
    </message>
    <message>
        <source>OLE-объект</source>
        <translation>OLE object</translation>
    </message>
    <message>
        <source>картинка</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>двойной точности</source>
        <translation>double</translation>
    </message>
    <message>
        <source>двоичное мемо</source>
        <translation>binary memo</translation>
    </message>
    <message>
        <source>целое</source>
        <translation>integer</translation>
    </message>
    <message>
        <source>автоприращение</source>
        <translation>autoincrement</translation>
    </message>
    <message>
        <source>денежное</source>
        <translation>currency</translation>
    </message>
    <message>
        <source>дата и время</source>
        <translation>date and time</translation>
    </message>
    <message>
        <source>отметка времени</source>
        <translation>timestamp</translation>
    </message>
    <message>
        <source>переменной длины</source>
        <translation>varchar</translation>
    </message>
    <message>
        <source>двоичное переменной длины</source>
        <translation>varbinary</translation>
    </message>
    <message>
        <source>двоичный объект</source>
        <translation>blob</translation>
    </message>
    <message>
        <source>флаги NULL</source>
        <translation>NULL flags</translation>
    </message>
    <message>
        <source>системное</source>
        <translation>system</translation>
    </message>
    <message>
        <source>может быть NULL</source>
        <translation>nullable</translation>
    </message>
    <message>
        <source>двоичное</source>
        <translation>binary</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>неизвестный</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Последнее изменение</source>
        <translation>Last update</translation>
    </message>
    <message>
        <source>Записей по заголовку</source>
        <translation>Records by the header</translation>
    </message>
    <message>
        <source>Записей по размеру файла</source>
        <translation>Records by the file size</translation>
    </message>
    <message>
        <source>Размер заголовка</source>
        <translation>Header size</translation>
    </message>
    <message>
        <source>Размер записи</source>
        <translation>Record size</translation>
    </message>
    <message>
        <source>Драйвер языка</source>
        <translation>Language driver</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Файл мемо</source>
        <translation>Memo file</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Десятичных</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Смещение</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Флаги</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Кодировка текста</source>
        <translation>Text encoding</translation>
    </message>
    <message>
        <source>отсутствует (%1)</source>
        <translation>missing (%1)</translation>
    </message>
    <message>
        <source>Индексные файлы</source>
        <translation>Index files</translation>
    </message>
</context>
<context>
    <name>StructureIndexes</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>производственный</source>
        <translation>production</translation>
    </message>
    <message>
        <source>структурный</source>
        <translation>structural</translation>
    </message>
    <message>
        <source>Индексный файл</source>
        <translation>Index file</translation>
    </message>
    <message>
        <source>тегов нет</source>
        <translation>no tags</translation>
    </message>
    <message>
        <source>Тег</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Уникальный</source>
        <translation>Unique</translation>
    </message>
    <message>
        <source>По убыванию</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Условие FOR</source>
        <translation>FOR condition</translation>
    </message>
    <message>
        <source>прочитан не весь: %1</source>
        <translation>not read whole: %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Выделено слишком много ячеек: такой блок не поместится в буфер обмена.</source>
        <translation>Too many cells are selected: such a block would not fit in the clipboard.</translation>
    </message>
    <message>
        <source>Номер записи:</source>
        <translation>Record number:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OEM</source>
        <translation>OEM</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Win</translation>
    </message>
    <message>
        <source>искать</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>как число 8 байт</source>
        <translation>As an 8-byte number</translation>
    </message>
    <message>
        <source>как целое 1 байт</source>
        <translation>As a 1-byte integer</translation>
    </message>
    <message>
        <source>как целое 2 байта</source>
        <translation>As a 2-byte integer</translation>
    </message>
    <message>
        <source>как целое 4 байта</source>
        <translation>As a 4-byte integer</translation>
    </message>
    <message>
        <source>как текст мемо</source>
        <translation>As memo text</translation>
    </message>
    <message>
        <source>открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>выйти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>как дату</source>
        <translation>As a date</translation>
    </message>
    <message>
        <source>Структура таблицы</source>
        <translation>Table structure</translation>
    </message>
    <message>
        <source>структура таблицы…</source>
        <translation>Table structure…</translation>
    </message>
    <message>
        <source>Кодировка текста: %1. %2</source>
        <translation>Text encoding: %1. %2</translation>
    </message>
    <message>
        <source>кириллицу</source>
        <translation>Cyrillic</translation>
    </message>
    <message>
        <source>западную латиницу</source>
        <translation>Western</translation>
    </message>
    <message>
        <source>центральноевропейскую латиницу</source>
        <translation>Central European</translation>
    </message>
    <message>
        <source>балтийскую латиницу</source>
        <translation>Baltic</translation>
    </message>
    <message>
        <source>греческое письмо</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>турецкую латиницу</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>иврит</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>арабское письмо</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>тайское письмо</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>вьетнамскую латиницу</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>японское письмо</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>китайское письмо</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>корейское письмо</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>Юникод</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Файл .cpg говорит: «%1».</source>
        <translation>.cpg says %1.</translation>
    </message>
    <message>
        <source>Текст читается как UTF-8.</source>
        <translation>The text reads as UTF-8.</translation>
    </message>
    <message>
        <source>Слова текста читаются в %1.</source>
        <translation>The text&apos;s words read in %1.</translation>
    </message>
    <message>
        <source>Буквы текста читаются в %1.</source>
        <translation>The text&apos;s letters read in %1.</translation>
    </message>
    <message>
        <source>Детектор видит в тексте %1: %2 (буквами читается %3%).</source>
        <translation>The detector reads %1 %2 (%3% reads as letters).</translation>
    </message>
    <message>
        <source>Ничто не говорит иного: кодировка по умолчанию.</source>
        <translation>Nothing speaks: the default.</translation>
    </message>
    <message>
        <source>Файл .cpg («%1») не называет кодировку и не учтён.</source>
        <translation>The .cpg (%1) names no code page and is ignored.</translation>
    </message>
    <message>
        <source>Выбрана вручную.</source>
        <translation>Chosen by hand.</translation>
    </message>
    <message>
        <source>Запись %1 сейчас не показана: её скрывает отбор строк.</source>
        <translation>Record %1 is not shown now: the choice of rows hides it.</translation>
    </message>
    <message>
        <source>поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Текст для поиска без учёта регистра: Enter и F3 ищут дальше, Shift+F3 — назад, Ctrl+Shift+F показывает только найденные строки</source>
        <translation>Text to search for in any letter case: Enter and F3 search on, Shift+F3 back, Ctrl+Shift+F shows only the rows found</translation>
    </message>
    <message>
        <source>Искать дальше (F3)</source>
        <translation>Search on (F3)</translation>
    </message>
    <message>
        <source>Текст таблицы в кодировке DOS</source>
        <translation>The table&apos;s text in its DOS code page</translation>
    </message>
    <message>
        <source>Текст таблицы в кодировке Windows</source>
        <translation>The table&apos;s text in its Windows code page</translation>
    </message>
    <message>
        <source>Знаков после запятой у чисел 8 байт: щелчок прибавляет, правый щелчок убавляет; действует при следующем обновлении</source>
        <translation>Decimals of 8-byte numbers: a click adds one, a right click takes one away; applies at the next refresh</translation>
    </message>
    <message>
        <source>Строка среди показанных и их число. Бледно-зелёные строки — удалённые записи</source>
        <translation>The row among the rows shown, and their count. Pale green rows are deleted records</translation>
    </message>
    <message>
        <source>по возрастанию</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>по убыванию</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>в порядке записей</source>
        <translation>In record order</translation>
    </message>
    <message>
        <source>только найденные строки</source>
        <translation>Only the rows found</translation>
    </message>
    <message>
        <source>скрыть удалённые</source>
        <translation>Hide deleted</translation>
    </message>
    <message>
        <source>сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Рядом с таблицей нет файла мемо %1, поэтому вместо текстов мемо показано «???».</source>
        <translation>There is no memo file %1 beside the table, so &quot;???&quot; shows in place of the memo texts.</translation>
    </message>
    <message>
        <source>Файл мемо %1 не удалось прочитать, поэтому вместо текстов мемо показано «???».</source>
        <translation>The memo file %1 could not be read, so &quot;???&quot; shows in place of the memo texts.</translation>
    </message>
    <message>
        <source>%1/%2 из %3</source>
        <translation>%1/%2 of %3</translation>
    </message>
    <message>
        <source>Строка среди показанных, их число и число записей таблицы</source>
        <translation>The row among the rows shown, their count, and the count of the table&apos;s records</translation>
    </message>
    <message>
        <source>Показаны только строки с текстом «%1»</source>
        <translation>Only the rows holding “%1” show</translation>
    </message>
    <message>
        <source>Удалённые записи скрыты</source>
        <translation>Deleted records are hidden</translation>
    </message>
    <message>
        <source>Бледно-зелёные строки — удалённые записи</source>
        <translation>Pale green rows are deleted records</translation>
    </message>
    <message>
        <source>Сначала введите текст в поле поиска: останутся только строки с ним.</source>
        <translation>Type a text in the search box first: only the rows holding it will show.</translation>
    </message>
    <message>
        <source>Номер записи не введён. Введите его цифрами, от 1 до %1.</source>
        <translation>No record number was entered. Enter it in digits, from 1 to %1.</translation>
    </message>
    <message>
        <source>«%1» — не номер записи. Введите номер цифрами, от 1 до %2.</source>
        <translation>&quot;%1&quot; is not a record number. Enter the number in digits, from 1 to %2.</translation>
    </message>
    <message>
        <source>Записи с номером %1 нет. Всего записей в таблице: %2.</source>
        <translation>There is no record number %1. Records in the table: %2.</translation>
    </message>
    <message>
        <source>У этой кодировки нет пары DOS/Windows</source>
        <translation>This page has no DOS/Windows pair</translation>
    </message>
    <message>
        <source>прочитать заново</source>
        <translation>Read again</translation>
    </message>
    <message>
        <source>Заголовок говорит: %1 — кодировки с таким номером здесь нет</source>
        <translation>The header says %1, a code page this viewer does not have</translation>
    </message>
    <message>
        <source>Заголовок говорит: драйвер %1 (%2)</source>
        <translation>The header says driver %1 (%2)</translation>
    </message>
    <message>
        <source>Заголовок говорит: %1 (%2)</source>
        <translation>The header says %1 (%2)</translation>
    </message>
    <message>
        <source>%1, но байта %2 в ней нет.</source>
        <translation>%1, but that page has no byte %2.</translation>
    </message>
    <message>
        <source>Украинские буквы в тексте: %1.</source>
        <translation>Ukrainian letters in the text: %1.</translation>
    </message>
    <message>
        <source>Кириллические слова в тексте: %1.</source>
        <translation>Cyrillic words in the text: %1.</translation>
    </message>
    <message>
        <source>Ничто не говорит лучше.</source>
        <translation>Nothing says better.</translation>
    </message>
    <message>
        <source>Текст написан латиницей, и её буквы с байтами за ASCII не читаются лучше ни в одной кодировке: %1.</source>
        <translation>The text is in Latin letters, and no code page reads its letters with bytes beyond ASCII better: %1.</translation>
    </message>
    <message>
        <source>В установленных шрифтах нет знаков этой кодировки: чтобы текст не показывался квадратами, установите пакет %1.</source>
        <translation>No installed font has the characters of this code page: to see the text instead of boxes, install the package %1.</translation>
    </message>
    <message>
        <source>файла нет</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>файл не открыть</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>файл короче своего заголовка</source>
        <translation>the file is shorter than its header</translation>
    </message>
    <message>
        <source>заголовок не индексного файла</source>
        <translation>not an index file&apos;s header</translation>
    </message>
    <message>
        <source>страница за концом файла</source>
        <translation>a page past the file&apos;s end</translation>
    </message>
    <message>
        <source>повреждённая страница</source>
        <translation>a damaged page</translation>
    </message>
    <message>
        <source>страницы ссылаются по кругу</source>
        <translation>pages point round in a loop</translation>
    </message>
    <message>
        <source>дерево слишком глубокое</source>
        <translation>the tree is too deep</translation>
    </message>
    <message>
        <source>страница другого тега</source>
        <translation>a page of another tag</translation>
    </message>
    <message>
        <source>ключей больше, чем может быть</source>
        <translation>more keys than there can be</translation>
    </message>
    <message>
        <source>порядок записей</source>
        <translation>Record order</translation>
    </message>
    <message>
        <source>индексных файлов нет</source>
        <translation>No index files</translation>
    </message>
    <message>
        <source>тегов нет</source>
        <translation>no tags</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Индексный файл %1 изменился: прочитайте таблицу заново (F5).</source>
        <translation>The index file %1 has changed: read the table again (F5).</translation>
    </message>
    <message>
        <source>номеров записей за концом таблицы: %1 (они не показаны)</source>
        <translation>record numbers past the table&apos;s end: %1 (not shown)</translation>
    </message>
    <message>
        <source>записей, взятых второй раз: %1</source>
        <translation>records listed a second time: %1</translation>
    </message>
    <message>
        <source>записей, которых в теге нет: %1</source>
        <translation>records the tag leaves out: %1</translation>
    </message>
    <message>
        <source>ключей не тех, что у записей: %1</source>
        <translation>keys that differ from their records: %1</translation>
    </message>
    <message>
        <source>тег прочитан не весь: %1</source>
        <translation>the tag was not read whole: %1</translation>
    </message>
    <message>
        <source>Тег %1 файла %2 не сходится с таблицей: неверных ключей %3.</source>
        <translation>The tag %1 of %2 does not match the table: %3 keys are wrong.</translation>
    </message>
    <message>
        <source>Тег %1 файла %2 прочитан не весь.</source>
        <translation>The tag %1 of %2 was not read whole.</translation>
    </message>
    <message>
        <source>Строки показаны в порядке, который даёт файл; индекс, видимо, устарел.</source>
        <translation>The rows are shown in the order the file gives; the index is likely out of date.</translation>
    </message>
    <message>
        <source>Ключ ищется в порядке тега: сначала выберите тег в меню «порядок по индексу».</source>
        <translation>A key is found in a tag&apos;s order: first choose a tag in the “Index order” menu.</translation>
    </message>
    <message>
        <source>Ключ тега %1 (%2) или его начало:</source>
        <translation>A key of the tag %1 (%2), or its beginning:</translation>
    </message>
    <message>
        <source>В кодовой странице %1 таких символов нет: ключ с ними не найти.</source>
        <translation>The code page %1 has no such characters: no key can hold them.</translation>
    </message>
    <message>
        <source>«%1» — не дата: введите её как ДД.ММ.ГГГГ или ГГГГММДД.</source>
        <translation>“%1” is not a date: enter it as DD.MM.YYYY or YYYYMMDD.</translation>
    </message>
    <message>
        <source>«%1» — не число, а ключи тега %2 — числа.</source>
        <translation>“%1” is not a number, and the keys of the tag %2 are numbers.</translation>
    </message>
    <message>
        <source>Ни один ключ тега %1 не начинается с «%2».</source>
        <translation>No key of the tag %1 starts with “%2”.</translation>
    </message>
    <message>
        <source>Ключ найден у записи %1, но она сейчас не показана: её скрывает отбор строк.</source>
        <translation>The key was found at record %1, but it is not shown now: the choice of rows hides it.</translation>
    </message>
    <message>
        <source>тег %1</source>
        <translation>tag %1</translation>
    </message>
    <message>
        <source>тег %1: %2</source>
        <translation>tag %1: %2</translation>
    </message>
    <message>
        <source>Строки в порядке ключа %1</source>
        <translation>The rows in the order of the key %1</translation>
    </message>
    <message>
        <source>порядок по индексу</source>
        <translation>Index order</translation>
    </message>
    <message>
        <source>найти ключ…</source>
        <translation>Find a key…</translation>
    </message>
    <message>
        <source>Ключи этого тега различают заглавные и строчные буквы.</source>
        <translation>The keys of this tag tell capitals from small letters.</translation>
    </message>
    <message>
        <source>Ключ найден, но его запись %1 — за концом таблицы: индекс, видимо, устарел.</source>
        <translation>The key was found, but its record %1 lies past the table&apos;s end: the index is likely out of date.</translation>
    </message>
</context>
<context>
    <name>TableDialog</name>
    <message>
        <source>Открыть таблицу</source>
        <translation>Open a table</translation>
    </message>
    <message>
        <source>Таблицы dBase</source>
        <translation>dBase tables</translation>
    </message>
    <message>
        <source>Все файлы</source>
        <translation>All files</translation>
    </message>
</context>
</TS>
