#include "shell/CommandLine.h"

#include "shell/ExportOptions.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <string_view>
#include <sys/stat.h>

namespace {
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// The options QGuiApplication, QApplication and the X11 platform take out of
// the command line themselves, written with one dash or two, some with "=value".
bool IsQtOption(std::string_view arg) {
    static constexpr std::array<std::string_view, 22> names = {
        "cmap",    "display",       "dograb",          "geometry",           "icon",
        "name",    "nograb",        "platform",        "platformpluginpath", "platformtheme",
        "plugin",  "qmljsdebugger", "qwindowgeometry", "qwindowicon",        "qwindowtitle",
        "reverse", "session",       "style",           "stylesheet",         "sync",
        "title",   "widgetcount",
    };
    if (arg.size() < 2 || arg[0] != '-') return false;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    arg = arg.substr(0, arg.find('='));
    return std::find(names.begin(), names.end(), arg) != names.end();
}

// The order of an index tag: the start in it and the key found in it.
QString OrderLines() {
    return CommandLine::tr(
        "Порядок индекса:\n"
        "  --order ТЕГ ТАБЛИЦА  открыть таблицу со строками в порядке её тега ТЕГ\n"
        "  Ctrl+K               в порядке тега: найти ключ или его начало\n");
}
QString UsageLines() {
    return CommandLine::tr(
               "Использование: dbfview ТАБЛИЦА\n"
               "               dbfview --choose\n"
               "Показывает таблицу dBase (.dbf) в окне; таблица не изменяется.\n"
               "\n"
               "  ТАБЛИЦА     путь к файлу таблицы; без него программа сразу завершается\n"
               "  --choose    сначала выбрать таблицу в окне выбора файла\n"
               "  --help      показать эту справку\n"
               "  --version   показать версию программы\n"
               "  --          дальше только таблица, даже если её имя начинается с «-»\n") +
           "\n" + OrderLines() + "\n" + ExportUsageLines();
}

} // namespace

StartMode StartModeOf(const std::string &first) {
    StartMode mode;
    if (first == "--choose")
        mode = StartMode::Choose;
    else if (first == "--help")
        mode = StartMode::Help;
    else if (first == "--version")
        mode = StartMode::Version;
    else if (first == "--")
        mode = StartMode::EndOptions;
    else if (first.starts_with('-') && !IsQtOption(first))
        mode = StartMode::Wrong;
    else
        return StartMode::Table;
    struct stat st;
    return ::lstat(first.c_str(), &st) == 0 ? StartMode::Table : mode;
}

QString UsageText() {
    // In three parts, so that a translation of one need not wait for the others.
    return UsageLines() + "\n" +
           CommandLine::tr(
               "Клавиши окна:\n"
               "  Enter, F3              найти следующую строку с текстом поиска\n"
               "  Shift+Enter, Shift+F3  найти предыдущую\n"
               "  Ctrl+F                 перейти к полю поиска\n"
               "  Ctrl+Shift+F           показывать только строки с текстом поиска\n"
               "  Ctrl+C                 копировать выделенные ячейки\n"
               "  Ctrl+Shift+C           копировать вместе с именами полей\n"
               "  Ctrl+A                 выделить все записи\n"
               "  Ctrl+G                 перейти к записи по номеру\n"
               "  Ctrl+I                 показать структуру таблицы\n"
               "  F4                     открыть список кодовых страниц\n"
               "  Ctrl+S                 сохранить показанные строки в файл (CSV, Excel...)\n"
               "  F5                     прочитать таблицу заново\n"
               "  Ctrl+O                 открыть другую таблицу в новом окне\n"
               "  Esc, F10               закрыть окно\n"
               "  клавиша меню           открыть контекстное меню у текущей ячейки\n"
               "\n"
               "Мышь: щелчок по имени поля сортирует по нему, второй щелчок — по убыванию,\n"
               "третий возвращает порядок записей; двойной щелчок по черте между именами\n"
               "полей подгоняет ширину столбца. Файлы, перетащенные на окно, открываются\n"
               "каждый в своём окне.\n") +
           "\n" + CommandLine::tr("Подробно: man dbfview\n");
}

QString VersionText() {
    return QStringLiteral("dbfview " DBFVIEW_VERSION "\n");
}

QString WrongArgumentText(const std::string &argument) {
    return CommandLine::tr("dbfview: «%1» — не параметр программы, и файла с таким именем нет.\n")
               .arg(QFile::decodeName(QByteArray::fromStdString(argument))) +
           "\n" + UsageLines();
}

QString NoDisplayText() {
    return CommandLine::tr(
        "dbfview: окно не открыть: нет связи с дисплеем (DISPLAY, WAYLAND_DISPLAY).\n");
}
