#include "shell/ExportOrder.h"

#include "index/IndexFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace {
struct ExportOrder {
    Q_DECLARE_TR_FUNCTIONS(ExportOrder)
};

QString Text(const std::string &bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
} // namespace

TagOrderRead ReadTagOrder(const Tdbf &dbf, const std::string &tag, bool russian,
                          std::vector<std::uint32_t> &order) {
    const TableForIndexes facts = TableFacts(dbf);
    // The tags' facts first, none walked; then the one asked for.
    const std::vector<IndexFileRead> listed =
        ReadTableIndexes(facts, false, [](const std::string &) { return false; });
    const std::optional<TagPlace> place = FindTag(listed, tag);
    if (!place) {
        QStringList shown;
        for (const std::string &name : TagNames(listed))
            shown << Text(name);
        return {2, shown.isEmpty() ? ExportOrder::tr("у таблицы %1 нет индексов, тега «%2» нет")
                                         .arg(Text(facts.Path), Text(tag))
                                   : ExportOrder::tr("у таблицы %1 нет тега «%2»; есть: %3")
                                         .arg(Text(facts.Path), Text(tag), shown.join(", "))};
    }
    const std::string name = listed[place->File].Tags[place->Tag].Name;
    std::vector<IndexFileRead> files =
        ReadTableIndexes(facts, false, [&name](const std::string &n) { return n == name; });
    if (place->File >= files.size() || place->Tag >= files[place->File].Tags.size())
        return {1, ExportOrder::tr("индекс %1 изменился во время чтения")
                       .arg(Text(listed[place->File].Path))};
    IndexTag &found = files[place->File].Tags[place->Tag];
    if (found.Problem != IndexProblem::None || !found.Walked)
        return {1, ExportOrder::tr("тег «%1» индекса %2 не прочесть: %3")
                       .arg(Text(found.Name), Text(files[place->File].Path),
                            QString::fromUtf8(IndexProblemText(found.Problem, russian)))};
    order = std::move(found.Order);
    return {};
}
