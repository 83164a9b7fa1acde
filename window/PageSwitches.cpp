// The page the table's text is read in: the "OEM" and "Win" switches move
// between the DOS and the Windows page of a pair, the list beside them
// offers every page, and the field names and number separators follow the
// page in use.
#include "window/TForm1.h"

#include "text/MultiByte.h"
#include "text/PageFacts.h"
#include "window/NumberSeparators.h"
#include "window/PageList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

QString CodePageLabel(CodePage page) {
    // The pages named by a word have the word in the reader's language.
    const QString name =
        page == CodePage::Mazovia     ? QCoreApplication::translate("CodePages", "Мазовия")
        : page == CodePage::Kamenicky ? QCoreApplication::translate("CodePages", "Каменицкий")
                                      : QString::fromUtf8(CodePageName(page));
    switch (FactsOf(page).Side) {
    case Switch::Dos:
        return "DOS " + name;
    case Switch::Windows:
        return "Win " + name;
    case Switch::None:
        break;
    }
    return name;
}

void TForm1::UsePage(CodePage page) {
    FPage = page;
    const PageFacts &facts = FactsOf(page);
    if (facts.Side == Switch::Dos) {
        FDosPage = page;
        FWinPage = facts.Pair;
    } else if (facts.Side == Switch::Windows) {
        // The DOS page in use stays while it is one of this page's pair.
        if (WindowsPartner(FDosPage) != page) FDosPage = facts.Pair;
        FWinPage = page;
    }
    // A page with no DOS and Windows pair leaves the switches nothing to do.
    const bool paired = facts.Side != Switch::None;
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
        RadioButton1->setChecked(facts.Side == Switch::Dos);
        RadioButton2->setChecked(facts.Side == Switch::Windows);
        RadioButton1->setAutoExclusive(true);
        RadioButton2->setAutoExclusive(true);
        ComboBox1->setCurrentIndex(PageListIndex(ComboBox1, page));
    }
    ComboBox1->setToolTip(PageToolTip());
    FTable.SetPage(CellPage(page));
    Grid->viewport()->update();
    if (FLocaleSeparators)
        FTable.SetNumbers(WithSeparators(FTable.Numbers(), *FLocaleSeparators, CellPage(page)));
    ShowFieldNames();
}

void TForm1::ShowFieldNames() {
    // A name is shown as stored, unconverted, but for a page decoded to
    // UTF-8, whose cells then hold UTF-8 too.
    const MultiByteDecoder *decoder = DecoderOf(FPage);
    std::string name;
    for (int i = 0; i < static_cast<int>(FTable.Columns().size()); ++i) {
        name.clear();
        if (decoder)
            decoder->Append(FTable.Columns()[i].Name, name);
        else
            name = FTable.Columns()[i].Name;
        if (FTable.Cell(i, 0) != name) FTable.SetCell(i, 0, name);
    }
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
