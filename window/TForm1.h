// The viewer's one window: the tool panel, the grid and its context menu,
// wired to the open table (model/), which holds what the commands work on.
#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/StringGrid.h"
#include "index/IndexCheck.h"
#include "index/IndexFiles.h"
#include "model/OpenTable.h"
#include "model/Search.h"
#include "sort/RowSort.h"
#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/PageChoice.h"
#include "text/ValueText.h"
#include "window/NumberSeparators.h"

class MemoFile;
class TableStream;
class Tdbf;
class QTimer;
struct PassOptions;
struct CsvTarget;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

// A code page's name as the window shows it ("DOS 866", "Win 1251", "UTF-8").
QString CodePageLabel(CodePage page);

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Loads the table named on the command line. Without a name the program
    // is to end at once: Terminated() then tells main not to show the window.
    void FormCreate(QObject *Sender);
    bool Terminated() const { return FTerminated; }
    // FormCreate reads the first screen of records; the rest streams in from
    // the event loop while the window is up. Loading() while it does;
    // FinishLoad reads the rest at once, under the progress window of a long
    // pass (as a command that needs every row waits for it).
    bool Loading() const { return FStream != nullptr; }
    void FinishLoad();
    // The records a load reads before the window is shown.
    static inline int FirstRecords = 10100;
    // The time a step of the streaming takes before events are taken again.
    static inline double StreamSliceMs = 8;
    // The rows around the current one that a search of a sorted table reads
    // in the order shown, at the least, before it reads the rest in the order
    // they are stored (tests lower it to have small tables read so).
    static inline std::int64_t SearchedInOrder = 4096;
    // Shows, one box after the other, what the last pass over the table had
    // to tell (why it could not be read, where memory ran out).
    void ShowMessages();
    const QStringList &Messages() const { return FMessages; }

    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    // A code page chosen in the list right of the switches.
    void ComboBox1Change(QObject *Sender);
    void PopupMenu1Popup(QObject *Sender);
    void NN8Click(QObject *Sender);
    void MemoTextClick(QObject *Sender);
    // The digits of a D field shown as a date, or as stored.
    void AsDateClick(QObject *Sender);
    // What the header says of the table, in a small window (Ctrl+I).
    void StructureClick(QObject *Sender);
    void Label2MouseDown(QObject *Sender, Qt::MouseButton Button);
    void SpeedButton1Click(QObject *Sender);
    void N2Click(QObject *Sender);
    void GridClick(QObject *Sender);
    void GridKeyPress(QObject *Sender, char16_t &Key);
    void Edit1KeyPress(QObject *Sender, char16_t &Key);
    void N4Click(QObject *Sender);
    // Another table, asked for in the file dialog (Ctrl+O), in a new window.
    void N5Click(QObject *Sender);
    // Starts a viewer of its own for `path` (bytes); this window stays as it is.
    void OpenInNewViewer(const std::string &path);
    // Keys with no menu item: the search backwards (Shift+F3 in the grid and
    // the search box, Shift+Enter in the box); Ctrl+Shift+C, Ctrl+A and Ctrl+G in the
    // grid; Ctrl+F, to the search box, anywhere in the window.
    void SearchBackClick(QObject *Sender);
    void CopyWithNamesClick(QObject *Sender);
    void SelectAllClick(QObject *Sender);
    void GoToRecordClick(QObject *Sender);
    void SearchBoxKey(QObject *Sender);
    // The rows shown: sorted by the focused column (a click on a column's
    // name goes ascending, descending, then back to record order), only the
    // rows the search box's text is found in, deleted records hidden.
    void SortAscClick(QObject *Sender);
    void SortDescClick(QObject *Sender);
    void SortNoneClick(QObject *Sender);
    void HeaderClick(int col);
    // Sorts by a column: direction 1 ascending, -1 descending, 0 record order.
    void SortBy(int col, int direction);
    void FilterClick(QObject *Sender);
    void HideDeletedClick(QObject *Sender);
    // The rows in an index tag's order: the order submenu lists record order
    // and every tag of the table's index files (those that cannot be read
    // with the reason, not to be chosen). A tag chosen is checked against the
    // table, and what it gets wrong is said; its order is shown as it is.
    void RecordOrderClick(QObject *Sender);
    // The tag at place in IndexFiles(); false when it was not shown (the wait
    // for the rest of the table cancelled, or no such tag).
    // keepSort: a sort chosen stays (the tag read again after F5).
    bool ChooseTag(TagPlace place, bool keepSort = false);
    // Ctrl+K: a key or its beginning asked for, and the first record whose
    // key starts so made current, found down the tag's tree.
    void SeekKeyClick(QObject *Sender);
    // The key typed into Ctrl+K's box found, or said not to be.
    void SeekKey(const QString &typed);
    // The index files the load found, their tags' facts (orders not walked).
    const std::vector<IndexFileRead> &IndexFiles() const { return FIndexFiles; }
    // The tag FormCreate shows the rows in (by name, any letter case), from
    // the command line; the shell has made sure the table has it.
    void SetStartOrder(std::string tag) { FStartOrder = std::move(tag); }
    // The tag seeks go to; for tests.
    const IndexTag *OrderTag() const { return FOrderTag.get(); }
    // A chosen tag's keys are still to be compared with the records.
    bool CheckingKeys() const;
    // The rows shown, in the order shown, to a CSV file (Ctrl+S), or a file
    // of another type chosen in its dialog.
    void SaveCsvClick(QObject *Sender);
    // The table read again from its file (F5), the current record and
    // column kept, the column views kept for fields as they were.
    void ReadAgainClick(QObject *Sender);
    // Shown rows 1..n hold the records read, in the order shown; any rows
    // past them are the empty rows a header claims beyond the file's end.
    int ShownRecordRows() const { return FTable.ShownRecordRows(); }
    // The open table the grid shows: its cells, columns, counts and the rows shown.
    const OpenTable &Table() const { return FTable; }
    OpenTable &Table() { return FTable; }

    QWidget *Panel1;
    StringGrid *Grid;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1;
    QLabel *Label1;
    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3, *N4;
    QAction *N5;         // another table, just before the exit item
    QAction *NStructure; // the table's structure, before the item of another table
    QRadioButton *RadioButton1, *RadioButton2;
    QAction *N0, *NN8, *NN2, *NN4, *NN1;
    QAction *NMemoText; // the memo text of a memo field, in place of its block number
    QAction *NAsDate;   // a date field's digits as a date
    QAction *NSortAsc, *NSortDesc, *NSortNone;
    QMenu *NOrderMenu;     // record order and the index tags
    QAction *NSeekKey;     // a key of the tag shown, found (Ctrl+K)
    QAction *NFilter;      // only the rows holding the search box's text
    QAction *NHideDeleted; // the records marked deleted hidden
    QAction *NSaveCsv;     // the rows shown saved as CSV
    QAction *NReread;      // the table read again from its file
    QLabel *Label2;
    QComboBox *ComboBox1; // the code page the text is read in

    // The window's state, readable for tests: a DOS page in use ("OEM"), and per
    // column the field sizes, the number views, the memo views and the typed
    // values' views, as the open table's columns hold them.
    bool Oem() const { return IsDosPage(FPage); }
    // The code page the table's text is read in, and why it was at the load.
    CodePage Page() const { return FPage; }
    PageReason PageWhy() const { return FPageChoice.Reason; }
    std::vector<std::int32_t> FieldSizes() const;
    std::vector<std::uint8_t> AsNumber() const;
    std::vector<std::uint8_t> AsMemo() const;
    std::vector<std::uint8_t> AsValue() const;
    // The table's path as bytes; the caption shows it in a readable form.
    const std::string &TablePath() const { return FTablePath; }
    // The table FormCreate loads, as the command line names it (the shell
    // reads the command line); without one FormCreate ends the program.
    void SetStartTable(std::string path) { FStartTable = std::move(path); }
    // How number cells are written: the decimals label steps NumberDigits, and
    // the separators are a full stop and a comma until TakeSeparators.
    const NumberFormat &Numbers() const { return FTable.Numbers(); }
    void SetNumbers(const NumberFormat &numbers) { FTable.SetNumbers(numbers); }
    // Takes the decimal and group separators of the locale (the program's
    // start gives the user's): from then on they are written as bytes of the
    // page the cells are in, whenever the page changes.
    void TakeSeparators(const QLocale &locale);

  signals:
    // The caption now names the table (also when it reads as before).
    void TableNamed(const QString &caption);

  protected:
    void resizeEvent(QResizeEvent *e) override;
    // Closing stops the reading at once.
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    // Files dropped from a file manager open each in a viewer of its own.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

  private:
    void ReloadCells();
    // The load of the table at path: the header, the columns and the first
    // `first` records, the rest to stream in. `again`: read again into this
    // window, the views of unchanged fields and a chosen page kept.
    void LoadTable(const std::string &path, std::int32_t first, bool again);
    // The streaming pass: its first `first` records read at once, the rest
    // a slice at a time from the event loop.
    void StartStream(std::unique_ptr<TableStream> stream, std::int32_t first);
    void StreamStep();
    // The stream read on to row `rows` under the progress window.
    void RunStreamTo(std::int32_t rows);
    // The rows read so far shown, and the panel's progress.
    void ShowStreamed();
    // Waits for the rest of the table; false when the wait was cancelled.
    bool AwaitLoad();
    // The rows shown written through the export writer of the target's type.
    void SaveRowsAs(const CsvTarget &target);
    // What a pass has to say at its end, the rows it leaves shown.
    void EndStream();
    void StopStream();
    // Reads the text in `page` from the next pass on: the switches, the list
    // and its tooltip, the grid's reading of the cells and the number
    // separators follow. The DOS page and the Windows page of a pair are kept
    // for the switches.
    void UsePage(CodePage page);
    // The header row's field names in the cells' page.
    void ShowFieldNames();
    QString PageToolTip() const;
    // Why the page in use is the one: chosen by the user, or at the load.
    QString PageReasonText() const;
    // The options of a pass over `dbf` under the view as it stands; at the
    // load that is every column as converted text. `memo` is opened while a
    // memo column is shown.
    PassOptions PassSetup(const Tdbf &dbf, MemoFile &memo) const;
    void SetTablePath(const std::string &path);
    void BuildControls();
    void BuildMenu();
    void WireEvents();
    // The context menu, at the mouse (a right click) or at the focused cell
    // (the Menu key).
    void OpenContextMenu(const QPoint &pos);
    void LayOut();
    void RunHandler(void (TForm1::*handler)(QObject *), QObject *sender);
    void FindNext(bool backwards);
    // Moves to the hit nearest the current row in the direction given.
    // Without wrap, only the rows from the current one to the table's end
    // (or its start, backwards) are looked at, and not the current row.
    SearchEnd FindRowWith(const std::string &query, bool backwards, bool wrap = true);
    void ShowSearchMissed(bool missed);
    // The row order rebuilt from the sort, the filter and the hiding as they
    // stand, over the cells as they are now; the current record stays current
    // while it is shown. False, and nothing changed, when cancelled in the
    // progress window.
    bool ApplyRowOrder(bool cancellable = true);
    // Changes the sort, the filter or the hiding and shows the rows so; a
    // cancel puts them back as they were. False when cancelled.
    template <class Change> bool ChangeRowOrder(Change change);
    void CheckRowOrderItems();
    // The rows drawn from an index tag's records (record order without one),
    // the sort cleared unless kept. False when cancelled.
    bool ShowKeyedRows(std::shared_ptr<const KeyedRows> keyed, bool keepSort);
    // The index files beside the table, their tags listed but not walked.
    void FindIndexes(const Tdbf &dbf);
    void FillOrderMenu();
    // The tag shown read again from its file (F5); false, and no tag order,
    // when the files no longer have it.
    bool ChooseTagAgain();
    // The command line's tag, once the load has begun.
    void ChooseStartOrder();
    // A tag's name or expression as the window shows it, read in the table's page.
    QString IndexText(const std::string &bytes) const;
    // The keys of the tag just chosen compared with its records on a thread
    // of their own (`numbers`: what its record numbers gave); a check of a
    // tag chosen before is dropped.
    void CheckKeysLater(TagPlace place, const TagCheck &numbers);
    void DropKeyCheck();
    // The check of the tag chosen last, once its thread has ended: says what
    // is wrong with the tag, if anything.
    void TakeKeyCheck();
    void ShowTagCheck(TagPlace place, const TagCheck &check);
    // The filter renewed with the search box's text (Enter while it is on);
    // an empty box is refused with a word rather than filtering by nothing.
    void RenewFilter();
    void RefuseEmptyFilter();
    // The filter or the hiding of deleted records leaves rows out.
    bool RowsHidden() const { return FTable.View().RowsHidden(); }
    // The grid's rows: the header and the rows the table shows.
    void ShowRowCount();
    // The position label's width: its widest text for the records the load found.
    int PositionLabelWidth() const;
    void CopySelection(bool withNames);
    // Takes a drag or drop event that carries local files; false for any other.
    bool TakeDrop(QEvent *e);

    using TColumn = TableColumn;
    // The column under the focused cell, or nullptr past the fields.
    TColumn *FocusedColumn();
    // A column showing a number, a typed value or a date widens to its widest
    // value (as a double click on its header line measures); a column already
    // wider, the width it was loaded with above all, keeps its width.
    void FitValueColumn(int col);

    CodePage FPage = CodePage::DosCyrillic;
    std::optional<LocaleSeparators> FLocaleSeparators; // the user's, once taken
    CodePage FDosPage = CodePage::DosCyrillic, FWinPage = CodePage::Win1251;
    PageChoice FPageChoice;         // the page the load chose, and why
    bool FPageChosen = false;       // by the user, after the load
    bool FMenuByKeyboard = false;   // the context menu asked for with the Menu key
    std::uint8_t FTableVersion = 0; // the header's version byte, as the load read it
    // The open table: before the pass that writes it, which ends first.
    OpenTable FTable;
    bool FTerminated = false;
    bool FNoTable = false;   // the file was not read as a table: no rows, no columns
    std::string FTablePath;  // as bytes: a name need not be text
    std::string FStartTable; // the command line's table, for FormCreate
    QStringList FMessages;
    double FScale = 1.0;                  // the layout's size over its design size
    std::unique_ptr<TableStream> FStream; // the pass streaming in, if any
    QTimer *FStreamTimer = nullptr;
    QWidget *FStreamBar = nullptr; // a thin bar along the panel's foot: the part read
    qint64 FStreamShownAt = 0;     // when the rows read were last shown, in ms
    bool FAwaiting = false;        // a command waits for the rest of the table
    TableForIndexes FIndexTable;   // what the index readers know of the table
    std::vector<IndexFileRead> FIndexFiles;
    std::shared_ptr<const IndexTag> FOrderTag; // the tag shown, walked, for seeks
    IndexFormat FOrderFormat = IndexFormat::Ndx;
    TagPlace FOrderPlace; // where FOrderTag is among FIndexFiles
    // The key check of the tag chosen last, on a thread of its own, and those
    // of tags chosen before it, left to end.
    std::future<TagCheck> FKeyCheck;
    std::vector<std::future<TagCheck>> FOldKeyChecks;
    TagPlace FKeyCheckPlace;
    QTimer *FKeyCheckTimer = nullptr;
    std::string FStartOrder;
};
