#include "window/PageGlyphs.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

FontsCoverFn FontsCover = InstalledFontsCover;

namespace {

struct ScriptFont {
    CodePage page;
    QFontDatabase::WritingSystem system;
    const char16_t *characters; // a few common letters of the script
    const char *package;
};

// Only these scripts lack glyphs in the fonts the viewer depends on.
constexpr const char *kCjkFont = "fonts-wqy-microhei";
const ScriptFont kScripts[] = {
    {CodePage::ShiftJis, QFontDatabase::Japanese, u"あカ漢字", kCjkFont},
    {CodePage::EucJp, QFontDatabase::Japanese, u"あカ漢字", kCjkFont},
    {CodePage::Gbk, QFontDatabase::SimplifiedChinese, u"中国语汉", kCjkFont},
    {CodePage::Big5, QFontDatabase::TraditionalChinese, u"中國語漢", kCjkFont},
    {CodePage::Win949, QFontDatabase::Korean, u"한글가나", kCjkFont},
    {CodePage::Win874, QFontDatabase::Thai, u"กขคำ", "fonts-tlwg-loma-otf"},
};

} // namespace

bool InstalledFontsCover(QFontDatabase::WritingSystem script, const QString &characters) {
    // The families said to write the script are few; each is taken only with
    // the characters themselves in it, as a family may claim a script in part.
    for (const QString &family : QFontDatabase::families(script)) {
        const QFontMetrics metrics{QFont(family)};
        bool all = true;
        for (const char32_t c : characters.toUcs4())
            all = all && metrics.inFontUcs4(c);
        if (all) return true;
    }
    return false;
}

QString MissingFontPackage(CodePage page) {
    for (const ScriptFont &script : kScripts)
        if (script.page == page)
            return FontsCover(script.system, QString::fromUtf16(script.characters))
                       ? QString()
                       : QString::fromLatin1(script.package);
    return {};
}
