// Why the table is read in the page in use, for the list's tooltip and the
// structure window: what the .cpg, the header, the text or the detector
// said, or that the user chose it.
#include "window/TForm1.h"

#include "text/PageFacts.h"
#include "window/PageGlyphs.h"

#include <QTextDocument>

namespace {

// The script a page writes, for the detector's reading ("Greek 1253"),
// as what the detector sees (accusative in the program's Russian).
QString ScriptName(CodePage page) {
    switch (FactsOf(page).Writes) {
    case Script::Cyrillic:
        return TForm1::tr("кириллицу");
    case Script::WesternLatin:
        return TForm1::tr("западную латиницу");
    case Script::CentralLatin:
        return TForm1::tr("центральноевропейскую латиницу");
    case Script::Baltic:
        return TForm1::tr("балтийскую латиницу");
    case Script::Greek:
        return TForm1::tr("греческое письмо");
    case Script::Turkish:
        return TForm1::tr("турецкую латиницу");
    case Script::Hebrew:
        return TForm1::tr("иврит");
    case Script::Arabic:
        return TForm1::tr("арабское письмо");
    case Script::Thai:
        return TForm1::tr("тайское письмо");
    case Script::Vietnamese:
        return TForm1::tr("вьетнамскую латиницу");
    case Script::Japanese:
        return TForm1::tr("японское письмо");
    case Script::Chinese:
        return TForm1::tr("китайское письмо");
    case Script::Korean:
        return TForm1::tr("корейское письмо");
    case Script::Unicode:
        break;
    }
    return TForm1::tr("Юникод");
}

QString HexByte(std::uint8_t b) {
    return "0x" + QString::number(b, 16).toUpper().rightJustified(2, '0');
}

// What the header's language byte or driver name says, and the page it
// names: "Заголовок говорит: 0x26 (DOS 866)"; empty when it says nothing.
QString HeaderSays(const PageChoice &c) {
    if (!c.Declared) {
        if (c.LanguageByte == 0) return {};
        return TForm1::tr("Заголовок говорит: %1 — кодировки с таким номером здесь нет")
            .arg(HexByte(c.LanguageByte));
    }
    if (!c.DriverName.empty())
        return TForm1::tr("Заголовок говорит: драйвер %1 (%2)")
            .arg(QString::fromLatin1(c.DriverName.c_str()), CodePageLabel(*c.Declared));
    const QString page = c.LanguageByte == kAnsiLanguageByte ? "ANSI, " + CodePageLabel(*c.Declared)
                                                             : CodePageLabel(*c.Declared);
    return TForm1::tr("Заголовок говорит: %1 (%2)").arg(HexByte(c.LanguageByte), page);
}

} // namespace

QString TForm1::PageToolTip() const {
    QString tip = tr("Кодировка текста: %1. %2").arg(CodePageLabel(FPage), PageReasonText());
    const QString package = MissingFontPackage(FPage);
    if (!package.isEmpty())
        tip += ' ' + tr("В установленных шрифтах нет знаков этой кодировки: чтобы текст не "
                        "показывался квадратами, установите пакет %1.")
                         .arg(package);
    // A .cpg's words may look like markup ("<!DOCTYPE html>"), which a
    // tooltip would render instead of showing.
    return Qt::mightBeRichText(tip) ? "<p>" + tip.toHtmlEscaped() + "</p>" : tip;
}

QString TForm1::PageReasonText() const {
    if (FPageChosen) return tr("Выбрана вручную.");
    const PageChoice &c = FPageChoice;
    // What was read first, then what chose the page when that was not it.
    QString header = HeaderSays(c);
    if (!header.isEmpty())
        header = c.Refuted ? tr("%1, но байта %2 в ней нет.").arg(header, HexByte(c.RefutingByte))
                           : header + ".";
    QString why;
    switch (c.Reason) {
    case PageReason::CpgFile:
        why = tr("Файл .cpg говорит: «%1».").arg(QString::fromUtf8(c.Cpg.c_str()));
        break;
    case PageReason::Utf8Text:
        why = tr("Текст читается как UTF-8.");
        break;
    case PageReason::WordsInText:
        why = tr("Слова текста читаются в %1.").arg(CodePageLabel(c.Page));
        break;
    case PageReason::LettersInText:
        why = tr("Буквы текста читаются в %1.").arg(CodePageLabel(c.Page));
        break;
    case PageReason::Header:
        if (c.Refined == PageChoice::Refinement::UkrainianLetters)
            why = tr("Украинские буквы в тексте: %1.").arg(CodePageLabel(c.Page));
        else if (c.Refined == PageChoice::Refinement::CyrillicWords)
            why = tr("Кириллические слова в тексте: %1.").arg(CodePageLabel(c.Page));
        else if (c.Refuted)
            why = tr("Ничто не говорит лучше.");
        break;
    case PageReason::Detector:
        why = tr("Детектор видит в тексте %1: %2 (буквами читается %3%).")
                  .arg(ScriptName(c.Page), CodePageLabel(c.Page))
                  .arg(c.Confidence);
        break;
    case PageReason::LatinText:
        why = tr("Текст написан латиницей, и её буквы с байтами за ASCII не читаются лучше ни в "
                 "одной кодировке: %1.")
                  .arg(CodePageLabel(c.Page));
        break;
    case PageReason::Default:
        why = tr("Ничто не говорит иного: кодировка по умолчанию.");
        break;
    }
    if (!header.isEmpty()) why = why.isEmpty() ? header : header + " " + why;
    if (c.CpgIgnored)
        why += " " + tr("Файл .cpg («%1») не называет кодировку и не учтён.")
                         .arg(QString::fromUtf8(c.Cpg.substr(0, 40).c_str()));
    return why;
}
