// Whether an installed font draws the letters of a page's script: the East
// Asian and Thai ones come in font packages of their own, and without one
// the table's text shows as boxes.
#pragma once

#include "text/CodePage.h"

#include <QFontDatabase>
#include <QString>

// Whether some installed font of the script holds every one of the
// characters; the tests put in fonts of their own choosing.
using FontsCoverFn = bool (*)(QFontDatabase::WritingSystem script, const QString &characters);
extern FontsCoverFn FontsCover;
bool InstalledFontsCover(QFontDatabase::WritingSystem script, const QString &characters);

// The Debian package whose font draws the page's script, when no installed
// font does; empty when one does, or when the page's letters are in every
// installation's fonts.
QString MissingFontPackage(CodePage page);
