#include "window/NumberSeparators.h"

#include "text/NumberText.h"

#include <optional>
#include <string>

namespace {

std::optional<std::u16string> TakenDecimal, TakenGroup;

char ByteOf(const std::u16string &separator, CodePage page, char otherwise) {
    std::string bytes;
    if (EncodeInPage(page, separator, bytes) && bytes.size() == 1) return bytes[0];
    return otherwise;
}

} // namespace

void TakeSeparators(const QLocale &locale) {
    TakenDecimal = locale.decimalPoint().toStdU16String();
    TakenGroup = locale.groupSeparator().toStdU16String();
    WriteSeparatorsFor(CodePage::Win1251);
}

void ForgetSeparators() {
    TakenDecimal.reset();
    TakenGroup.reset();
}

void WriteSeparatorsFor(CodePage page) {
    if (!TakenDecimal || !TakenGroup) return;
    DecimalSeparator = ByteOf(*TakenDecimal, page, '.');
    ThousandSeparator = ByteOf(*TakenGroup, page, ' ');
}
