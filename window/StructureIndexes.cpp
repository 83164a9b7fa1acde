// The structure window's index section: each index file found for the table,
// its format and role, and its tags, each with the number of keys its walk
// gave; a file or tag that cannot be read says why.
#include "window/StructureIndexes.h"

#include "index/IndexFiles.h"
#include "table/dbf1.h"
#include "text/FileNameText.h"
#include "text/PathParts.h"
#include "window/StructureNames.h"
#include "window/TagChoice.h"

#include <QCoreApplication>

namespace {

struct StructureIndexes {
    Q_DECLARE_TR_FUNCTIONS(StructureIndexes)
};

// A cell of what a file says of itself: a damaged one may put a tab, a line
// break or a NUL in a name, which would break the lines apart.
QString Cell(QString text) {
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(' ');
    return text;
}

// The key's type letter and its name; a byte no writer puts there, in hex.
QString KeyTypeText(char type, const Tdbf &dbf) {
    const auto byte = static_cast<unsigned char>(type);
    if (byte > 0x20 && byte < 0x7F) return TypeWithName(type, dbf.FHeader.Version, dbf.FLayout);
    return HexByte(byte);
}

QString YesNo(bool yes) {
    return yes ? StructureIndexes::tr("да") : StructureIndexes::tr("нет");
}

// "T.CDX (CDX, структурный)", and what keeps it from being read.
QString FileLine(const IndexFileRead &file, bool production) {
    QString what = QString::fromLatin1(IndexFormatName(file.Format));
    if (production)
        what += ", " + (file.Format == IndexFormat::Mdx ? StructureIndexes::tr("производственный")
                                                        : StructureIndexes::tr("структурный"));
    QString line = StructureIndexes::tr("Индексный файл") + '\t' +
                   Cell(QString::fromStdString(ReadableFileName(SplitPath(file.Path).Name))) +
                   " (" + what + ")";
    if (file.Problem != IndexProblem::None)
        line += ": " + IndexProblemWords(file.Problem);
    else if (file.Tags.empty())
        line += ": " + StructureIndexes::tr("тегов нет");
    return line;
}

} // namespace

QStringList IndexStructureLines(const Tdbf &dbf, CodePage page) {
    const TableForIndexes table = TableFacts(dbf);
    const std::vector<IndexFileRead> files = ReadTableIndexes(table);
    QStringList lines;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const IndexFileRead &file = files[f];
        lines << QString();
        // The file the header's flag names is listed first.
        lines << FileLine(file, f == 0 && table.HasProduction);
        if (file.Tags.empty()) continue;
        // Each column under one of the fields' of a like width, the
        // expressions, the long cells, last: the fields take no width from them.
        lines
            << QStringList{StructureIndexes::tr("Тег"),        StructureIndexes::tr("Ключей"),
                           StructureIndexes::tr("Тип"),        StructureIndexes::tr("Длина"),
                           StructureIndexes::tr("Уникальный"), StructureIndexes::tr("По убыванию"),
                           StructureIndexes::tr("Ключ"),       StructureIndexes::tr("Условие FOR")}
                   .join('\t');
        for (const IndexTag &tag : file.Tags) {
            QStringList cells{Cell(PageText(tag.Name, page)),
                              QString::number(tag.Order.size()),
                              KeyTypeText(tag.KeyType, dbf),
                              QString::number(tag.KeyLength),
                              YesNo(tag.Unique),
                              YesNo(tag.Descending),
                              Cell(PageText(tag.KeyExpression, page)),
                              Cell(PageText(tag.ForExpression, page))};
            if (tag.Problem != IndexProblem::None)
                cells << StructureIndexes::tr("прочитан не весь: %1")
                             .arg(IndexProblemWords(tag.Problem));
            lines << cells.join('\t');
        }
    }
    return lines;
}
