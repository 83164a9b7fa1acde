<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>CodePages</name>
    <message>
        <source>Мазовия</source>
        <translation>Мазовія</translation>
    </message>
    <message>
        <source>Каменицкий</source>
        <translation>Каменицький</translation>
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
        <translation>Використання: dbfview ТАБЛИЦЯ
              dbfview --choose
Показує таблицю dBase (.dbf) у вікні; таблиця не змінюється.

  ТАБЛИЦЯ     шлях до файлу таблиці; без нього програма одразу завершується
  --choose    спершу вибрати таблицю у вікні вибору файлу
  --help      показати цю довідку
  --version   показати версію програми
  --          далі лише таблиця, навіть якщо її назва починається з «-»
</translation>
    </message>
    <message>
        <source>Подробно: man dbfview
</source>
        <translation>Докладно: man dbfview
</translation>
    </message>
    <message>
        <source>dbfview: окно не открыть: нет связи с дисплеем (DISPLAY, WAYLAND_DISPLAY).
</source>
        <translation>dbfview: вікно не відкрити: немає зв&apos;язку з дисплеєм (DISPLAY, WAYLAND_DISPLAY).
</translation>
    </message>
    <message>
        <source>dbfview: «%1» — не параметр программы, и файла с таким именем нет.
</source>
        <translation>dbfview: «%1» — не параметр програми, і файлу з такою назвою немає.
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
        <translation>Клавіші вікна:
  Enter, F3              знайти наступний рядок з текстом пошуку
  Shift+Enter, Shift+F3  знайти попередній
  Ctrl+F                 перейти до поля пошуку
  Ctrl+Shift+F           показувати лише рядки з текстом пошуку
  Ctrl+C                 копіювати виділені клітинки
  Ctrl+Shift+C           копіювати разом з іменами полів
  Ctrl+A                 виділити всі записи
  Ctrl+G                 перейти до запису за номером
  Ctrl+I                 показати структуру таблиці
  F4                     відкрити список кодових сторінок
  Ctrl+S                 зберегти показані рядки у файл (CSV, Excel...)
  F5                     прочитати таблицю знову
  Ctrl+O                 відкрити іншу таблицю в новому вікні
  Esc, F10               закрити вікно
  клавіша меню           відкрити контекстне меню біля поточної клітинки

Миша: клацання по імені поля сортує за ним, друге клацання — за спаданням,
третє повертає порядок записів; подвійне клацання по рисці між іменами
полів підганяє ширину стовпця. Файли, перетягнуті на вікно, відкриваються
кожен у своєму вікні.
</translation>
    </message>
    <message>
        <source>dbfview: после --order нужны имя тега и таблица: dbfview --order ТЕГ ТАБЛИЦА
</source>
        <translation>dbfview: після --order потрібні ім’я тегу і таблиця: dbfview --order ТЕГ ТАБЛИЦЯ
</translation>
    </message>
    <message>
        <source>dbfview: у таблицы «%1» нет индексных тегов, тега «%2» нет.
</source>
        <translation>dbfview: у таблиці «%1» немає індексних тегів, тегу «%2» немає.
</translation>
    </message>
    <message>
        <source>dbfview: у таблицы «%1» нет тега «%2». Её теги: %3.
</source>
        <translation>dbfview: у таблиці «%1» немає тегу «%2». Її теги: %3.
</translation>
    </message>
    <message>
        <source>Порядок индекса:
  --order ТЕГ ТАБЛИЦА  открыть таблицу со строками в порядке её тега ТЕГ
  Ctrl+K               в порядке тега: найти ключ или его начало
</source>
        <translation>Порядок індексу:
  --order ТЕГ ТАБЛИЦЯ  відкрити таблицю з рядками в порядку її тегу ТЕГ
  Ctrl+K               у порядку тегу: знайти ключ або його початок
</translation>
    </message>
</context>
<context>
    <name>CsvDialog</name>
    <message>
        <source>Файлы CSV</source>
        <translation>Файли CSV</translation>
    </message>
    <message>
        <source>Все файлы</source>
        <translation>Усі файли</translation>
    </message>
    <message>
        <source>UTF-8 с меткой BOM</source>
        <translation>UTF-8 з міткою BOM</translation>
    </message>
    <message>
        <source>Книга Excel</source>
        <translation>Книга Excel</translation>
    </message>
    <message>
        <source>База SQLite</source>
        <translation>База SQLite</translation>
    </message>
    <message>
        <source>Сценарий PostgreSQL</source>
        <translation>Сценарій PostgreSQL</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Сохранить показанные строки</source>
        <translation>Зберегти показані рядки</translation>
    </message>
    <message>
        <source>Первый столбец DELETED с отметкой удалённых записей</source>
        <translation>Перший стовпець DELETED з позначкою вилучених записів</translation>
    </message>
