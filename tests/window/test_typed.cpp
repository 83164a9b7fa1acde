// Typed fields in the window: Visual FoxPro's integers, currency, date-times,
// doubles, varchars and NULLs, and a D field shown as a date, at the load and
// through every refresh and view switch.
#include "tests/window/FormFixture.h"
#include "tests/window/StructureFixture.h"

#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <utility>

namespace {

using namespace std::string_literals;

std::string Le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}

// I, Y, T, B, a varchar in the DOS page, a nullable C and the hidden flags.
// Flags in field order: V's length bit 0, NOTE's null bit 1.
DbfBuilder FoxTable() {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("N", 4, 'I').Add("PRICE", 8, 'Y').Add("WHEN", 8, 'T').Add("RATE", 8, 'B');
    b.Add("NAME", 5, 'V').Add("NOTE", 3, 'C', 0x02).Add("D", 8, 'D').Add("_NullFlags", 1, '0');
    auto row = [](std::int32_t n, std::int64_t price, std::string when, double rate,
                  std::string name, std::string note, std::string date, char flags) {
        return " " + Le(static_cast<std::uint32_t>(n), 4) +
               Le(static_cast<std::uint64_t>(price), 8) + when +
               Le(std::bit_cast<std::uint64_t>(rate), 8) + name + note + date +
               std::string(1, flags);
    };
    const std::string noon = Le(2451545, 4) + Le(43200000, 4);
    b.records = {
        row(-2147483647 - 1, 180000, noon, 1234.5, "\x8f\xe0\xa8\0\x03"s, "abc", "20240229", 0x01),
        row(42, -5, std::string(8, '\0'), 0.25, "\xa2\xa5\xe2\xa5\xe0", "   ", "        ", 0x02),
    };
    return b;
}

// The table written with RATE's two decimals (its descriptor's byte 17).
void WriteFox(const std::filesystem::path &path) {
    std::string bytes = FoxTable().Bytes();
    bytes[32 + 3 * 32 + 17] = 2;
    WriteFileBytes(path, bytes);
}

TEST(Typed, VisualFoxProValuesShowAsStoredAndTheFlagsFieldIsNoColumn) {
    TempDir dir;
    WriteFox(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_EQ(f->Grid->ColCount(), 7);
    EXPECT_EQ(Cell(*f, 6, 0), "D");
    const std::vector<std::string> first = {"-2147483648", "18.0000",      "01.01.2000 12:00:00",
                                            "1,234.50",    "\xcf\xf0\xe8", "abc",
                                            "20240229"};
    const std::vector<std::string> second = {"42", "-0.0005", "", "0.25", "\xe2\xe5\xf2\xe5\xf0",
                                             "",   "        "};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(Cell(*f, c, 1), first[c]) << "column " << c;
        EXPECT_EQ(Cell(*f, c, 2), second[c]) << "column " << c;
    }
    EXPECT_EQ(f->AsValue(), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 0, 0}));

    // Win keeps the values and shows the varchar's bytes as stored.
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 0, 1), "-2147483648");
    EXPECT_EQ(Cell(*f, 4, 1), "\x8f\xe0\xa8");
    f->RadioButton1->click();
    EXPECT_EQ(Cell(*f, 4, 1), "\xcf\xf0\xe8");

    // The NULL reads as an empty cell to the copy and the search.
    MoveTo(*f, {5, 2});
    f->N2->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST(Typed, TheValueItemIsCheckedAndUncheckingShowsTheBytes) {
    TempDir dir;
    WriteFox(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->Grid->SetCol(0);
    emit f->PopupMenu1->aboutToShow();
    EXPECT_TRUE(f->NN4->isVisible());
    EXPECT_TRUE(f->NN4->isChecked());
    f->NN4->trigger();
    EXPECT_FALSE(f->NN4->isChecked());
    EXPECT_EQ(Cell(*f, 0, 2), "*"); // 42 and three NULs: the text stops at the first
    ChooseView(*f, 0, f->NN4);
    EXPECT_EQ(Cell(*f, 0, 2), "42");

    // The date view of a D field is off at the load.
    f->Grid->SetCol(6);
    emit f->PopupMenu1->aboutToShow();
    EXPECT_TRUE(f->NAsDate->isVisible());
    EXPECT_FALSE(f->NAsDate->isChecked());
    EXPECT_FALSE(f->NN8->isChecked());
    f->NAsDate->trigger();
    EXPECT_EQ(Cell(*f, 6, 1), "29.02.2024");
    EXPECT_EQ(Cell(*f, 6, 2), "");
    ChooseView(*f, 6, f->NAsDate);
    EXPECT_EQ(Cell(*f, 6, 1), "20240229");
}

TEST(Typed, NullsPaintAsNullAndEmptyTextDoesNot) {
    TempDir dir;
    WriteFox(dir / "t.dbf");
    auto f = ShownForm(dir / "t.dbf");
    // The NULL is the cell's own mark, not text of any cell.
    for (int col = 0; col < f->Grid->ColCount(); ++col) {
        EXPECT_EQ(f->Grid->CellNull(col, 2), col == 5) << "col " << col;
        EXPECT_FALSE(f->Grid->CellNull(col, 1)) << "col " << col;
    }
    EXPECT_EQ(f->Grid->Cell(f->Grid->ColCount(), 2), "");
    EXPECT_EQ(f->Grid->Cell(f->Grid->ColCount() + 1, 2), "");
    const QImage shot = f->Grid->viewport()->grab().toImage();
    const TRect nullCell = f->Grid->CellRect(5, 2), textCell = f->Grid->CellRect(5, 1);
    auto inked = [&](const TRect &r) {
        int n = 0;
        for (int y = r.Top; y <= r.Bottom; ++y)
            for (int x = r.Left; x <= r.Right; ++x)
                n += qGray(shot.pixel(x, y)) < 200;
        return n;
    };
    EXPECT_GT(inked(nullCell), 0) << "a NULL is painted";
    EXPECT_GT(inked(textCell), 0);
    const TRect blank = f->Grid->CellRect(6, 2);
    EXPECT_EQ(inked({blank.Left + 1, blank.Top + 1, blank.Right - 1, blank.Bottom - 1}), 0)
        << "blanks paint nothing";
}

} // namespace

