// The number text's separators: the user's, as Qt's locale gives them, and
// written as bytes of the code page the cells are in.
#pragma once

#include "text/CodePage.h"
#include "text/NumberFormat.h"

#include <QLocale>

#include <string>

struct LocaleSeparators {
    std::u16string Decimal, Group;
};
LocaleSeparators SeparatorsOf(const QLocale &locale);
// The format with the separators written as bytes of the page: a separator the
// page cannot write in one byte becomes a blank (group) or a full stop (decimal).
NumberFormat WithSeparators(NumberFormat format, const LocaleSeparators &separators, CodePage page);