</context>
<context>
    <name>Descriptors</name>
    <message>
        <source>dbfview: слишком мало свободных дескрипторов файлов: %1, нужно не меньше %2. Поднимите предел открытых файлов (ulimit -n).
</source>
        <translation>dbfview: замало вільних дескрипторів файлів: %1, потрібно не менше %2. Підніміть межу відкритих файлів (ulimit -n).
</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>записано %1 из %2</source>
        <translation>записано %1 з %2</translation>
    </message>
    <message>
        <source>таблицу %1 не прочесть</source>
        <translation>таблицю %1 не прочитати</translation>
    </message>
    <message>
        <source>не создать временную папку для стандартного вывода: %1</source>
        <translation>не створити тимчасову теку для стандартного виводу: %1</translation>
    </message>
    <message>
        <source>стандартный вывод</source>
        <translation>стандартний вивід</translation>
    </message>
    <message>
        <source>%1 не записан: %2</source>
        <translation>%1 не записано: %2</translation>
    </message>
    <message>
        <source>%1 — это сама таблица, и она не будет перезаписана</source>
        <translation>%1 — це сама таблиця, і її не буде перезаписано</translation>
    </message>
</context>
<context>
    <name>ExportOptions</name>
    <message>
        <source>экспортируется одна таблица за раз</source>
        <translation>експортується одна таблиця за раз</translation>
    </message>
    <message>
        <source>«%1» — не параметр экспорта</source>
        <translation>«%1» — не параметр експорту</translation>
    </message>
    <message>
        <source>у %1 нет значения</source>
        <translation>у %1 немає значення</translation>
    </message>
    <message>
        <source>%1 задан дважды</source>
        <translation>%1 задано двічі</translation>
    </message>
    <message>
        <source>не задан файл, в который экспортировать (--export)</source>
        <translation>не задано файл, у який експортувати (--export)</translation>
    </message>
    <message>
        <source>не задана таблица</source>
        <translation>не задано таблицю</translation>
    </message>
    <message>
        <source>формат «%1» неизвестен: csv, xlsx, sqlite, sql, json</source>
        <translation>формат «%1» невідомий: csv, xlsx, sqlite, sql, json</translation>
    </message>
    <message>
        <source>для стандартного вывода (-) нужен --format</source>
        <translation>для стандартного виводу (-) потрібен --format</translation>
    </message>
    <message>
        <source>по имени %1 формат не понять: задайте --format или расширение .csv, .xlsx, .sqlite, .sql, .json</source>
        <translation>за іменем %1 формат не зрозуміти: задайте --format або розширення .csv, .xlsx, .sqlite, .sql, .json</translation>
    </message>
    <message>
        <source>кодовой страницы «%1» нет в списке</source>
        <translation>кодової сторінки «%1» немає в списку</translation>
    </message>
    <message>
        <source>у --order пустое имя тега</source>
        <translation>у --order порожнє ім’я тегу</translation>
    </message>
    <message>
        <source>--deleted принимает keep, skip или mark, а не «%1»</source>
        <translation>--deleted приймає keep, skip або mark, а не «%1»</translation>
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
        <translation>Експорт без вікна: dbfview --export ФАЙЛ [ПАРАМЕТРИ] ТАБЛИЦЯ
записує таблицю у ФАЙЛ у форматі за його розширенням (.csv, .xlsx, .sqlite,
.sqlite3, .db, .sql, .json); ФАЙЛ «-» — стандартний вивід. Параметри:
  --format ФОРМАТ    csv, xlsx, sqlite, sql (сценарій PostgreSQL) або json
  --page СТОРІНКА    кодова сторінка, як у списку вікна (866, koi8, 1251)
  --order ТЕГ        записи в порядку тегу індексу таблиці
  --deleted РЕЖИМ    вилучені записи: keep — залишити (так і без нього),
                     skip — пропустити, mark — залишити зі стовпцем DELETED
Код виходу: 0 — записано, 1 — таблицю не прочитати або файл не записати,
2 — помилка в командному рядку.
</translation>
    </message>
