#include "window/PageList.h"

#include "window/TForm1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStandardItemModel>

#include <vector>

namespace {

constexpr int kKeysRole = Qt::UserRole + 1; // the texts typing finds a page by

struct PageGroup {
    const char *Name;
    std::vector<CodePage> Pages;
};

const std::vector<PageGroup> &Groups() {
    using P = CodePage;
    static const std::vector<PageGroup> groups = {
        {QT_TRANSLATE_NOOP("PageList", "Кириллица"),
         {P::DosCyrillic, P::Dos866, P::Dos855, P::Koi8U, P::Koi8R, P::Win1251, P::Iso8859_5}},
        {QT_TRANSLATE_NOOP("PageList", "Западноевропейские"),
         {P::Dos437, P::Dos850, P::Dos860, P::Dos861, P::Dos863, P::Dos865, P::Win1252,
          P::Iso8859_1, P::Iso8859_15}},
        {QT_TRANSLATE_NOOP("PageList", "Центральноевропейские"),
         {P::Dos852, P::Mazovia, P::Kamenicky, P::Win1250, P::Iso8859_2}},
        {QT_TRANSLATE_NOOP("PageList", "Балтийские"), {P::Dos775, P::Win1257}},
        {QT_TRANSLATE_NOOP("PageList", "Греческие"),
         {P::Dos737, P::Dos869, P::Win1253, P::Iso8859_7}},
        {QT_TRANSLATE_NOOP("PageList", "Турецкие"), {P::Dos857, P::Win1254}},
        {QT_TRANSLATE_NOOP("PageList", "Иврит"), {P::Dos862, P::Win1255}},
        {QT_TRANSLATE_NOOP("PageList", "Арабские"), {P::Dos864, P::Win1256}},
        {QT_TRANSLATE_NOOP("PageList", "Тайская"), {P::Win874}},
        {QT_TRANSLATE_NOOP("PageList", "Вьетнамская"), {P::Win1258}},
        {QT_TRANSLATE_NOOP("PageList", "Японские"), {P::ShiftJis, P::EucJp}},
        {QT_TRANSLATE_NOOP("PageList", "Китайские"), {P::Gbk, P::Big5}},
        {QT_TRANSLATE_NOOP("PageList", "Корейская"), {P::Win949}},
        {QT_TRANSLATE_NOOP("PageList", "Юникод"), {P::Utf8}},
    };
    return groups;
}

// What typing compares: lower case, without blanks, hyphens and underscores,
// so that "koi8r", "KOI8-R" and "koi8 r" are one.
QString Folded(const QString &text) {
    QString out;
    for (const QChar c : text)
        if (c != ' ' && c != '-' && c != '_') out += c.toLower();
    return out;
}

// Other names a page is known by, besides its own and its label's.
QStringList OtherNames(CodePage page) {
    switch (page) {
    case CodePage::DosCyrillic:
        return {"DOS", "OEM"};
    case CodePage::Mazovia:
        return {"620", "Mazowia"};
    case CodePage::Kamenicky:
        return {"895", "Kamenicky", "KEYBCS2"};
    case CodePage::ShiftJis:
        return {"932", "SJIS", "Shift_JIS"};
    case CodePage::Gbk:
        return {"936", "GB18030", "GB2312"};
    case CodePage::Big5:
        return {"950"};
    case CodePage::Win949:
        return {"EUC-KR", "UHC"};
    case CodePage::Utf8:
        return {"65001", "Unicode"};
    case CodePage::Iso8859_1:
        return {"Latin1", "8859-1"};
    case CodePage::Iso8859_2:
        return {"Latin2", "8859-2"};
    case CodePage::Iso8859_5:
        return {"8859-5"};
    case CodePage::Iso8859_7:
        return {"8859-7"};
    case CodePage::Iso8859_15:
        return {"Latin9", "8859-15"};
    default:
        return {};
    }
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
    for (const PageGroup &group : Groups()) {
        auto *heading = new QStandardItem(QCoreApplication::translate("PageList", group.Name));
        heading->setFlags(Qt::NoItemFlags);
        QFont bold = list->font();
        bold.setBold(true);
        heading->setFont(bold);
        model->appendRow(heading);
        for (const CodePage page : group.Pages) {
            const QString label = CodePageLabel(page);
            auto *item = new QStandardItem("  " + label);
            item->setData(static_cast<int>(page), Qt::UserRole);
            // Its name, its label, and each word of the label ("Мазовия").
            QStringList keys{Folded(QString::fromUtf8(CodePageName(page))), Folded(label)};
            for (const QString &word : label.split(' ', Qt::SkipEmptyParts))
                keys << Folded(word);
            for (const QString &name : OtherNames(page))
                keys << Folded(name);
            item->setData(keys, kKeysRole);
            model->appendRow(item);
        }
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
