// The rows in an index tag's order: the order submenu, the tag read and
// checked against the table when chosen, and the start in a tag's order.
// The open table draws the rows shown from the tag's records; a sort, the
// filter and the hiding of deleted records then work on them as on any rows.
#include "window/TForm1.h"

#include "index/KeyExpression.h"
#include "index/RecordKeys.h"
#include "table/dbf1.h"
#include "window/HandlerGuard.h"
#include "window/MessageBoxes.h"

#include <QActionGroup>
#include <QMenu>
#include <QTimer>

#include <chrono>

#include <filesystem>
#include <utility>

namespace {
QString ProblemText(IndexProblem problem) {
    switch (problem) {
    case IndexProblem::None:
        break;
    case IndexProblem::Missing:
        return TForm1::tr("файла нет");
    case IndexProblem::CannotOpen:
        return TForm1::tr("файл не открыть");
    case IndexProblem::TooShort:
        return TForm1::tr("файл короче своего заголовка");
    case IndexProblem::BadHeader:
        return TForm1::tr("заголовок не индексного файла");
    case IndexProblem::PastFile:
        return TForm1::tr("страница за концом файла");
    case IndexProblem::BadPage:
        return TForm1::tr("повреждённая страница");
    case IndexProblem::Loop:
        return TForm1::tr("страницы ссылаются по кругу");
    case IndexProblem::TooDeep:
        return TForm1::tr("дерево слишком глубокое");
    case IndexProblem::Shared:
        return TForm1::tr("страница другого тега");
    case IndexProblem::TooMany:
        return TForm1::tr("ключей больше, чем может быть");
    }
    return {};
}

QString FileName(const std::string &path) {
    return QString::fromLocal8Bit(std::filesystem::path(path).filename().string());
}

// Which tags a read walks: a file of one tag whatever its name (a single-tag
// file may store none), else the tag by its name.
std::function<bool(const std::string &)> WalkOnly(const IndexFileRead &file, std::size_t tag) {
    if (file.Tags.size() == 1) return {};
    return [name = file.Tags[tag].Name](const std::string &n) { return n == name; };
}
// The tag's keys compared with the keys its records give, where a record's
// key can be made (`check` holds what the record numbers gave). It reads the
// index file and the table itself, from copies of what it needs, so that it
// can run on a thread of its own.
TagCheck CompareTagKeys(TableForIndexes table, std::string indexPath, IndexFormat format,
                        std::size_t tagAt, std::function<bool(const std::string &)> walk,
                        std::string tablePath, std::string expression, TagCheck check) {
    if (!RecogniseKey(table, expression) && !KeyField(table, expression)) return check;
    IndexFileRead read =
        ReadIndexFile(indexPath, format, TableIndexOptions(table, true, std::move(walk)));
    Tdbf dbf;
    dbf.FFileName = tablePath;
    if (tagAt >= read.Tags.size() || !dbf.OpenShared()) return check;
    if (const auto made = RecordKeys(dbf, table, read.Tags[tagAt], format))
        CompareKeys(read.Tags[tagAt], made->Keys, made->Upper, check);
    return check;
}
} // namespace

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
            const QString why =
                file.Problem != IndexProblem::None ? ProblemText(file.Problem) : tr("тегов нет");
            NOrderMenu->addAction(tr("%1: %2").arg(FileName(file.Path), why))->setEnabled(false);
            continue;
        }
        for (std::size_t t = 0; t < file.Tags.size(); ++t) {
            const IndexTag &tag = file.Tags[t];
            QString caption = tr("%1 — %2").arg(IndexText(tag.Name), IndexText(tag.KeyExpression));
            if (tag.Problem != IndexProblem::None)
                caption = tr("%1 (%2)").arg(caption, ProblemText(tag.Problem));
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
                           .arg(FileName(listed.Path)));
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
    if (FKeyCheck.valid()) FOldKeyChecks.push_back(std::move(FKeyCheck));
    FKeyCheck = std::async(std::launch::async, CompareTagKeys, FIndexTable, listed.Path,
                           listed.Format, place.Tag, WalkOnly(listed, place.Tag), FTablePath,
                           FOrderTag->KeyExpression, check);
    FKeyCheckPlace = place;
    if (!FKeyCheckTimer) {
        FKeyCheckTimer = new QTimer(this);
        FKeyCheckTimer->setInterval(10);
        connect(FKeyCheckTimer, &QTimer::timeout, this,
                [this] { SafeCall(this, [&] { TakeKeyCheck(); }); });
    }
    FKeyCheckTimer->start();
    return true;
}

bool TForm1::CheckingKeys() const {
    return FKeyCheck.valid();
}

void TForm1::TakeKeyCheck() {
    auto ready = [](const std::future<TagCheck> &f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    // Checks of tags chosen before are dropped once they end.
    std::erase_if(FOldKeyChecks, ready);
    if (FKeyCheck.valid() && ready(FKeyCheck)) ShowTagCheck(FKeyCheckPlace, FKeyCheck.get());
    if (!FKeyCheck.valid() && FOldKeyChecks.empty()) FKeyCheckTimer->stop();
}

void TForm1::ShowTagCheck(TagPlace place, const TagCheck &check) {
    if (!FOrderTag || place.File >= FIndexFiles.size()) return;
    const IndexFileRead &listed = FIndexFiles[place.File];
    if (check.Wrong() == 0 && FOrderTag->Problem == IndexProblem::None) return;
    QStringList parts;
    if (check.PastTable)
        parts << tr("номеров записей за концом таблицы: %1 (они не показаны)").arg(check.PastTable);
    if (check.Repeated) parts << tr("записей, взятых второй раз: %1").arg(check.Repeated);
    if (check.Missing) parts << tr("записей, которых в теге нет: %1").arg(check.Missing);
    if (check.KeysDiffer) parts << tr("ключей не тех, что у записей: %1").arg(check.KeysDiffer);
    if (FOrderTag->Problem != IndexProblem::None)
        parts << tr("тег прочитан не весь: %1").arg(ProblemText(FOrderTag->Problem));
    QString text = check.Wrong() > 0
                       ? tr("Тег %1 файла %2 не сходится с таблицей: неверных ключей %3.")
                             .arg(IndexText(FOrderTag->Name), FileName(listed.Path))
                             .arg(check.Wrong())
                       : tr("Тег %1 файла %2 прочитан не весь.")
                             .arg(IndexText(FOrderTag->Name), FileName(listed.Path));
    text += "\n\n" + parts.join('\n') + "\n\n" +
            tr("Строки показаны в порядке, который даёт файл; индекс, видимо, устарел.");
    FMessages << text;
    if (isVisible()) ShowMessages();
}

void TForm1::RecordOrderClick(QObject *) {
    if (!ShowKeyedRows(nullptr, false)) return;
    FOrderTag.reset();
    // What a check of the tag would find is no longer to be said.
    if (FKeyCheck.valid()) FOldKeyChecks.push_back(std::move(FKeyCheck));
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
