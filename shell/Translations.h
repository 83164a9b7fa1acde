// The user's language for the window's captions, menu items and messages.
// The Russian texts are the source: Russian, the C locale and any language
// without a translation get them as they are.
#pragma once

#include <QString>
#include <QStringList>

// The languages the user asked for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// most wanted first; none under the C locale, where LANGUAGE is not heeded
// either, as in every program translated with gettext.
QStringList UserLanguages();
// Where the .qm files are: share/dbfview/translations beside the program's
// bin folder, which holds for the installed program and the build tree alike.
QString TranslationsFolder();
// Installs the translation of the first of `languages` the program speaks,
// Russian (the source) ending the search, in place of any installed before;
// Qt's own dialogs follow, in Russian wherever the source texts show, when
// Qt's translation is there. Returns the language installed ("uk", "en"), or
// an empty string for the source texts.
QString InstallTranslations(const QStringList &languages,
                            const QString &folder = TranslationsFolder());
// Takes out every translation installed above: the source texts beside Qt's
// own English ones.
void RemoveTranslations();
