#include "shell/ExportOrder.h"

#include "index/IndexFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>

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
    // Its file alone read again, that tag walked: a single-tag file's tag
    // goes by its base name and asks to be walked without a name.
    const IndexFileRead &in = listed[place->File];
    const std::string name = in.Tags[place->Tag].Name;
    IndexReadOptions options;
    options.WalkTag = [&name](const std::string &n) { return n == name || n.empty(); };
    // Room for a tag that lies about its table, not for one that packs a key
    // in every byte of a damaged file.
    options.MostKeys =
        static_cast<std::uint64_t>(std::max<std::int64_t>(facts.RecordCount, 0)) * 2 +
        (std::uint64_t{1} << 20);
    IndexFileRead file = ReadIndexFile(in.Path, in.Format, options);
    if (place->Tag >= file.Tags.size())
        return {1, ExportOrder::tr("индекс %1 изменился во время чтения").arg(Text(in.Path))};
    IndexTag &found = file.Tags[place->Tag];
    if (found.Problem != IndexProblem::None || !found.Walked)
        return {1, ExportOrder::tr("тег «%1» индекса %2 не прочесть: %3")
                       .arg(Text(name), Text(in.Path),
                            QString::fromUtf8(IndexProblemText(found.Problem, russian)))};
    order = std::move(found.Order);
    return {};
}
