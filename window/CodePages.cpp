// The code page the table's text is read in: the "OEM" and "Win" switches
// move between the two pages of a pair, the list beside them offers every
// page, and the number separators are written in the page in use.
#include "window/TForm1.h"

#include "text/MultiByte.h"
#include "text/NumberText.h"
#include "window/NumberSeparators.h"
#include "window/PageGlyphs.h"
#include "window/PageList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

namespace {

// The DOS page a Windows page pairs with when no DOS page was in use.
CodePage DosPartner(CodePage win) {
    switch (win) {
    case CodePage::Win1252:
        return CodePage::Dos850;
    case CodePage::Win1250:
        return CodePage::Dos852;
    case CodePage::Win1251:
        return CodePage::DosCyrillic;
    default:
        // Of the others, the first DOS page that pairs with it.
        for (int i = 0; i < kCodePageCount; ++i) {
            const auto dos = static_cast<CodePage>(i);
            if (IsDosPage(dos) && WindowsPartner(dos) == win) return dos;
        }
        return CodePage::DosCyrillic;
    }
}

// The Windows pages, each the partner of its DOS pages.
bool IsWindowsPage(CodePage page) {
    if (IsDosPage(page)) return false;
    for (int i = 0; i < kCodePageCount; ++i) {
        const auto dos = static_cast<CodePage>(i);
        if (IsDosPage(dos) && WindowsPartner(dos) == page) return true;
    }
    return false;
}

} // namespace

QString CodePageLabel(CodePage page) {
    // The pages named by a word have the word in the reader's language.
    const QString name =
        page == CodePage::Mazovia     ? QCoreApplication::translate("CodePages", "Мазовия")
        : page == CodePage::Kamenicky ? QCoreApplication::translate("CodePages", "Каменицкий")
                                      : QString::fromUtf8(CodePageName(page));
    if (IsDosPage(page)) return "DOS " + name;
    if (IsWindowsPage(page)) return "Win " + name;
    return name;
}

void TForm1::UsePage(CodePage page) {
    FPage = page;
    if (IsDosPage(page)) {
        FDosPage = page;
        FWinPage = WindowsPartner(page);
    } else if (IsWindowsPage(page)) {
        if (WindowsPartner(FDosPage) != page) FDosPage = DosPartner(page);
        FWinPage = page;
    }
    // A page with no DOS and Windows pair leaves the switches nothing to do.
    const bool paired = IsDosPage(page) || IsWindowsPage(page);
    RadioButton1->setEnabled(paired);
    RadioButton2->setEnabled(paired);
    RadioButton1->setToolTip(paired ? tr("Текст таблицы в кодировке DOS")
                                    : tr("У этой кодировки нет пары DOS/Windows"));
    RadioButton2->setToolTip(paired ? tr("Текст таблицы в кодировке Windows")
                                    : tr("У этой кодировки нет пары DOS/Windows"));
    {
        const QSignalBlocker b1(RadioButton1), b2(RadioButton2), b3(ComboBox1);
        // Neither switch is on for a page without a pair: exclusive buttons
        // cannot all be off, so they stop being exclusive for the moment.
        RadioButton1->setAutoExclusive(false);
        RadioButton2->setAutoExclusive(false);
        RadioButton1->setChecked(IsDosPage(page));
        RadioButton2->setChecked(IsWindowsPage(page));
        RadioButton1->setAutoExclusive(true);
        RadioButton2->setAutoExclusive(true);
        ComboBox1->setCurrentIndex(PageListIndex(ComboBox1, page));
    }
    ComboBox1->setToolTip(PageToolTip());
    Grid->SetTextPage(CellPage(page));
    if (FLocaleSeparators) FNumbers = WithSeparators(FNumbers, *FLocaleSeparators, CellPage(page));
    ShowFieldNames();
}

void TForm1::ShowFieldNames() {
    // A name is shown as stored, as the Parts' tables have it, but for a
    // page decoded to UTF-8, whose cells then hold UTF-8 too.
    const MultiByteDecoder *decoder = DecoderOf(FPage);
    std::string name;
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
        name.clear();
        if (decoder)
            decoder->Append(FColumns[i].Name, name);
        else
            name = FColumns[i].Name;
        if (Grid->Cell(i, 0) != name) Grid->SetCell(i, 0, name);
    }
}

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

namespace {

// The script a page writes, for the detector's reading ("Greek 1253"),
// as what the detector sees (accusative in the program's Russian).
QString ScriptName(CodePage page) {
    switch (WindowsPartner(page)) {
    case CodePage::Win1251:
    case CodePage::Koi8U:
    case CodePage::Koi8R:
    case CodePage::Iso8859_5:
        return TForm1::tr("кириллицу");
    case CodePage::Win1252:
    case CodePage::Iso8859_1:
    case CodePage::Iso8859_15:
        return TForm1::tr("западную латиницу");
    case CodePage::Win1250:
    case CodePage::Iso8859_2:
        return TForm1::tr("центральноевропейскую латиницу");
    case CodePage::Win1257:
        return TForm1::tr("балтийскую латиницу");
    case CodePage::Win1253:
    case CodePage::Iso8859_7:
        return TForm1::tr("греческое письмо");
    case CodePage::Win1254:
        return TForm1::tr("турецкую латиницу");
    case CodePage::Win1255:
        return TForm1::tr("иврит");
    case CodePage::Win1256:
        return TForm1::tr("арабское письмо");
    case CodePage::Win874:
        return TForm1::tr("тайское письмо");
    case CodePage::Win1258:
        return TForm1::tr("вьетнамскую латиницу");
    case CodePage::ShiftJis:
    case CodePage::EucJp:
        return TForm1::tr("японское письмо");
    case CodePage::Gbk:
    case CodePage::Big5:
        return TForm1::tr("китайское письмо");
    case CodePage::Win949:
        return TForm1::tr("корейское письмо");
    default:
        return TForm1::tr("Юникод");
    }
}

QString HexByte(std::uint8_t b) {
    return "0x" + QString::number(b, 16).toUpper().rightJustified(2, '0');
}

} // namespace

namespace {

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

void TForm1::ComboBox1Change(QObject *) {
    CodePage page;
    if (!PageAt(ComboBox1, ComboBox1->currentIndex(), page)) return;
    FPageChosen = true;
    UsePage(page);
    ReloadCells();
    // Back to the table, to read it in the page chosen, once the list's
    // popup has given the focus back to the list.
    QTimer::singleShot(0, Grid, [this] { Grid->setFocus(); });
}
