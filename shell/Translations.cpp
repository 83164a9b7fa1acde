#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {
// Qt 6 asks for the file dialog's words of a file's type ("Folder", "Drive",
// "Unknown") under a context its translations do not have yet; they have
// them under the file dialog's own, where Qt 5 asked for them.
class MovedQtWords : public QTranslator {
  public:
    explicit MovedQtWords(const QTranslator &qt) : FQt(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override {
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        const QString moved = FQt.translate("QFileDialog", source, disambiguation, n);
        return moved.isEmpty() ? FQt.translate("QFileDialog", source, nullptr, n) : moved;
    }

  private:
    const QTranslator &FQt;
};

// Kept for as long as they are installed: the application only points at them.
std::unique_ptr<QTranslator> Own, Qts, Moved;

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
    Moved = std::make_unique<MovedQtWords>(*Qts);
    QCoreApplication::installTranslator(Moved.get());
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
    Remove(Moved); // before the translation it reads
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
