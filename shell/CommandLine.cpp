#include "shell/CommandLine.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
} // namespace

StartMode StartModeOf(const std::string &first) {
    StartMode mode;
    if (first == "--choose")
        mode = StartMode::Choose;
    else if (first == "--help")
        mode = StartMode::Help;
    else if (first == "--version")
        mode = StartMode::Version;
    else
        return StartMode::Table;
    struct stat st;
    return ::lstat(first.c_str(), &st) == 0 ? StartMode::Table : mode;
}

QString UsageText() {
    return CommandLine::tr(
        "Использование: dbfview ТАБЛИЦА\n"
        "               dbfview --choose\n"
        "Показывает таблицу dBase (.dbf) в окне; таблица не изменяется.\n"
        "\n"
        "  ТАБЛИЦА     путь к файлу таблицы; без него программа сразу завершается\n"
        "  --choose    сначала выбрать таблицу в окне выбора файла\n"
        "  --help      показать эту справку\n"
        "  --version   показать версию программы\n"
        "\n"
        "Клавиши: Enter и F3 ищут, Shift+F3 ищет назад, Ctrl+F переходит к поиску,\n"
        "Ctrl+C копирует, Ctrl+G переходит к записи, Ctrl+O открывает другую таблицу\n"
        "в новом окне, Esc и F10 закрывают окно. Файлы, перетащенные на окно,\n"
        "открываются каждый в своём окне.\n"
        "\n"
        "Подробно: man dbfview\n");
}

QString VersionText() {
    return QStringLiteral("dbfview " DBFVIEW_VERSION "\n");
}
