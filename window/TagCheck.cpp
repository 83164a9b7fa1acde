// A chosen tag checked against its table: its keys compared with the keys
// its records give, on a thread of their own, and what is wrong said in a box.
#include "window/TForm1.h"

#include "index/KeyExpression.h"
#include "index/RecordKeys.h"
#include "table/dbf1.h"
#include "window/HandlerGuard.h"
#include "window/TagChoice.h"

#include <QTimer>

#include <chrono>
#include <filesystem>

// An enumerator with no words of its own, None among them, leaves the switch and gives an empty
// string.
QString IndexProblemWords(IndexProblem problem) {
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

// Only the last part of the path is kept, so /data/ORDERS.NDX reads ORDERS.NDX. The bytes are
// decoded in the locale's encoding, for display and not for opening the file.
QString IndexFileName(const std::string &path) {
    return QString::fromLocal8Bit(std::filesystem::path(path).filename().string());
}

// A file with a single tag gets an empty function, as there is nothing to choose between.
// Otherwise the name is copied into the closure, which may therefore outlive `file`. `tag` must be
// a valid place in file.Tags.
std::function<bool(const std::string &)> WalkOnly(const IndexFileRead &file, std::size_t tag) {
    if (file.Tags.size() == 1) return {};
    return [name = file.Tags[tag].Name](const std::string &n) { return n == name; };
}

namespace {
// The tag's keys compared with the keys its records give, where a record's
// key can be made (`check` holds what the record numbers gave). It reads the
// index file and the table itself, from copies of what it needs, so that it
// can run on a thread of its own.
TagCheck CompareTagKeys(TableForIndexes table, std::string indexPath, IndexFormat format,
                        std::size_t tagAt, std::function<bool(const std::string &)> walk,
                        std::string tablePath, std::string expression, TagCheck check) {
    // With an expression that is neither recognised nor a field there are no keys to compare, so
    // neither file is read and the counts in `check` go back as they came.
    if (!RecogniseKey(table, expression) && !KeyField(table, expression)) return check;
    IndexFileRead read =
        ReadIndexFile(indexPath, format, TableIndexOptions(table, true, std::move(walk)));
    Tdbf dbf;
    dbf.FFileName = tablePath;
    // The index file is read afresh here and may hold fewer tags than when it was listed, hence
    // the bounds test before Tags is indexed.
    if (tagAt >= read.Tags.size() || !dbf.OpenShared()) return check;
    if (const auto made = RecordKeys(dbf, table, read.Tags[tagAt], format))
        CompareKeys(read.Tags[tagAt], made->Keys, made->Upper, check);
    return check;
}
} // namespace

// Needs FOrderTag set and `place` valid in FIndexFiles, as neither is tested here.
void TForm1::CheckKeysLater(TagPlace place, const TagCheck &numbers) {
    const IndexFileRead &listed = FIndexFiles[place.File];
    // The future of a std::async thread waits for that thread when it is destroyed or assigned
    // over, which would freeze the window; the running check is set aside instead.
    if (FKeyCheck.valid()) FOldKeyChecks.push_back(std::move(FKeyCheck));
    // launch::async rules out a deferred task, which would never report ready to the polling. The
    // arguments are copied before the thread starts, so a later change of FIndexFiles or FOrderTag
    // does not reach it.
    FKeyCheck = std::async(std::launch::async, CompareTagKeys, FIndexTable, listed.Path,
                           listed.Format, place.Tag, WalkOnly(listed, place.Tag), FTablePath,
                           FOrderTag->KeyExpression, numbers);
    FKeyCheckPlace = place;
    if (!FKeyCheckTimer) {
        FKeyCheckTimer = new QTimer(this);
        FKeyCheckTimer->setInterval(10);
        connect(FKeyCheckTimer, &QTimer::timeout, this,
                [this] { SafeCall(this, [&] { TakeKeyCheck(); }); });
    }
    FKeyCheckTimer->start();
}

// The timer is left running, so that TakeKeyCheck can clear the check away once its thread ends.
void TForm1::DropKeyCheck() {
    if (FKeyCheck.valid()) FOldKeyChecks.push_back(std::move(FKeyCheck));
}

// True from CheckKeysLater until the result is taken or dropped; checks set aside in FOldKeyChecks
// do not count.
bool TForm1::CheckingKeys() const {
    return FKeyCheck.valid();
}

void TForm1::TakeKeyCheck() {
    auto ready = [](const std::future<TagCheck> &f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    // Checks of tags chosen before are dropped once they end.
    std::erase_if(FOldKeyChecks, ready);
    // get() leaves FKeyCheck invalid before ShowTagCheck runs, so a timer tick while a box is open
    // cannot take the same result twice.
    if (FKeyCheck.valid() && ready(FKeyCheck)) ShowTagCheck(FKeyCheckPlace, FKeyCheck.get());
    if (!FKeyCheck.valid() && FOldKeyChecks.empty()) FKeyCheckTimer->stop();
}

void TForm1::ShowTagCheck(TagPlace place, const TagCheck &check) {
    if (!FOrderTag || place.File >= FIndexFiles.size()) return;
    const IndexFileRead &listed = FIndexFiles[place.File];
    // A tag can match as far as it was read and still be incomplete, so silence needs both no
    // wrong keys and no problem in the walk.
    if (check.Wrong() == 0 && FOrderTag->Problem == IndexProblem::None) return;
    QStringList parts;
    if (check.PastTable)
        parts << tr("номеров записей за концом таблицы: %1 (они не показаны)").arg(check.PastTable);
    if (check.Repeated) parts << tr("записей, взятых второй раз: %1").arg(check.Repeated);
    if (check.Missing) parts << tr("записей, которых в теге нет: %1").arg(check.Missing);
    if (check.KeysDiffer) parts << tr("ключей не тех, что у записей: %1").arg(check.KeysDiffer);
    if (FOrderTag->Problem != IndexProblem::None)
        parts << tr("тег прочитан не весь: %1").arg(IndexProblemWords(FOrderTag->Problem));
    QString text = check.Wrong() > 0
                       ? tr("Тег %1 файла %2 не сходится с таблицей: неверных ключей %3.")
                             .arg(IndexText(FOrderTag->Name), IndexFileName(listed.Path))
                             .arg(check.Wrong())
                       : tr("Тег %1 файла %2 прочитан не весь.")
                             .arg(IndexText(FOrderTag->Name), IndexFileName(listed.Path));
    text += "\n\n" + parts.join('\n') + "\n\n" +
            tr("Строки показаны в порядке, который даёт файл; индекс, видимо, устарел.");
    // While the window is not yet visible the text only waits in FMessages, for a later
    // ShowMessages.
    FMessages << text;
    if (isVisible()) ShowMessages();
}