namespace {

TEST(Typed, ValueAndNumberColumnsWidenToTheirValues) {
    TempDir dir;
    WriteFox(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r <= 2; ++r)
            EXPECT_EQ(f->Grid->CutCellText(c, r), "") << c << "," << r << " is cut";
    EXPECT_EQ(f->Grid->ColWidth(5), 3 * 8 + 4) << "a text column keeps its width";

    // A number view on a plain dBase III table widens its column too, and
    // a column made wider by hand stays so.
    DbfBuilder b;
    b.Add("N", 4).Add("W", 4);
    b.Record({std::string("\0\0\0\x80", 4), std::string("\0\0\0\x80", 4)});
    b.WriteTo(dir / "p.dbf");
    auto p = LoadForm(dir / "p.dbf");
    ASSERT_EQ(p->Grid->ColWidth(0), 36);
    p->Grid->SetColWidth(1, 300);
    ChooseView(*p, 0, p->NN4);
    ChooseView(*p, 1, p->NN4);
    EXPECT_EQ(Cell(*p, 0, 1), "-2147483648");
    EXPECT_GT(p->Grid->ColWidth(0), 36);
    EXPECT_EQ(p->Grid->CutCellText(0, 1), "");
    EXPECT_EQ(p->Grid->ColWidth(1), 300);
}

} // namespace

