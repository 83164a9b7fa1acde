/*
 * Words the messages for a table that fails to open and for a load or refresh that runs out of
 * memory. The functions only build text; the window collects it and shows it.
 */
#include "Messages.h"

namespace {
QString Text(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

// An empty result means there is nothing to report, and FormCreate tests for that. headerBytes
// matters only for TooShort: a 10-byte file is reported as having 10 bytes.
QString OpenFailureText(TOpenFailure why, std::size_t headerBytes) {
    switch (why) {
    case TOpenFailure::None:
        return {};
    case TOpenFailure::NoFile:
        return Text("Не удалось открыть таблицу: такого файла нет.");
    case TOpenFailure::Folder:
        return Text("Не удалось открыть таблицу: это папка, а не файл.");
    case TOpenFailure::NotAFile:
        return Text("Не удалось открыть таблицу: это не обычный файл, а устройство или канал.");
    case TOpenFailure::NoAccess:
        return Text("Не удалось открыть таблицу: нет прав на чтение этого файла.");
    case TOpenFailure::CannotOpen:
        return Text("Не удалось открыть таблицу: система не позволила открыть этот файл.");
    case TOpenFailure::ReadError:
        return Text("Не удалось прочитать таблицу: при чтении файла произошла ошибка. "
                    "Возможно, повреждён диск или носитель.");
    case TOpenFailure::TooShort:
        return Text("Не удалось открыть таблицу: в файле всего %1 байт, а только заголовок таблицы "
                    "занимает 32 байта.")
            .arg(headerBytes);
    }
    return {};
}

// Each arg call fills the lowest marker left, so shown must come before count: 500 and 2000 read
// as 500 of 2000. The count is the header's figure, not a tally of records read.
QString LoadStoppedText(std::int64_t shown, std::int32_t count) {
    return Text("Таблица не поместилась в память. Показано записей: %1 из %2, "
                "строки ниже пусты. Чтобы увидеть всю таблицу, закройте другие программы "
                "или откройте её на компьютере с большим объёмом памяти.")
        .arg(shown)
        .arg(count);
}

// Unlike after a stopped load, the rows below still hold their earlier text, so the wording
// differs.
QString RefreshStoppedText(std::int64_t done, std::int32_t count) {
    return Text("Не хватило памяти, чтобы обновить всю таблицу. Обновлено записей: %1 из %2, "
                "строки ниже показаны по-прежнему.")
        .arg(done)
        .arg(count);
}
