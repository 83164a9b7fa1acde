// A field type's name and a name in the table's page, for the structure window.
#include "window/StructureNames.h"

#include "text/MultiByte.h"

#include <QCoreApplication>

namespace {

// The name is the translation context: the structure window's own file declares a struct of the
// same name, so both look their texts up under "Structure", and a rename here would lose this
// file's translations.
struct Structure {
    Q_DECLARE_TR_FUNCTIONS(Structure)
};

} // namespace

QString FieldTypeName(char type, std::uint8_t version, TDbfLayout layout) {
    const bool fox = IsVisualFoxPro(version);
    switch (type) {
    case 'C':
        return Structure::tr("символьное");
    case 'N':
        return Structure::tr("числовое");
    case 'F':
        return Structure::tr("с плавающей точкой");
    case 'L':
        return Structure::tr("логическое");
    case 'D':
        return Structure::tr("дата");
    case 'M':
        return Structure::tr("мемо");
    case 'G':
        return Structure::tr("OLE-объект");
    case 'P':
        return Structure::tr("картинка");
    // The letter alone does not settle this type: a Visual FoxPro version byte makes it a double,
    // any other a binary memo.
    case 'B':
        return fox ? Structure::tr("двойной точности") : Structure::tr("двоичное мемо");
    case 'I':
        return Structure::tr("целое");
    case '+':
        return Structure::tr("автоприращение");
    case 'O':
        // Outside the dBASE 7 layout the letter gets no name, just like an unknown one.
        return layout == TDbfLayout::DBase7 ? Structure::tr("двойной точности") : QString();
    case 'Y':
        return Structure::tr("денежное");
    case 'T':
        return Structure::tr("дата и время");
    case '@':
        return Structure::tr("отметка времени");
    case 'V':
        return Structure::tr("переменной длины");
    case 'Q':
        return Structure::tr("двоичное переменной длины");
    case 'W':
        return Structure::tr("двоичный объект");
    case '0':
        return Structure::tr("флаги NULL");
    default:
        return {};
    }
}

QString PageText(std::string_view bytes, CodePage page) {
    std::u16string text;
    // A page that DecodedToUtf8 accepts is used as it is; any other is first mapped through
    // CellPage.
    AppendPageText(DecodedToUtf8(page) ? page : CellPage(page), bytes, text);
    return QString::fromStdU16String(text);
}

QString TypeWithName(char type, std::uint8_t version, TDbfLayout layout) {
    const QString name = FieldTypeName(type, version, layout);
    // Without a name the letter stands alone, with no trailing space.
    return QString(QChar::fromLatin1(type)) + (name.isEmpty() ? QString() : " " + name);
}

QString HexByte(unsigned v) {
    // Upper-casing the digits also raises the prefix's x, so it is put back: 10 gives 0x0a, then
    // 0X0A, then 0x0A. Two digits are the least, not the most: 256 gives 0x100.
    return QStringLiteral("0x%1").arg(v, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
}
