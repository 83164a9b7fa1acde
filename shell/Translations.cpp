#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {
// Kept for as long as they are installed: the application only points at them.
std::unique_ptr<QTranslator> Own, Qts;

void Remove(std::unique_ptr<QTranslator> &t) {
    if (!t) return;
    QCoreApplication::removeTranslator(t.get());
    t.reset();
}
// Qt's own texts (its dialogs' buttons and labels) in the language, when
// Qt's translations are installed.
void InstallQtTranslation(const QString &language) {
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(qt.get());
    Qts = std::move(qt);
}
} // namespace

QStringList UserLanguages() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C) return {};
    return system.uiLanguages();
}

QString TranslationsFolder() {
    return QCoreApplication::applicationDirPath() + "/../share/dbfview/translations";
}

void RemoveTranslations() {
    Remove(Own);
    Remove(Qts);
}

QString InstallTranslations(const QStringList &languages, const QString &folder) {
    RemoveTranslations();
    QString spoken; // empty: the source texts
    for (const QString &tag : languages) {
        const QString language = tag.section('-', 0, 0).section('_', 0, 0).toLower();
        if (language == "ru") break;
        if (language != "uk" && language != "en") continue;
        auto own = std::make_unique<QTranslator>();
        if (!own->load("dbfview_" + language, folder)) break; // not installed: the source texts
        QCoreApplication::installTranslator(own.get());
        Own = std::move(own);
        spoken = language;
        break;
    }
    // Qt's dialogs and buttons speak as the window does: Russian beside the
    // source texts, under the C locale and any language not translated too.
    InstallQtTranslation(spoken.isEmpty() ? QStringLiteral("ru") : spoken);
    return spoken;
}
