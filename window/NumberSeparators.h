// The number text's separators: the user's, as Qt's locale gives them, and
// written as bytes of the code page the cells are in.
#pragma once

#include "text/CodePage.h"

#include <QLocale>

// Takes the decimal and group separators of the locale (the program's start
// gives the user's); until then the bytes the number text holds are kept.
void TakeSeparators(const QLocale &locale);
// Writes the separators taken as bytes of the page: a separator the page
// cannot write in one byte becomes a blank (group) or a full stop (decimal).
void WriteSeparatorsFor(CodePage page);
// Forgets the separators taken: the bytes the number text holds are kept
// again, as before any TakeSeparators (a test that took a locale's ends so).
void ForgetSeparators();
