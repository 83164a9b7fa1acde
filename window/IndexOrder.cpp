// The rows in an index tag's order: the order submenu, the tag read and
// checked against the table when chosen, and the start in a tag's order.
// The open table draws the rows shown from the tag's records; a sort, the
// filter and the hiding of deleted records then work on them as on any rows.
#include "window/TForm1.h"

#include "window/HandlerGuard.h"
#include "window/MessageBoxes.h"
#include "window/TagChoice.h"

#include <QActionGroup>
#include <QMenu>

#include <utility>

QString TForm1::IndexText(const std::string &bytes) const {
    std::u16string text;
    AppendPageText(FPage, bytes, text);
    return QString::fromStdU16String(text);
}

void TForm1::FindIndexes(const Tdbf &dbf) {
    FOrderTag.reset();
    FIndexTable = TableFacts(dbf);
    // Their headers alone: a tag's order is walked when it is chosen.
    FIndexFiles = ReadTableIndexes(FIndexTable, false, [](const std::string &) { return false; });
}

void TForm1::FillOrderMenu() {
    NOrderMenu->clear();
    auto *group = new QActionGroup(NOrderMenu);
    const std::shared_ptr<const KeyedRows> &keyed = FTable.View().Keyed;
    QAction *record = NOrderMenu->addAction(tr("порядок записей"));
    record->setCheckable(true);
    record->setChecked(!keyed);
    group->addAction(record);
    connect(record, &QAction::triggered, this,
            [this] { RunHandler(&TForm1::RecordOrderClick, NOrderMenu); });
    if (FIndexFiles.empty()) {
        NOrderMenu->addAction(tr("индексных файлов нет"))->setEnabled(false);
        return;
    }
    for (std::size_t f = 0; f < FIndexFiles.size(); ++f) {
        const IndexFileRead &file = FIndexFiles[f];
        NOrderMenu->addSeparator();
        if (file.Problem != IndexProblem::None || file.Tags.empty()) {
            const QString why = file.Problem != IndexProblem::None ? IndexProblemWords(file.Problem)
                                                                   : tr("тегов нет");
            NOrderMenu->addAction(tr("%1: %2").arg(IndexFileName(file.Path), why))
                ->setEnabled(false);
            continue;
        }
        for (std::size_t t = 0; t < file.Tags.size(); ++t) {
            const IndexTag &tag = file.Tags[t];
            QString caption = tr("%1 — %2").arg(IndexText(tag.Name), IndexText(tag.KeyExpression));
            if (tag.Problem != IndexProblem::None)
                caption = tr("%1 (%2)").arg(caption, IndexProblemWords(tag.Problem));
            QAction *item = NOrderMenu->addAction(caption);
            item->setCheckable(true);
            // A tag whose header could not be read has no order to show.
            item->setEnabled(tag.Problem == IndexProblem::None);
            item->setChecked(keyed && FOrderTag && FOrderPlace.File == f && FOrderPlace.Tag == t);
            group->addAction(item);
            connect(item, &QAction::triggered, this,
                    [this, place = TagPlace{f, t}] { SafeCall(this, [&] { ChooseTag(place); }); });
        }
    }
}

bool TForm1::ChooseTag(TagPlace place, bool keepSort) {
    if (place.File >= FIndexFiles.size() || place.Tag >= FIndexFiles[place.File].Tags.size())
        return false;
    const IndexFileRead &listed = FIndexFiles[place.File];
    IndexFileRead read =
        ReadIndexFile(listed.Path, listed.Format,
                      TableIndexOptions(FIndexTable, false, WalkOnly(listed, place.Tag)));
    if (place.Tag >= read.Tags.size()) {
        ShowMessageBox(this, false,
                       tr("Индексный файл %1 изменился: прочитайте таблицу заново (F5).")
                           .arg(IndexFileName(listed.Path)));
        return false;
    }
    auto tag = std::make_shared<IndexTag>(std::move(read.Tags[place.Tag]));
    const TagCheck check = CheckTag(*tag, FTable.RecordRows());
    auto keyed = std::make_shared<KeyedRows>();
    keyed->Tag = tag->Name;
    keyed->KeyExpression = tag->KeyExpression;
    keyed->ForExpression = tag->ForExpression;
    keyed->Records = std::shared_ptr<const std::vector<std::uint32_t>>(tag, &tag->Order);
    const bool shown = ShowKeyedRows(std::move(keyed), keepSort);
    if (!shown) return false;
    FOrderTag = std::move(tag);
    FOrderPlace = place;
    FOrderFormat = listed.Format;
    // The keys are read again and compared on a thread of their own: the
    // rows are on the screen meanwhile, and the window takes events.
    CheckKeysLater(place, check);
    return true;
}

void TForm1::RecordOrderClick(QObject *) {
    if (!ShowKeyedRows(nullptr, false)) return;
    FOrderTag.reset();
    // What a check of the tag would find is no longer to be said.
    DropKeyCheck();
}

bool TForm1::ChooseTagAgain() {
    RowView &view = FTable.View();
    if (!view.Keyed) return false;
    // The tag at the place it was, or else the first of its name.
    const TagPlace was = FOrderPlace;
    if (was.File < FIndexFiles.size() && was.Tag < FIndexFiles[was.File].Tags.size() &&
        FIndexFiles[was.File].Tags[was.Tag].Name == view.Keyed->Tag)
        return ChooseTag(was, true);
    if (const auto place = FindTag(FIndexFiles, view.Keyed->Tag)) return ChooseTag(*place, true);
    view.Keyed.reset();
    return false;
}

void TForm1::ChooseStartOrder() {
    if (FStartOrder.empty()) return;
    // Opened in a tag's order, the window starts at its first key.
    if (const auto place = FindTag(FIndexFiles, FStartOrder); place && ChooseTag(*place)) {
        Grid->SetRow(Grid->FixedRows());
        GridClick(Grid);
    }
}
