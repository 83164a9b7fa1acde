#include "window/NumberSeparators.h"

#include "window/TForm1.h"

namespace {

char ByteOf(const std::u16string &separator, CodePage page, char otherwise) {
    std::string bytes;
    if (EncodeInPage(page, separator, bytes) && bytes.size() == 1) return bytes[0];
    return otherwise;
}

} // namespace

LocaleSeparators SeparatorsOf(const QLocale &locale) {
    return {locale.decimalPoint().toStdU16String(), locale.groupSeparator().toStdU16String()};
}

NumberFormat WithSeparators(NumberFormat format, const LocaleSeparators &separators,
                            CodePage page) {
    format.DecimalSeparator = ByteOf(separators.Decimal, page, '.');
    format.ThousandSeparator = ByteOf(separators.Group, page, ' ');
    return format;
}

void TForm1::TakeSeparators(const QLocale &locale) {
    FLocaleSeparators = SeparatorsOf(locale);
    FTable.SetNumbers(WithSeparators(FTable.Numbers(), *FLocaleSeparators, CellPage(FPage)));
}
