#include "shell/ExportOptions.h"

#include "window/PageList.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <string_view>
#include <sys/stat.h>

namespace {

struct ExportOptions {
    Q_DECLARE_TR_FUNCTIONS(ExportOptions)
};

QString Text(const std::string &bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

constexpr std::array<std::string_view, 5> kOptions = {"--export", "--format", "--page", "--order",
                                                      "--deleted"};

// The option an argument is, with its value when written --option=VALUE.
std::optional<std::string_view> OptionOf(std::string_view arg, std::optional<std::string> &value) {
    for (const std::string_view name : kOptions) {
        if (arg == name) return name;
        if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
            value = std::string(arg.substr(name.size() + 1));
            return name;
        }
    }
    return std::nullopt;
}

} // namespace

bool ExportAsked(const std::vector<std::string> &args) {
    struct stat st;
    if (args.size() < 2 || ::lstat(args[1].c_str(), &st) == 0) return false;
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        std::optional<std::string> value;
        const std::optional<std::string_view> option = OptionOf(args[i], value);
        if (option == "--export") return true;
        if (option && !value) ++i; // its value, whatever it looks like
    }
    return false;
}

ExportParse ParseExportOptions(const std::vector<std::string> &args) {
    ExportParse out;
    auto wrong = [&out](const QString &why) {
        out.Error = why;
        return out;
    };
    std::optional<std::string> outPath, format, page, order, deleted, table;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        std::optional<std::string> value;
        const std::optional<std::string_view> option = OptionOf(arg, value);
        if (!option) {
            if (arg == "--" && i + 1 < args.size()) {
                if (table || i + 2 < args.size())
                    return wrong(ExportOptions::tr("экспортируется одна таблица за раз"));
                table = args[++i];
                continue;
            }
            if (arg.starts_with('-') && arg != "-")
                return wrong(ExportOptions::tr("«%1» — не параметр экспорта").arg(Text(arg)));
            if (table) return wrong(ExportOptions::tr("экспортируется одна таблица за раз"));
            table = arg;
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size())
                return wrong(
                    ExportOptions::tr("у %1 нет значения").arg(QString::fromUtf8(option->data())));
            value = args[++i];
        }
        std::optional<std::string> &slot = *option == "--export"   ? outPath
                                           : *option == "--format" ? format
                                           : *option == "--page"   ? page
                                           : *option == "--order"  ? order
                                                                   : deleted;
        if (slot)
            return wrong(
                ExportOptions::tr("%1 задан дважды").arg(QString::fromUtf8(option->data())));
        slot = *value;
    }
    if (!outPath || outPath->empty())
        return wrong(ExportOptions::tr("не задан файл, в который экспортировать (--export)"));
    if (!table || table->empty()) return wrong(ExportOptions::tr("не задана таблица"));
    ExportRequest request;
    request.Out = *outPath;
    request.Table = *table;
    if (format) {
        const std::optional<ExportFormat> f = FormatNamed(*format);
        if (!f)
            return wrong(ExportOptions::tr("формат «%1» неизвестен: csv, xlsx, sqlite, sql, json")
                             .arg(Text(*format)));
        request.Format = *f;
    } else if (request.Out == "-") {
        return wrong(ExportOptions::tr("для стандартного вывода (-) нужен --format"));
    } else if (const std::optional<ExportFormat> f = FormatOfName(request.Out)) {
        request.Format = *f;
    } else {
        return wrong(ExportOptions::tr("по имени %1 формат не понять: задайте --format или "
                                       "расширение .csv, .xlsx, .sqlite, .sql, .json")
                         .arg(Text(request.Out)));
    }
    if (page) {
        request.Page = PageAsTyped(Text(*page));
        if (!request.Page)
            return wrong(ExportOptions::tr("кодовой страницы «%1» нет в списке").arg(Text(*page)));
    }
    if (order) {
        if (order->empty()) return wrong(ExportOptions::tr("у --order пустое имя тега"));
        request.Order = *order;
    }
    if (deleted) {
        if (*deleted == "keep")
            request.Deleted = DeletedRows::Keep;
        else if (*deleted == "skip")
            request.Deleted = DeletedRows::Skip;
        else if (*deleted == "mark")
            request.Deleted = DeletedRows::Mark;
        else
            return wrong(ExportOptions::tr("--deleted принимает keep, skip или mark, а не «%1»")
                             .arg(Text(*deleted)));
    }
    out.Request = std::move(request);
    return out;
}

QString ExportUsageLines() {
    return ExportOptions::tr(
        "Экспорт без окна: dbfview --export ФАЙЛ [ПАРАМЕТРЫ] ТАБЛИЦА\n"
        "записывает таблицу в ФАЙЛ в формате по его расширению (.csv, .xlsx, .sqlite,\n"
        ".sqlite3, .db, .sql, .json); ФАЙЛ «-» — стандартный вывод. Параметры:\n"
        "  --format ФОРМАТ    csv, xlsx, sqlite, sql (сценарий PostgreSQL) или json\n"
        "  --page СТРАНИЦА    кодовая страница, как в списке окна (866, koi8, 1251)\n"
        "  --order ТЕГ        записи в порядке тега индекса таблицы\n"
        "  --deleted РЕЖИМ    удалённые записи: keep — оставить (так и без него),\n"
        "                     skip — пропустить, mark — оставить со столбцом DELETED\n"
        "Код выхода: 0 — записано, 1 — таблицу не прочесть или файл не записать,\n"
        "2 — ошибка в командной строке.\n");
}
