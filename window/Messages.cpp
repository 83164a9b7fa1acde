#include "window/Messages.h"

#include <QCoreApplication>

namespace {
// The texts go through the user's language, the Russian ones being the source.
struct Messages {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};
} // namespace

QString OpenFailureText(TOpenFailure why, std::size_t headerBytes, const QString &file) {
    switch (why) {
    case TOpenFailure::None:
        return {};
    case TOpenFailure::NoFile:
        return Messages::tr("Не удалось открыть таблицу: нет файла %1.").arg(file);
    case TOpenFailure::Folder:
        return Messages::tr("Не удалось открыть таблицу: это папка, а не файл.");
    case TOpenFailure::NotAFile:
        return Messages::tr(
            "Не удалось открыть таблицу: это не обычный файл, а устройство или канал.");
    case TOpenFailure::NoAccess:
        return Messages::tr("Не удалось открыть таблицу: нет прав на чтение этого файла.");
    case TOpenFailure::CannotOpen:
        return Messages::tr("Не удалось открыть таблицу: система не позволила открыть этот файл.");
    case TOpenFailure::ReadError:
        return Messages::tr("Не удалось прочитать таблицу: при чтении файла произошла ошибка. "
                            "Возможно, повреждён диск или носитель.");
    case TOpenFailure::TooShort:
        return Messages::tr(
                   "Не удалось открыть таблицу: в файле всего %1 байт, а только заголовок таблицы "
                   "занимает 32 байта.")
            .arg(headerBytes);
    }
    return {};
}

QString NotATableText() {
    return Messages::tr("Файл не похож на таблицу dBase: его заголовок не подходит ни к одному "
                        "виду таблиц, поэтому таблица не показана.");
}

QString HeaderCutText(std::int64_t fileBytes, std::size_t headerBytes) {
    return Messages::tr("Не удалось открыть таблицу: файл обрывается в её заголовке. В файле %1 "
                        "байт, а заголовок с описаниями полей занимает %2 байт.")
        .arg(fileBytes)
        .arg(headerBytes);
}

QString TableTroubleText(const Tdbf &dbf, bool opened, const QString &file) {
    const QString why = OpenFailureText(dbf.FOpenFailure, dbf.FHeaderBytes, file);
    if (!why.isEmpty()) return why;
    if (!dbf.LooksLikeTable()) return NotATableText();
    // Opened, but its descriptors run past the file's end.
    if (!opened && dbf.FFileSize >= 0 && dbf.FFileSize < dbf.FHeader.HeaderSize)
        return HeaderCutText(dbf.FFileSize, dbf.FHeader.HeaderSize);
    return {};
}

QString CutShortText(const Tdbf &dbf, const PassResult &pass) {
    // The reader's error tells a file that ends inside the claimed records
    // from the end mark the count puts the end at; and a pass the memory
    // stopped has its own say.
    if (pass.Stopped || !dbf.FError || pass.Rows >= dbf.FHeader.RecordCount) return {};
    return Messages::tr("Таблица обрезана: в файле записей только %1 из %2, указанных в его "
                        "заголовке. Возможно, файл скопирован не до конца.")
        .arg(pass.Rows)
        .arg(dbf.FHeader.RecordCount);
}

QString LoadStoppedText(std::int64_t shown, std::int32_t count) {
    return Messages::tr("Таблица не поместилась в память. Показано записей: %1 из %2, "
                        "строки ниже пусты. Чтобы увидеть всю таблицу, закройте другие программы "
                        "или откройте её на компьютере с большим объёмом памяти.")
        .arg(shown)
        .arg(count);
}

QString RefreshStoppedText(std::int64_t done, std::int32_t count) {
    return Messages::tr(
               "Не хватило памяти, чтобы обновить всю таблицу. Обновлено записей: %1 из %2, "
               "строки ниже показаны по-прежнему.")
        .arg(done)
        .arg(count);
}
