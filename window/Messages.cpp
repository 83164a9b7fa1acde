#include "window/Messages.h"

#include "table/TableFacts.h"

#include <QCoreApplication>

#include <cstring>

namespace {
// The texts go through the user's language, the Russian ones being the source.
struct Messages {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};

// The system's own words for an error, in its language.
QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString OpenFailureText(TOpenFailure why, std::size_t headerBytes, const QString &file,
                        int readErrno) {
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
        if (readErrno != 0)
            return Messages::tr("Не удалось прочитать таблицу: при чтении её заголовка система "
                                "сообщила об ошибке: %1.")
                .arg(SystemWords(readErrno));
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

QString HeaderDamagedText(std::uint16_t headerSize, std::uint16_t recordSize) {
    return Messages::tr("Не удалось открыть таблицу: её заголовок повреждён. Размер заголовка — "
                        "%1 байт (не меньше 32 у любой таблицы), размер записи — %2 байт (не "
                        "меньше 1).")
        .arg(headerSize)
        .arg(recordSize);
}

QString TableTroubleText(const Tdbf &dbf, bool opened, const QString &file) {
    const QString why = OpenFailureText(dbf.FOpenFailure, dbf.FHeaderBytes, file, dbf.FReadErrno);
    if (!why.isEmpty()) return why;
    if (!dbf.LooksLikeTable()) return NotATableText();
    // A known version byte over sizes that leave no descriptors or no record.
    if (!opened && (dbf.FHeader.HeaderSize < 32 || dbf.FHeader.RecordSize == 0))
        return HeaderDamagedText(dbf.FHeader.HeaderSize, dbf.FHeader.RecordSize);
    // Opened, but its descriptors run past the file's end.
    if (!opened && dbf.FFileSize >= 0 && dbf.FFileSize < dbf.FHeader.HeaderSize)
        return HeaderCutText(dbf.FFileSize, dbf.FHeader.HeaderSize);
    return {};
}

QString CutShortText(const Tdbf &dbf, const PassResult &pass) {
    // The reader's error tells a file that ends inside the claimed records
    // from the end mark the count puts the end at; and a pass the memory
    // stopped has its own say.
    // A read the system failed, and a count that is wrong, are said otherwise.
    if (pass.Stopped || !dbf.FError || dbf.FReadErrno != 0 || CountIsWrong(dbf) ||
        pass.Rows >= dbf.FHeader.RecordCount)
        return {};
    return Messages::tr("Таблица обрезана: в файле записей только %1 из %2, указанных в его "
                        "заголовке. Возможно, файл скопирован не до конца.")
        .arg(pass.Rows)
        .arg(dbf.FHeader.RecordCount);
}

QString ReadErrorText(const Tdbf &dbf, const PassResult &pass, bool refresh) {
    if (pass.Stopped || !dbf.FError || dbf.FReadErrno == 0) return {};
    const QString rest = refresh ? Messages::tr("Записи до неё обновлены, строки ниже показаны "
                                                "по-прежнему.")
                                 : Messages::tr("Записи до неё показаны, строки ниже пусты.");
    return Messages::tr("Не удалось дочитать таблицу: при чтении записи %1 система сообщила об "
                        "ошибке: %2. %3")
        .arg(std::int64_t{pass.Rows} + 1)
        .arg(SystemWords(dbf.FReadErrno), rest);
}

QString CountWrongText(std::int32_t count, std::int32_t held) {
    return Messages::tr("Число записей в заголовке таблицы неверно: там указано %1, а по размеру "
                        "файла в нём %2 записей. Показаны записи, которые есть в файле.")
        .arg(count)
        .arg(held);
}

QString ChangedWhileReadText() {
    return Messages::tr("Файл таблицы изменился, пока он читался: другая программа записала "
                        "его. Строки могут смешивать две версии файла. Нажмите F5, чтобы "
                        "прочитать таблицу заново.");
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
