#include "shell/OrderOption.h"

#include "index/IndexFiles.h"
#include "table/dbf1.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace {
struct OrderWords {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

QString Bytes(const std::string &s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}
} // namespace

OrderOption TakeOrderOption(std::vector<std::string> &args) {
    OrderOption order;
    struct stat st;
    if (args.size() < 2 || args[1] != "--order" || ::lstat(args[1].c_str(), &st) == 0) return order;
    order.Given = true;
    if (args.size() < 4) return order;
    order.Tag = args[2];
    args.erase(args.begin() + 1, args.begin() + 3);
    return order;
}

QString OrderOptionProblem(const OrderOption &order, const std::string &table) {
    if (!order.Given) return {};
    if (!order.Tag)
        return OrderWords::tr("dbfview: после --order нужны имя тега и таблица: "
                              "dbfview --order ТЕГ ТАБЛИЦА\n");
    Tdbf dbf;
    dbf.FFileName = table;
    if (!dbf.OpenShared() || !dbf.LooksLikeTable()) return {};
    const std::vector<IndexFileRead> files =
        ReadTableIndexes(TableFacts(dbf), false, [](const std::string &) { return false; });
    if (FindTag(files, *order.Tag)) return {};
    const std::vector<std::string> names = TagNames(files);
    if (names.empty())
        return OrderWords::tr("dbfview: у таблицы «%1» нет индексных тегов, тега «%2» нет.\n")
            .arg(Bytes(table), Bytes(*order.Tag));
    QStringList list;
    for (const std::string &name : names)
        list << Bytes(name);
    return OrderWords::tr("dbfview: у таблицы «%1» нет тега «%2». Её теги: %3.\n")
        .arg(Bytes(table), Bytes(*order.Tag), list.join(", "));
}