</context>
<context>
    <name>ExportOrder</name>
    <message>
        <source>у таблицы %1 нет индексов, тега «%2» нет</source>
        <translation>у таблиці %1 немає індексів, тегу «%2» немає</translation>
    </message>
    <message>
        <source>у таблицы %1 нет тега «%2»; есть: %3</source>
        <translation>у таблиці %1 немає тегу «%2»; є: %3</translation>
    </message>
    <message>
        <source>индекс %1 изменился во время чтения</source>
        <translation>індекс %1 змінився під час читання</translation>
    </message>
    <message>
        <source>тег «%1» индекса %2 не прочесть: %3</source>
        <translation>тег «%1» індексу %2 не прочитати: %3</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Не хватило памяти, и действие не выполнено. Программа продолжает работать; закройте другие программы и попробуйте снова.</source>
        <translation>Не вистачило пам’яті, і дію не виконано. Програма продовжує працювати; закрийте інші програми та спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Действие не выполнено из-за внутренней ошибки программы. Программа продолжает работать.</source>
        <translation>Дію не виконано через внутрішню помилку програми. Програма продовжує працювати.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Не удалось открыть таблицу: это папка, а не файл.</source>
        <translation>Не вдалося відкрити таблицю: це тека, а не файл.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: это не обычный файл, а устройство или канал.</source>
        <translation>Не вдалося відкрити таблицю: це не звичайний файл, а пристрій або канал.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: нет прав на чтение этого файла.</source>
        <translation>Не вдалося відкрити таблицю: немає прав на читання цього файлу.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: система не позволила открыть этот файл.</source>
        <translation>Не вдалося відкрити таблицю: система не дозволила відкрити цей файл.</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу: при чтении файла произошла ошибка. Возможно, повреждён диск или носитель.</source>
        <translation>Не вдалося прочитати таблицю: під час читання файлу сталася помилка. Можливо, пошкоджено диск або носій.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: в файле всего %1 байт, а только заголовок таблицы занимает 32 байта.</source>
        <translation>Не вдалося відкрити таблицю: у файлі лише %1 байт, а сам лише заголовок таблиці займає 32 байти.</translation>
    </message>
    <message>
        <source>Таблица не поместилась в память. Показано записей: %1 из %2, строки ниже пусты. Чтобы увидеть всю таблицу, закройте другие программы или откройте её на компьютере с большим объёмом памяти.</source>
        <translation>Таблиця не вмістилася в пам’ять. Показано записів: %1 з %2, рядки нижче порожні. Щоб побачити всю таблицю, закрийте інші програми або відкрийте її на комп’ютері з більшим обсягом пам’яті.</translation>
    </message>
    <message>
        <source>Не хватило памяти, чтобы обновить всю таблицу. Обновлено записей: %1 из %2, строки ниже показаны по-прежнему.</source>
        <translation>Не вистачило пам’яті, щоб оновити всю таблицю. Оновлено записів: %1 з %2, рядки нижче показано як і раніше.</translation>
    </message>
    <message>
        <source>Файл не похож на таблицу dBase: его заголовок не подходит ни к одному виду таблиц, поэтому таблица не показана.</source>
        <translation>Файл не схожий на таблицю dBase: його заголовок не підходить до жодного виду таблиць, тому таблицю не показано.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: файл обрывается в её заголовке. В файле %1 байт, а заголовок с описаниями полей занимает %2 байт.</source>
        <translation>Не вдалося відкрити таблицю: файл уривається в її заголовку. У файлі %1 байт, а заголовок з описами полів займає %2 байт.</translation>
    </message>
    <message>
        <source>Таблица обрезана: в файле записей только %1 из %2, указанных в его заголовке. Возможно, файл скопирован не до конца.</source>
        <translation>Таблицю обрізано: у файлі записів лише %1 з %2, зазначених у його заголовку. Можливо, файл скопійовано не до кінця.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: нет файла %1.</source>
        <translation>Не вдалося відкрити таблицю: немає файлу %1.</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу: при чтении её заголовка система сообщила об ошибке: %1.</source>
        <translation>Не вдалося прочитати таблицю: під час читання її заголовка система повідомила про помилку: %1.</translation>
    </message>
    <message>
        <source>Не удалось открыть таблицу: её заголовок повреждён. Размер заголовка — %1 байт (не меньше 32 у любой таблицы), размер записи — %2 байт (не меньше 1).</source>
        <translation>Не вдалося відкрити таблицю: її заголовок пошкоджено. Розмір заголовка — %1 байт (у будь-якої таблиці не менше 32), розмір запису — %2 байт (не менше 1).</translation>
    </message>
    <message>
        <source>Записи до неё обновлены, строки ниже показаны по-прежнему.</source>
        <translation>Записи до неї оновлено, рядки нижче показано як раніше.</translation>
    </message>
    <message>
        <source>Записи до неё показаны, строки ниже пусты.</source>
        <translation>Записи до неї показано, рядки нижче порожні.</translation>
    </message>
    <message>
        <source>Не удалось дочитать таблицу: при чтении записи %1 система сообщила об ошибке: %2. %3</source>
        <translation>Не вдалося дочитати таблицю: під час читання запису %1 система повідомила про помилку: %2. %3</translation>
    </message>
    <message>
        <source>Число записей в заголовке таблицы неверно: там указано %1, а по размеру файла в нём %2 записей. Показаны записи, которые есть в файле.</source>
        <translation>Кількість записів у заголовку таблиці неправильна: там указано %1, а за розміром файлу в ньому %2 записів. Показано записи, які є у файлі.</translation>
    </message>
    <message>
        <source>Файл таблицы изменился, пока он читался: другая программа записала его. Строки могут смешивать две версии файла. Нажмите F5, чтобы прочитать таблицу заново.</source>
        <translation>Файл таблиці змінився, поки його читали: інша програма записала його. Рядки можуть змішувати дві версії файлу. Натисніть F5, щоб прочитати таблицю знову.</translation>
    </message>