namespace {

TEST(Structure, CtrlIShowsWhatTheHeaderSaysAndCopiesItAsTabSeparatedLines) {
    TempDir dir;
    WriteFox(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    const auto [shown, copied] =
        StructureOf(*f, [&] { QTest::keyClick(f->Grid, Qt::Key_I, Qt::ControlModifier); });
    const QStringList lines = shown.split('\n');
    ASSERT_GT(lines.size(), 10) << shown.toStdString();
    EXPECT_EQ(lines[0], "Формат\tVisual FoxPro (0x30)");
    EXPECT_TRUE(lines.contains("Последнее изменение\t15.12.2026"));
    EXPECT_TRUE(lines.contains("Записей по заголовку\t2"));
    EXPECT_TRUE(lines.contains("Записей по размеру файла\t2"));
    EXPECT_TRUE(
        lines.contains("Размер записи\t" + QString::number(1 + 4 + 8 + 8 + 8 + 5 + 3 + 8 + 1)));
    EXPECT_TRUE(lines.contains("Файл мемо\tнет"));
    EXPECT_TRUE(lines.contains("№\tИмя\tТип\tРазмер\tДесятичных\tСмещение\tФлаги"));
    EXPECT_TRUE(lines.contains("1\tN\tI целое\t4\t0\t1\t"));
    EXPECT_TRUE(lines.contains("6\tNOTE\tC символьное\t3\t0\t34\tможет быть NULL"));
    EXPECT_EQ(copied, QString(shown).replace("\n", "\r\n"));
}

// Every column of the structure shows whole: the window is as wide as its
// widest line, whatever the header's values say, and the columns do not
// take their width from those values.
TEST(Structure, TheWindowShowsEveryColumnWhole) {
    TempDir dir;
    WriteFox(dir / "fox.dbf");
    DbfBuilder plain;
    plain.Add("NAME", 10).Add("AMOUNT", 12, 'N').Add("LONGERNAME", 3);
    plain.Record({"a", "1.00", "x"});
    plain.WriteTo(dir / "plain.dbf");
    for (const char *name : {"fox.dbf", "plain.dbf"}) {
        SCOPED_TRACE(name);
        auto f = LoadForm(dir / name);
        Show(*f);
        const StructureFit fit = StructureFitOf(*f);
        EXPECT_EQ(fit.Cut, 0) << "the text is " << fit.TextWidth << " wide, the view "
                              << fit.ViewWidth;
        EXPECT_LE(fit.TextWidth, fit.ViewWidth);
        EXPECT_LT(fit.ViewWidth, 2 * fit.TextWidth) << "and the window is not far wider";
    }
}

// The page's line says what the header's language byte names, then what
// chose another page, as the list's tooltip does.
TEST(Structure, SaysWhatTheHeaderNamedAndWhatChoseThePage) {
    const struct {
        std::uint8_t language;
        const char *text; // in the DOS page
        const char *line;
    } cases[] = {
        {0x26, "\x8A\xA8\xF9\xA2", // "Київ": ї is no letter of 866
         "Кодировка текста\tDOS 1125. Заголовок говорит: 0x26 (DOS 866). Украинские буквы в "
         "тексте: DOS 1125."},
        {0x26, "\x8C\xAE\xE1\xAA\xA2\xA0", // "Москва"
         "Кодировка текста\tDOS 866. Заголовок говорит: 0x26 (DOS 866)."},
        {0, "plain", "Кодировка текста\tDOS 1125. Ничто не говорит иного: кодировка по умолчанию."},
    };
    for (const auto &c : cases) {
        TempDir dir;
        DbfBuilder b;
        b.language = c.language;
        b.Add("NAME", 10);
        b.Record({c.text});
        b.WriteTo(dir / "t.dbf");
        auto f = LoadForm(dir / "t.dbf");
        Show(*f);
        const auto [shown, copied] = StructureOf(*f, [&] { f->StructureClick(nullptr); });
        EXPECT_TRUE(shown.split('\n').contains(QString::fromUtf8(c.line))) << shown.toStdString();
    }
}

// A field named in an East Asian page is named there in its characters.
TEST(Structure, NamesAFieldInThePageOfTheTable) {
    TempDir dir;
    DbfBuilder b;
    b.Add("\xC3\xFB\xB3\xC6", 12).Add("CITY", 5); // 名称 in GBK
    b.Record({"\xB1\xB1\xBE\xA9", "x"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findData(static_cast<int>(CodePage::Gbk)));
    f->ComboBox1Change(f->ComboBox1);
    const auto [shown, copied] =
        StructureOf(*f, [&] { QTest::keyClick(f->Grid, Qt::Key_I, Qt::ControlModifier); });
    EXPECT_TRUE(shown.split('\n').contains("1\t名称\tC символьное\t12\t0\t1"))
        << shown.toStdString();
}

} // namespace

namespace {

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A Visual FoxPro table of binary fields, updated in 2006 (year byte 6): a
// double of four decimals, memo, object and picture pointers of 4 bytes and
// a varbinary (its length bit 0), with their .fpt of 64-byte blocks.
void WriteBinaryTable(const std::filesystem::path &dir) {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("RATE", 8, 'B').Add("DOC", 4, 'M').Add("OBJ", 4, 'G').Add("PIC", 4, 'P');
    b.Add("BIN", 6, 'Q').Add("_NullFlags", 1, '0');
    b.records = {
        " " + Le(std::bit_cast<std::uint64_t>(987.654), 8) + Le(8, 4) + Le(9, 4) + Le(11, 4) +
            "\x01\x02\x0d\0\0\x03"s + "\x01",
        " " + Le(0, 8) + Le(0, 4) + Le(0, 4) + Le(0, 4) + "\x00\xff\x1a\x09\x0a\x7f"s + "\x00"s,
    };
    std::string table = b.Bytes();
    table[1] = 6;
    table[32 + 17] = 4; // RATE's decimals
    WriteFileBytes(dir / "t.dbf", table);
    std::string fpt(512, '\0');
    fpt[7] = 64;
    fpt += Be32(1) + Be32(4) + "note";
    fpt.resize(576, '\0');
    fpt += Be32(2) + Be32(100) + std::string(100, '\x01'); // an OLE object of control bytes
    fpt.resize(704, '\0');
    fpt += Be32(0) + Be32(1) + "\x89";
    WriteFileBytes(dir / "t.fpt", fpt);
}

TEST(Typed, BinaryFieldsShowNumbersAndHexAndTheirMemosWhatTheyAre) {
    TempDir dir;
    WriteBinaryTable(dir.path);
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_EQ(f->Grid->ColCount(), 5);
    const std::vector<std::vector<std::string>> load = {
        {"987.6540", "8", "9", "11", "01020D"},
        {"0.0000", "", "", "", "00FF1A090A7F"},
    };
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Cell(*f, c, r), load[r - 1][c]) << c << "," << r;

    // The memo view of each pointer, the object and the picture by their sizes.
    for (int c = 1; c <= 3; ++c) {
        f->Grid->SetCol(c);
        emit f->PopupMenu1->aboutToShow();
        EXPECT_FALSE(f->NN4->isVisible()) << c;
        ChooseView(*f, c, f->NMemoText);
    }
    EXPECT_EQ(Cell(*f, 1, 1), "note");
    EXPECT_EQ(Cell(*f, 2, 1), "(OLE object, 100 bytes)");
    EXPECT_EQ(Cell(*f, 3, 1), "(picture, 1 byte)");
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(Cell(*f, c, 2), "") << c;

    // The copy of everything carries no control character but its tabs and line ends.
    f->SelectAllClick(nullptr);
    f->N2->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, "987.6540\tnote\t(OLE object, 100 bytes)\t(picture, 1 byte)\t01020D\r\n"
                      "0.0000\t\t\t\t00FF1A090A7F");
    for (const QChar c : copied)
        EXPECT_TRUE(c >= QChar(0x20) || c == QChar(0x09) || c == QChar(0x0D) || c == QChar(0x0A))
            << static_cast<int>(c.unicode());
}

TEST(Structure, CtrlIGivesTheYearOfTwoDigitsAndTheMemoFileMissing) {
    TempDir dir;
    WriteBinaryTable(dir.path);
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    // The first time by its key, after that straight, as the window's focus is gone.
    bool first = true;
    auto structure = [&] {
        return StructureOf(*f,
                           [&] {
                               if (std::exchange(first, false))
                                   QTest::keyClick(f->Grid, Qt::Key_I, Qt::ControlModifier);
                               else
                                   f->StructureClick(nullptr);
                           })
            .first.split('\n');
    };
    QStringList lines = structure();
    EXPECT_TRUE(lines.contains("Последнее изменение\t15.12.2006"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Файл мемо\t" + QString::fromStdString((dir / "t.fpt").string())));
    std::filesystem::remove(dir / "t.fpt");
    lines = structure();
    EXPECT_TRUE(lines.contains("Файл мемо\tотсутствует (t.fpt)")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("1\tRATE\tB двойной точности\t8\t4\t1\t"));
}

} // namespace
