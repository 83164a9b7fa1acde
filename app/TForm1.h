// The viewer's one window: the tool panel, the grid and its context menu, and
// the state the viewer commands share.
#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StringGrid.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Loads the table named on the command line. Without a name the program
    // is to end at once: Terminated() then tells main not to show the window.
    void FormCreate(QObject *Sender);
    bool Terminated() const { return FTerminated; }
    // Shows, one box after the other, what the last pass over the table had
    // to tell (why it could not be read, where memory ran out).
    void ShowMessages();
    const QStringList &Messages() const { return FMessages; }

    void GridDrawCell(QObject *Sender, int ACol, int ARow, const TRect &Rect, GridCanvas &Canvas);
    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    void PopupMenu1Popup(QObject *Sender);
    void NN8Click(QObject *Sender);
    void NMClick(QObject *Sender);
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
    // Keys with no menu item: the search backwards (Shift+F3 in the grid,
    // Shift+Enter in the search box); Ctrl+Shift+C, Ctrl+A and Ctrl+G in the
    // grid; Ctrl+F, to the search box, anywhere in the window.
    void SearchBackClick(QObject *Sender);
    void CopyWithNamesClick(QObject *Sender);
    void SelectAllClick(QObject *Sender);
    void GoToRecordClick(QObject *Sender);
    void SearchBoxKey(QObject *Sender);

    QWidget *Panel1;
    StringGrid *Grid;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1;
    QLabel *Label1;
    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3, *N4;
    QAction *N5; // another table, just before the exit item
    QRadioButton *RadioButton1, *RadioButton2;
    QAction *N0, *NN8, *NN2, *NN4, *NN1;
    QAction *NM; // the memo text of a memo field, in place of its block number
    QLabel *Label2;

    // The window's state, readable for tests.
    bool Oem() const { return FOem; }
    const std::vector<std::int32_t> &FieldSizes() const { return FFieldSizes; }
    const std::vector<std::uint8_t> &AsNumber() const { return FAsNumber; }
    const std::vector<std::uint8_t> &AsMemo() const { return FAsMemo; }
    // The table path: read back from the caption where it is kept, or the
    // bytes kept beside it when the caption cannot hold them.
    std::string TablePath() const;

  protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    // Files dropped from a file manager open each in a viewer of its own.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

  private:
    void ReloadCells();
    void SetTablePath(const std::string &path);
    void BuildControls();
    void BuildMenu();
    void WireEvents();
    void LayOut();
    void RunHandler(void (TForm1::*handler)(QObject *), QObject *sender);
    void FindNext(bool backwards);
    // Moves to the hit nearest the current row in the direction given; false when there is none.
    bool FindRowWith(const std::string &query, bool backwards);
    void ShowSearchMissed(bool missed);
    void CopySelection(bool withNames);
    // Takes a drag or drop event that carries local files; false for any other.
    bool TakeDrop(QEvent *e);

    bool FOem = true;
    std::vector<std::int32_t> FFieldSizes;
    std::vector<std::uint8_t> FAsNumber; // one byte per column: shown as a number
    std::vector<std::uint8_t> FAsMemo;   // one byte per column: memo text shown
    std::vector<char> FFieldTypes;       // the descriptors' type bytes
    bool FTerminated = false;
    std::optional<std::string> FPathBeside; // a path that is not UTF-8 text
    QStringList FMessages;
    int FLastDataRow = 0; // the last grid row the load or a refresh wrote
    double FScale = 1.0;  // the layout's size over its design size
};
