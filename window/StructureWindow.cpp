// The table's structure, as its header says it, and its index files and their
// tags, in a small window of its own (Ctrl+I, "структура таблицы…"); Ctrl+C
// there copies it as tab-separated lines.
#include "window/TForm1.h"

#include "table/MemoFile.h"
#include "table/TableFacts.h"
#include "table/dbf1.h"
#include "text/FileNameText.h"
#include "window/MessageBoxes.h"
#include "window/StructureIndexes.h"
#include "window/StructureNames.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtMath>

namespace {

struct Structure {
    Q_DECLARE_TR_FUNCTIONS(Structure)
};

QString FlagNames(std::uint8_t flags) {
    QStringList names;
    if (flags & 0x01) names << Structure::tr("системное");
    if (flags & 0x02) names << Structure::tr("может быть NULL");
    if (flags & 0x04) names << Structure::tr("двоичное");
    if ((flags & 0x0C) == 0x0C) names << Structure::tr("автоприращение");
    return names.join(", ");
}

// The lines of the window, cells separated by tabs.
QString StructureText(const Tdbf &dbf, const std::string &memoPath, CodePage page,
                      const QString &pageWhy, const QStringList &indexLines) {
    const TDbfHeader &h = dbf.FHeader;
    QStringList lines;
    auto line = [&](const QString &what, const QString &value) { lines << what + '\t' + value; };
    const std::string format = FormatName(h.Version);
    line(Structure::tr("Формат"),
         (format.empty() ? Structure::tr("неизвестный") : QString::fromStdString(format)) + " (" +
             HexByte(h.Version) + ")");
    if (dbf.FLayout != TDbfLayout::DBase2)
        line(Structure::tr("Последнее изменение"), QStringLiteral("%1.%2.%3")
                                                       .arg(h.UpdateDay, 2, 10, QChar('0'))
                                                       .arg(h.UpdateMonth, 2, 10, QChar('0'))
                                                       .arg(UpdateYear(h.UpdateYear)));
    line(Structure::tr("Записей по заголовку"), QString::number(h.RecordCount));
    const std::int64_t bySize = RecordsBySize(dbf);
    line(Structure::tr("Записей по размеру файла"),
         bySize < 0 ? QString() : QString::number(bySize));
    line(Structure::tr("Размер заголовка"), QString::number(h.HeaderSize));
    line(Structure::tr("Размер записи"), QString::number(h.RecordSize));
    if (dbf.FLayout == TDbfLayout::DBase7) {
        line(Structure::tr("Драйвер языка"), QString::fromLatin1(dbf.FLanguageDriver.c_str()));
    } else if (dbf.FLayout != TDbfLayout::DBase2) {
        const std::uint8_t language = LanguageByte(dbf);
        const std::string declared = CodePageName(language);
        line(Structure::tr("Язык"),
             HexByte(language) +
                 (declared.empty() ? QString() : " " + QString::fromStdString(declared)));
    }
    line(Structure::tr("Кодировка текста"), CodePageLabel(page) + ". " + pageWhy);
    QString memo = Structure::tr("нет");
    if (!memoPath.empty())
        memo = QString::fromStdString(ReadableFileName(memoPath));
    else if (HasMemoFields(dbf))
        memo = Structure::tr("отсутствует (%1)")
                   .arg(QString::fromStdString(
                       ReadableFileName(MemoFileName(dbf.FFileName, h.Version))));
    line(Structure::tr("Файл мемо"), memo);
    if (indexLines.isEmpty()) line(Structure::tr("Индексные файлы"), Structure::tr("нет"));
    lines << QString();
    const bool fox = IsVisualFoxPro(h.Version);
    QStringList head{Structure::tr("№"),          Structure::tr("Имя"),
                     Structure::tr("Тип"),        Structure::tr("Размер"),
                     Structure::tr("Десятичных"), Structure::tr("Смещение")};
    if (fox) head << Structure::tr("Флаги");
    lines << head.join('\t');
    TDbfField def;
    for (std::int32_t i = 0; i < dbf.FFieldCount; ++i) {
        dbf.GetFieldDef(i, def);
        QStringList cells{QString::number(i + 1),
                          PageText(dbf.FieldName(i), page),
                          TypeWithName(def.FieldType, h.Version, dbf.FLayout),
                          QString::number(def.Size),
                          QString::number(def.Decimals),
                          QString::number(def.Offset + 1)};
        if (fox) cells << FlagNames(def.Reserved2[0]);
        lines << cells.join('\t');
    }
    lines << indexLines;
    return lines.join('\n');
}

// Ctrl+C copies the whole structure unless a part of it is selected, with
// the line breaks a spreadsheet expects.
class StructureView : public QPlainTextEdit {
  public:
    StructureView(const QString &text, QWidget *parent)
        : QPlainTextEdit(text, parent), FText(text) {}

  protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (!e->matches(QKeySequence::Copy)) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        QString selected = textCursor().selectedText();
        QString out =
            selected.isEmpty() ? FText : selected.replace(QChar::ParagraphSeparator, '\n');
        QApplication::clipboard()->setText(out.replace('\n', "\r\n"));
    }

  private:
    QString FText;
};

} // namespace

void TForm1::StructureClick(QObject *) {
    Tdbf dbf;
    dbf.FFileName = TablePath();
    dbf.OpenShared(); // what the header says now, however little that is
    MemoFile memo;
    memo.Open(TablePath(), dbf.FHeader.Version);
    const QString text =
        StructureText(dbf, memo.Path(), FPage, PageReasonText(), IndexStructureLines(dbf, FPage));
    memo.Close();
    dbf.Close();

    QDialog window(this);
    window.setWindowTitle(tr("Структура таблицы"));
    auto *layout = new QVBoxLayout(&window);
    auto *view = new StructureView(text, &window);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab stop after each column, as wide as its widest cell that another
    // follows, so that the columns line up however long a name is; the last
    // cell of a line (a header value above all) needs only the room to its
    // right, which sizes the window.
    const QFontMetrics metrics = view->fontMetrics();
    const QStringList lines = text.split('\n');
    QList<int> widths;
    for (const QString &line : lines) {
        const QStringList cells = line.split('\t');
        for (qsizetype c = 0; c + 1 < cells.size(); ++c) {
            if (widths.size() <= c) widths << 0;
            widths[c] = qMax(widths[c], metrics.horizontalAdvance(cells[c]));
        }
    }
    const int gap = metrics.horizontalAdvance(QString(3, ' '));
    QList<QTextOption::Tab> tabs;
    QList<int> starts{0};
    for (const int width : widths) {
        starts << starts.last() + width + gap;
        tabs << QTextOption::Tab(starts.last(), QTextOption::LeftTab);
    }
    int widest = 0;
    for (const QString &line : lines) {
        const QStringList cells = line.split('\t');
        widest = qMax(widest, starts[cells.size() - 1] + metrics.horizontalAdvance(cells.last()));
    }
    QTextOption option = view->document()->defaultTextOption();
    option.setTabs(tabs);
    view->document()->setDefaultTextOption(option);
    layout->addWidget(view);
    // The text's widest line, the view's frame and margins, the layout's and
    // room for a vertical scroll bar: no column is cut unless the screen is narrower.
    const QMargins around = layout->contentsMargins();
    const int chrome = around.left() + around.right() + 2 * view->frameWidth() +
                       qCeil(2 * view->document()->documentMargin()) +
                       view->verticalScrollBar()->sizeHint().width() + metrics.averageCharWidth();
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1000, 800);
    // As tall as its lines (the index files' too), 420 pixels at least and
    // three quarters of the screen at most: a long list scrolls.
    const int tall = around.top() + around.bottom() + 2 * view->frameWidth() +
                     qCeil(2 * view->document()->documentMargin()) +
                     view->horizontalScrollBar()->sizeHint().height() +
                     static_cast<int>(lines.size()) * metrics.lineSpacing();
    window.resize(qMin(screen.width(), widest + chrome),
                  qMin(screen.height(), qMax(420, qMin(tall, screen.height() * 3 / 4))));
    window.exec();
}