</context>
<context>
    <name>OpenOther</name>
    <message>
        <source>Не удалось открыть таблицу %1 в новом окне: программа просмотра не запустилась.</source>
        <translation>Не вдалося відкрити таблицю %1 у новому вікні: програма перегляду не запустилася.</translation>
    </message>
</context>
<context>
    <name>PageList</name>
    <message>
        <source>Кириллица</source>
        <translation>Кирилиця</translation>
    </message>
    <message>
        <source>Западноевропейские</source>
        <translation>Західноєвропейські</translation>
    </message>
    <message>
        <source>Центральноевропейские</source>
        <translation>Центральноєвропейські</translation>
    </message>
    <message>
        <source>Балтийские</source>
        <translation>Балтійські</translation>
    </message>
    <message>
        <source>Греческие</source>
        <translation>Грецькі</translation>
    </message>
    <message>
        <source>Турецкие</source>
        <translation>Турецькі</translation>
    </message>
    <message>
        <source>Иврит</source>
        <translation>Іврит</translation>
    </message>
    <message>
        <source>Арабские</source>
        <translation>Арабські</translation>
    </message>
    <message>
        <source>Тайская</source>
        <translation>Тайська</translation>
    </message>
    <message>
        <source>Вьетнамская</source>
        <translation>В’єтнамська</translation>
    </message>
    <message>
        <source>Японские</source>
        <translation>Японські</translation>
    </message>
    <message>
        <source>Китайские</source>
        <translation>Китайські</translation>
    </message>
    <message>
        <source>Корейская</source>
        <translation>Корейська</translation>
    </message>
    <message>
        <source>Юникод</source>
        <translation>Юнікод</translation>
    </message>
</context>
<context>
    <name>PassProgress</name>
    <message>
        <source>Чтение таблицы</source>
        <translation>Читання таблиці</translation>
    </message>
    <message>
        <source>Записи: %1 из %2</source>
        <translation>Записи: %1 з %2</translation>
    </message>
    <message>
        <source>Сортировка</source>
        <translation>Сортування</translation>
    </message>
    <message>
        <source>Поиск строк</source>
        <translation>Пошук рядків</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Пошук</translation>
    </message>
    <message>
        <source>Сохранение CSV</source>
        <translation>Збереження CSV</translation>
    </message>
    <message>
        <source>Строки: %1 из %2</source>
        <translation>Рядки: %1 з %2</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Сохранение файла</source>
        <translation>Збереження файлу</translation>
    </message>
</context>
<context>
    <name>SaveCsv</name>
    <message>
        <source>Файл %1 уже есть. Заменить его?</source>
        <translation>Файл %1 вже є. Замінити його?</translation>
    </message>
    <message>
        <source>Файл %1 — это сама открытая таблица, и CSV не будет записан поверх неё. Выберите другое имя.</source>
        <translation>Файл %1 — це сама відкрита таблиця, і CSV не буде записано поверх неї. Виберіть інше ім&apos;я.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2.</source>
        <translation>Не вдалося зберегти файл %1: %2.</translation>
    </message>
    <message>
        <source>Файл %1 — это сама открытая таблица, и она не будет перезаписана. Выберите другое имя.</source>
        <translation>Файл %1 — це сама відкрита таблиця, і її не буде перезаписано. Виберіть інше ім’я.</translation>
    </message>
</context>
<context>
    <name>SaveExport</name>
    <message>
        <source>Не удалось сохранить файл %1: %2.</source>
        <translation>Не вдалося зберегти файл %1: %2.</translation>
    </message>
