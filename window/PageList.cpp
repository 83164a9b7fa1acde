#include "window/PageList.h"

#include "text/PageFacts.h"
#include "window/TForm1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStandardItemModel>

#include <optional>

namespace {

constexpr int kKeysRole = Qt::UserRole + 1; // the texts typing finds a page by

// The list's group headings, one a script, in the scripts' order.
constexpr const char *kHeadings[] = {
    QT_TRANSLATE_NOOP("PageList", "Кириллица"),
    QT_TRANSLATE_NOOP("PageList", "Западноевропейские"),
    QT_TRANSLATE_NOOP("PageList", "Центральноевропейские"),
    QT_TRANSLATE_NOOP("PageList", "Балтийские"),
    QT_TRANSLATE_NOOP("PageList", "Греческие"),
    QT_TRANSLATE_NOOP("PageList", "Турецкие"),
    QT_TRANSLATE_NOOP("PageList", "Иврит"),
    QT_TRANSLATE_NOOP("PageList", "Арабские"),
    QT_TRANSLATE_NOOP("PageList", "Тайская"),
    QT_TRANSLATE_NOOP("PageList", "Вьетнамская"),
    QT_TRANSLATE_NOOP("PageList", "Японские"),
    QT_TRANSLATE_NOOP("PageList", "Китайские"),
    QT_TRANSLATE_NOOP("PageList", "Корейская"),
    QT_TRANSLATE_NOOP("PageList", "Юникод"),
};
static_assert(std::size(kHeadings) == kScriptCount);

// What typing compares: lower case, without blanks, hyphens and underscores,
// so that "koi8r", "KOI8-R" and "koi8 r" are one.
QString Folded(const QString &text) {
    QString out;
    for (const QChar c : text)
        if (c != ' ' && c != '-' && c != '_') out += c.toLower();
    return out;
}

// What typing finds a page by: its name, its label, each word of the label
// ("Мазовия") and the other names it is known by.
QStringList TypedKeys(const PageFacts &facts) {
    const QString label = CodePageLabel(facts.Page);
    QStringList keys{Folded(QString::fromUtf8(facts.Name)), Folded(label)};
    for (const QString &word : label.split(' ', Qt::SkipEmptyParts))
        keys << Folded(word);
    ForEachWord(facts.TypedNames, [&keys](std::string_view name) {
        keys << Folded(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    });
    return keys;
}

// The open list takes a typed text as a page to find, its keys gathered
// for as long as a person types without a pause.
class PageListView : public QListView {
  public:
    explicit PageListView(QComboBox *list) : FList(list) {}
    void keyboardSearch(const QString &search) override {
        if (!FTyping.isValid() || FTyping.elapsed() > QApplication::keyboardInputInterval())
            FTyped.clear();
        FTyping.start();
        FTyped += search;
        const int item = FindPageItem(FList, FTyped);
        if (item >= 0) setCurrentIndex(model()->index(item, modelColumn(), rootIndex()));
    }

  protected:
    // Each opening of the list starts a text of its own, however soon.
    void showEvent(QShowEvent *e) override {
        FTyped.clear();
        FTyping.invalidate();
        QListView::showEvent(e);
    }

  private:
    QComboBox *FList;
    QString FTyped;
    QElapsedTimer FTyping;
};

} // namespace

void FillPageList(QComboBox *list) {
    list->clear();
    list->setView(new PageListView(list));
    auto *model = qobject_cast<QStandardItemModel *>(list->model());
    QFont bold = list->font();
    bold.setBold(true);
    std::optional<Script> group;
    for (const PageFacts &facts : AllPageFacts()) {
        if (facts.Writes != group) {
            group = facts.Writes;
            const char *name = kHeadings[static_cast<std::size_t>(facts.Writes)];
            auto *heading = new QStandardItem(QCoreApplication::translate("PageList", name));
            heading->setFlags(Qt::NoItemFlags);
            heading->setFont(bold);
            model->appendRow(heading);
        }
        auto *item = new QStandardItem("  " + CodePageLabel(facts.Page));
        item->setData(static_cast<int>(facts.Page), Qt::UserRole);
        item->setData(TypedKeys(facts), kKeysRole);
        model->appendRow(item);
    }
}

int PageListIndex(const QComboBox *list, CodePage page) {
    return list->findData(static_cast<int>(page), Qt::UserRole);
}

bool PageAt(const QComboBox *list, int index, CodePage &page) {
    const QVariant data = list->itemData(index, Qt::UserRole);
    if (index < 0 || index >= list->count() || !data.isValid()) return false;
    const int i = data.toInt();
    if (i < 0 || i >= kCodePageCount) return false;
    page = static_cast<CodePage>(i);
    return true;
}

int FindPageItem(const QComboBox *list, const QString &typed) {
    const QString wanted = Folded(typed);
    if (wanted.isEmpty()) return -1;
    for (int i = 0; i < list->count(); ++i)
        for (const QString &key : list->itemData(i, kKeysRole).toStringList())
            if (key.startsWith(wanted)) return i;
    return -1;
}

std::optional<CodePage> PageAsTyped(const QString &typed) {
    const QString wanted = Folded(typed);
    if (wanted.isEmpty()) return std::nullopt;
    // In the list's order, as the list finds the first.
    for (const PageFacts &facts : AllPageFacts())
        for (const QString &key : TypedKeys(facts))
            if (key.startsWith(wanted)) return facts.Page;
    return std::nullopt;
}
