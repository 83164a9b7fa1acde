// The code page the table's text is read in: the "OEM" and "Win" switches
// move between the two pages of a pair, the list beside them offers every
// page, and the number separators are written in the page in use.
#include "window/TForm1.h"

#include "text/MultiByte.h"
#include "text/NumberText.h"
#include "window/NumberSeparators.h"
#include "window/PageList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalBlocker>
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
    WriteSeparatorsFor(CellPage(page));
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
    return tr("Кодировка текста: %1. %2").arg(CodePageLabel(FPage), PageReasonText());
}

QString TForm1::PageReasonText() const {
    QString why;
    if (FPageChosen) {
        why = tr("Выбрана вручную.");
    } else {
        switch (FPageReason) {
        case PageReason::CpgFile:
            why = tr("Так сказано в файле .cpg рядом с таблицей.");
            break;
        case PageReason::Utf8Text:
            why = tr("Текст таблицы записан в UTF-8.");
            break;
        case PageReason::WordsInText:
            why = tr("Слова в тексте таблицы читаются в этой кодировке.");
            break;
        case PageReason::Header:
            why = tr("Так сказано в заголовке таблицы.");
            break;
        case PageReason::Default:
            why = tr("Таблица не говорит иного.");
            break;
        }
    }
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