</context>
<context>
    <name>Structure</name>
    <message>
        <source>символьное</source>
        <translation>символьне</translation>
    </message>
    <message>
        <source>числовое</source>
        <translation>числове</translation>
    </message>
    <message>
        <source>с плавающей точкой</source>
        <translation>з плаваючою комою</translation>
    </message>
    <message>
        <source>логическое</source>
        <translation>логічне</translation>
    </message>
    <message>
        <source>дата</source>
        <translation>дата</translation>
    </message>
    <message>
        <source>мемо</source>
        <translation>мемо</translation>
    </message>
    <message>
        <source>OLE-объект</source>
        <translation>OLE-об’єкт</translation>
    </message>
    <message>
        <source>картинка</source>
        <translation>зображення</translation>
    </message>
    <message>
        <source>двойной точности</source>
        <translation>подвійної точності</translation>
    </message>
    <message>
        <source>двоичное мемо</source>
        <translation>двійкове мемо</translation>
    </message>
    <message>
        <source>целое</source>
        <translation>ціле</translation>
    </message>
    <message>
        <source>автоприращение</source>
        <translation>автоприріст</translation>
    </message>
    <message>
        <source>денежное</source>
        <translation>грошове</translation>
    </message>
    <message>
        <source>дата и время</source>
        <translation>дата й час</translation>
    </message>
    <message>
        <source>отметка времени</source>
        <translation>позначка часу</translation>
    </message>
    <message>
        <source>переменной длины</source>
        <translation>змінної довжини</translation>
    </message>
    <message>
        <source>двоичное переменной длины</source>
        <translation>двійкове змінної довжини</translation>
    </message>
    <message>
        <source>двоичный объект</source>
        <translation>двійковий об’єкт</translation>
    </message>
    <message>
        <source>флаги NULL</source>
        <translation>прапорці NULL</translation>
    </message>
    <message>
        <source>системное</source>
        <translation>системне</translation>
    </message>
    <message>
        <source>может быть NULL</source>
        <translation>може бути NULL</translation>
    </message>
    <message>
        <source>двоичное</source>
        <translation>двійкове</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>неизвестный</source>
        <translation>невідомий</translation>
    </message>
    <message>
        <source>Последнее изменение</source>
        <translation>Остання зміна</translation>
    </message>
    <message>
        <source>Записей по заголовку</source>
        <translation>Записів за заголовком</translation>
    </message>
    <message>
        <source>Записей по размеру файла</source>
        <translation>Записів за розміром файлу</translation>
    </message>
    <message>
        <source>Размер заголовка</source>
        <translation>Розмір заголовка</translation>
    </message>
    <message>
        <source>Размер записи</source>
        <translation>Розмір запису</translation>
    </message>
    <message>
        <source>Драйвер языка</source>
        <translation>Драйвер мови</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Мова</translation>
    </message>
    <message>
        <source>Файл мемо</source>
        <translation>Файл мемо</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>немає</translation>
    </message>
    <message>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Ім’я</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Розмір</translation>
    </message>
    <message>
        <source>Десятичных</source>
        <translation>Десяткових</translation>
    </message>
    <message>
        <source>Смещение</source>
        <translation>Зсув</translation>
    </message>
    <message>
        <source>Флаги</source>
        <translation>Прапорці</translation>
    </message>
    <message>
        <source>Кодировка текста</source>
        <translation>Кодування тексту</translation>
    </message>
    <message>
        <source>отсутствует (%1)</source>
        <translation>відсутній (%1)</translation>
    </message>
    <message>
        <source>Индексные файлы</source>
        <translation>Індексні файли</translation>
    </message>
</context>
<context>
    <name>StructureIndexes</name>
    <message>
        <source>да</source>
        <translation>так</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>ні</translation>
    </message>
    <message>
        <source>производственный</source>
        <translation>виробничий</translation>
    </message>
    <message>
        <source>структурный</source>
        <translation>структурний</translation>
    </message>
    <message>
        <source>Индексный файл</source>
        <translation>Індексний файл</translation>
    </message>
    <message>
        <source>тегов нет</source>
        <translation>тегів немає</translation>
    </message>
    <message>
        <source>Тег</source>
        <translation>Тег</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Ключів</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Довжина</translation>
    </message>
    <message>
        <source>Уникальный</source>
        <translation>Унікальний</translation>
    </message>
    <message>
        <source>По убыванию</source>
        <translation>За спаданням</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>Условие FOR</source>
        <translation>Умова FOR</translation>
    </message>
    <message>
        <source>прочитан не весь: %1</source>
        <translation>прочитаний не весь: %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Выделено слишком много ячеек: такой блок не поместится в буфер обмена.</source>
        <translation>Виділено забагато клітинок: такий блок не поміститься в буфер обміну.</translation>
    </message>
    <message>
        <source>Номер записи:</source>
        <translation>Номер запису:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>Гаразд</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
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
        <translation>шукати</translation>
    </message>
    <message>
        <source>копировать</source>
        <translation>копіювати</translation>
    </message>
    <message>
        <source>как число 8 байт</source>
        <translation>як число 8 байт</translation>
    </message>
    <message>
        <source>как целое 1 байт</source>
        <translation>як ціле 1 байт</translation>
    </message>
    <message>
        <source>как целое 2 байта</source>
        <translation>як ціле 2 байти</translation>
    </message>
    <message>
        <source>как целое 4 байта</source>
        <translation>як ціле 4 байти</translation>
    </message>
    <message>
        <source>как текст мемо</source>
        <translation>як текст мемо</translation>
    </message>
    <message>
        <source>открыть…</source>
        <translation>відкрити…</translation>
    </message>
    <message>
        <source>выйти</source>
        <translation>вийти</translation>
    </message>
    <message>
        <source>как дату</source>
        <translation>як дату</translation>
    </message>
    <message>
        <source>Структура таблицы</source>
        <translation>Структура таблиці</translation>
    </message>
    <message>
        <source>структура таблицы…</source>
        <translation>структура таблиці…</translation>
    </message>
    <message>
        <source>Кодировка текста: %1. %2</source>
        <translation>Кодування тексту: %1. %2</translation>
    </message>
    <message>
        <source>кириллицу</source>
        <translation>кирилицю</translation>
    </message>
    <message>
        <source>западную латиницу</source>
        <translation>західну латинку</translation>
    </message>
    <message>
        <source>центральноевропейскую латиницу</source>
        <translation>центральноєвропейську латинку</translation>
    </message>
    <message>
        <source>балтийскую латиницу</source>
        <translation>балтійську латинку</translation>
    </message>
    <message>
        <source>греческое письмо</source>
        <translation>грецьке письмо</translation>
    </message>
    <message>
        <source>турецкую латиницу</source>
        <translation>турецьку латинку</translation>
    </message>
    <message>
        <source>иврит</source>
        <translation>іврит</translation>
    </message>
    <message>
        <source>арабское письмо</source>
        <translation>арабське письмо</translation>
    </message>
    <message>
        <source>тайское письмо</source>
        <translation>тайське письмо</translation>
    </message>
    <message>
        <source>вьетнамскую латиницу</source>
        <translation>вʼєтнамську латинку</translation>
    </message>
    <message>
        <source>японское письмо</source>
        <translation>японське письмо</translation>
    </message>
    <message>
        <source>китайское письмо</source>
        <translation>китайське письмо</translation>
    </message>
    <message>
        <source>корейское письмо</source>
        <translation>корейське письмо</translation>
    </message>
    <message>
        <source>Юникод</source>
        <translation>Юнікод</translation>
    </message>
    <message>
        <source>Файл .cpg говорит: «%1».</source>
        <translation>Файл .cpg каже: «%1».</translation>
    </message>
    <message>
        <source>Текст читается как UTF-8.</source>
        <translation>Текст читається як UTF-8.</translation>
    </message>
    <message>
        <source>Слова текста читаются в %1.</source>
        <translation>Слова тексту читаються в %1.</translation>
    </message>
    <message>
        <source>Буквы текста читаются в %1.</source>
        <translation>Літери тексту читаються в %1.</translation>
    </message>
    <message>
        <source>Детектор видит в тексте %1: %2 (буквами читается %3%).</source>
        <translation>Детектор бачить у тексті %1: %2 (літерами читається %3%).</translation>
    </message>
    <message>
        <source>Ничто не говорит иного: кодировка по умолчанию.</source>
        <translation>Ніщо не каже іншого: кодування за замовчуванням.</translation>
    </message>
    <message>
        <source>Файл .cpg («%1») не называет кодировку и не учтён.</source>
        <translation>Файл .cpg («%1») не називає кодування і не врахований.</translation>
    </message>
    <message>
        <source>Выбрана вручную.</source>
        <translation>Вибрано вручну.</translation>
    </message>
    <message>
        <source>Запись %1 сейчас не показана: её скрывает отбор строк.</source>
        <translation>Запис %1 зараз не показано: його приховує добір рядків.</translation>
    </message>
    <message>
        <source>поиск</source>
        <translation>пошук</translation>
    </message>
    <message>
        <source>Текст для поиска без учёта регистра: Enter и F3 ищут дальше, Shift+F3 — назад, Ctrl+Shift+F показывает только найденные строки</source>
        <translation>Текст для пошуку без урахування регістру: Enter і F3 шукають далі, Shift+F3 — назад, Ctrl+Shift+F показує лише знайдені рядки</translation>
    </message>
    <message>
        <source>Искать дальше (F3)</source>
        <translation>Шукати далі (F3)</translation>
    </message>
    <message>
        <source>Текст таблицы в кодировке DOS</source>
        <translation>Текст таблиці в кодуванні DOS</translation>
    </message>
    <message>
        <source>Текст таблицы в кодировке Windows</source>
        <translation>Текст таблиці в кодуванні Windows</translation>
    </message>
    <message>
        <source>Знаков после запятой у чисел 8 байт: щелчок прибавляет, правый щелчок убавляет; действует при следующем обновлении</source>
        <translation>Знаків після коми в чисел 8 байт: клацання додає, праве клацання зменшує; діє при наступному оновленні</translation>
    </message>
    <message>
        <source>Строка среди показанных и их число. Бледно-зелёные строки — удалённые записи</source>
        <translation>Рядок серед показаних і їх кількість. Блідо-зелені рядки — вилучені записи</translation>
    </message>
    <message>
        <source>по возрастанию</source>
        <translation>за зростанням</translation>
    </message>
    <message>
        <source>по убыванию</source>
        <translation>за спаданням</translation>
    </message>
    <message>
        <source>в порядке записей</source>
        <translation>у порядку записів</translation>
    </message>
    <message>
        <source>только найденные строки</source>
        <translation>лише знайдені рядки</translation>
    </message>
    <message>
        <source>скрыть удалённые</source>
        <translation>приховати вилучені</translation>
    </message>
    <message>
        <source>сохранить как…</source>
        <translation>зберегти як…</translation>
    </message>
    <message>
        <source>Рядом с таблицей нет файла мемо %1, поэтому вместо текстов мемо показано «???».</source>
        <translation>Поруч із таблицею немає файлу мемо %1, тому замість текстів мемо показано «???».</translation>
    </message>
    <message>
        <source>Файл мемо %1 не удалось прочитать, поэтому вместо текстов мемо показано «???».</source>
        <translation>Файл мемо %1 не вдалося прочитати, тому замість текстів мемо показано «???».</translation>
    </message>
    <message>
        <source>%1/%2 из %3</source>
        <translation>%1/%2 з %3</translation>
    </message>
    <message>
        <source>Строка среди показанных, их число и число записей таблицы</source>
        <translation>Рядок серед показаних, їх кількість і кількість записів таблиці</translation>
    </message>
    <message>
        <source>Показаны только строки с текстом «%1»</source>
        <translation>Показано лише рядки з текстом «%1»</translation>
    </message>
    <message>
        <source>Удалённые записи скрыты</source>
        <translation>Вилучені записи приховано</translation>
    </message>
    <message>
        <source>Бледно-зелёные строки — удалённые записи</source>
        <translation>Блідо-зелені рядки — вилучені записи</translation>
    </message>
    <message>
        <source>Сначала введите текст в поле поиска: останутся только строки с ним.</source>
        <translation>Спершу введіть текст у поле пошуку: залишаться лише рядки з ним.</translation>
    </message>
    <message>
        <source>Номер записи не введён. Введите его цифрами, от 1 до %1.</source>
        <translation>Номер запису не введено. Введіть його цифрами, від 1 до %1.</translation>
    </message>
    <message>
        <source>«%1» — не номер записи. Введите номер цифрами, от 1 до %2.</source>
        <translation>«%1» — не номер запису. Введіть номер цифрами, від 1 до %2.</translation>
    </message>
    <message>
        <source>Записи с номером %1 нет. Всего записей в таблице: %2.</source>
        <translation>Запису з номером %1 немає. Усього записів у таблиці: %2.</translation>
    </message>
    <message>
        <source>У этой кодировки нет пары DOS/Windows</source>
        <translation>Це кодування не має пари DOS/Windows</translation>
    </message>
    <message>
        <source>прочитать заново</source>
        <translation>прочитати знову</translation>
    </message>
    <message>
        <source>Заголовок говорит: %1 — кодировки с таким номером здесь нет</source>
        <translation>Заголовок каже: %1 — кодування з таким номером тут немає</translation>
    </message>
    <message>
        <source>Заголовок говорит: драйвер %1 (%2)</source>
        <translation>Заголовок каже: драйвер %1 (%2)</translation>
    </message>
    <message>
        <source>Заголовок говорит: %1 (%2)</source>
        <translation>Заголовок каже: %1 (%2)</translation>
    </message>
    <message>
        <source>%1, но байта %2 в ней нет.</source>
        <translation>%1, але байта %2 в ньому немає.</translation>
    </message>
    <message>
        <source>Украинские буквы в тексте: %1.</source>
        <translation>Українські літери в тексті: %1.</translation>
    </message>
    <message>
        <source>Кириллические слова в тексте: %1.</source>
        <translation>Кириличні слова в тексті: %1.</translation>
    </message>
    <message>
        <source>Ничто не говорит лучше.</source>
        <translation>Ніщо не каже краще.</translation>
    </message>
    <message>
        <source>Текст написан латиницей, и её буквы с байтами за ASCII не читаются лучше ни в одной кодировке: %1.</source>
        <translation>Текст написано латиницею, і її літери з байтами за ASCII не читаються краще в жодному кодуванні: %1.</translation>
    </message>
    <message>
        <source>В установленных шрифтах нет знаков этой кодировки: чтобы текст не показывался квадратами, установите пакет %1.</source>
        <translation>У встановлених шрифтах немає знаків цього кодування: щоб текст не показувався квадратами, встановіть пакет %1.</translation>
    </message>
    <message>
        <source>файла нет</source>
        <translation>файлу немає</translation>
    </message>
    <message>
        <source>файл не открыть</source>
        <translation>файл не відкрити</translation>
    </message>
    <message>
        <source>файл короче своего заголовка</source>
        <translation>файл коротший за свій заголовок</translation>
    </message>
    <message>
        <source>заголовок не индексного файла</source>
        <translation>заголовок не індексного файлу</translation>
    </message>
    <message>
        <source>страница за концом файла</source>
        <translation>сторінка за кінцем файлу</translation>
    </message>
    <message>
        <source>повреждённая страница</source>
        <translation>пошкоджена сторінка</translation>
    </message>
    <message>
        <source>страницы ссылаются по кругу</source>
        <translation>сторінки посилаються по колу</translation>
    </message>
    <message>
        <source>дерево слишком глубокое</source>
        <translation>дерево надто глибоке</translation>
    </message>
    <message>
        <source>страница другого тега</source>
        <translation>сторінка іншого тегу</translation>
    </message>
    <message>
        <source>ключей больше, чем может быть</source>
        <translation>ключів більше, ніж може бути</translation>
    </message>
    <message>
        <source>порядок записей</source>
        <translation>порядок записів</translation>
    </message>
    <message>
        <source>индексных файлов нет</source>
        <translation>індексних файлів немає</translation>
    </message>
    <message>
        <source>тегов нет</source>
        <translation>тегів немає</translation>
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
        <translation>Індексний файл %1 змінився: прочитайте таблицю знову (F5).</translation>
    </message>
    <message>
        <source>номеров записей за концом таблицы: %1 (они не показаны)</source>
        <translation>номерів записів за кінцем таблиці: %1 (їх не показано)</translation>
    </message>
    <message>
        <source>записей, взятых второй раз: %1</source>
        <translation>записів, узятих удруге: %1</translation>
    </message>
    <message>
        <source>записей, которых в теге нет: %1</source>
        <translation>записів, яких у тегу немає: %1</translation>
    </message>
    <message>
        <source>ключей не тех, что у записей: %1</source>
        <translation>ключів не тих, що в записів: %1</translation>
    </message>
    <message>
        <source>тег прочитан не весь: %1</source>
        <translation>тег прочитано не весь: %1</translation>
    </message>
    <message>
        <source>Тег %1 файла %2 не сходится с таблицей: неверных ключей %3.</source>
        <translation>Тег %1 файлу %2 не збігається з таблицею: хибних ключів %3.</translation>
    </message>
    <message>
        <source>Тег %1 файла %2 прочитан не весь.</source>
        <translation>Тег %1 файлу %2 прочитано не весь.</translation>
    </message>
    <message>
        <source>Строки показаны в порядке, который даёт файл; индекс, видимо, устарел.</source>
        <translation>Рядки показано в порядку, який дає файл; індекс, мабуть, застарів.</translation>
    </message>
    <message>
        <source>Ключ ищется в порядке тега: сначала выберите тег в меню «порядок по индексу».</source>
        <translation>Ключ шукається в порядку тегу: спершу виберіть тег у меню «порядок за індексом».</translation>
    </message>
    <message>
        <source>Ключ тега %1 (%2) или его начало:</source>
        <translation>Ключ тегу %1 (%2) або його початок:</translation>
    </message>
    <message>
        <source>В кодовой странице %1 таких символов нет: ключ с ними не найти.</source>
        <translation>У кодовій сторінці %1 таких символів немає: ключ із ними не знайти.</translation>
    </message>
    <message>
        <source>«%1» — не дата: введите её как ДД.ММ.ГГГГ или ГГГГММДД.</source>
        <translation>«%1» — не дата: введіть її як ДД.ММ.РРРР або РРРРММДД.</translation>
    </message>
    <message>
        <source>«%1» — не число, а ключи тега %2 — числа.</source>
        <translation>«%1» — не число, а ключі тегу %2 — числа.</translation>
    </message>
    <message>
        <source>Ни один ключ тега %1 не начинается с «%2».</source>
        <translation>Жоден ключ тегу %1 не починається з «%2».</translation>
    </message>
    <message>
        <source>Ключ найден у записи %1, но она сейчас не показана: её скрывает отбор строк.</source>
        <translation>Ключ знайдено в записі %1, але її зараз не показано: її приховує добір рядків.</translation>
    </message>
    <message>
        <source>тег %1</source>
        <translation>тег %1</translation>
    </message>
    <message>
        <source>тег %1: %2</source>
        <translation>тег %1: %2</translation>
    </message>
    <message>
        <source>Строки в порядке ключа %1</source>
        <translation>Рядки в порядку ключа %1</translation>
    </message>
    <message>
        <source>порядок по индексу</source>
        <translation>порядок за індексом</translation>
    </message>
    <message>
        <source>найти ключ…</source>
        <translation>знайти ключ…</translation>
    </message>
    <message>
        <source>Ключи этого тега различают заглавные и строчные буквы.</source>
        <translation>Ключі цього тегу розрізняють великі й малі літери.</translation>
    </message>
    <message>
        <source>Ключ найден, но его запись %1 — за концом таблицы: индекс, видимо, устарел.</source>
        <translation>Ключ знайдено, але його запис %1 — за кінцем таблиці: індекс, мабуть, застарів.</translation>
    </message>
</context>
<context>
    <name>TableDialog</name>
    <message>
        <source>Открыть таблицу</source>
        <translation>Відкрити таблицю</translation>
    </message>
    <message>
        <source>Таблицы dBase</source>
        <translation>Таблиці dBase</translation>
    </message>
    <message>
        <source>Все файлы</source>
        <translation>Усі файли</translation>
    </message>
</context>
</TS>
