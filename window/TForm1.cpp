#include "window/TForm1.h"

#include "window/PageList.h"

#include "text/FileNameText.h"
#include "window/HandlerGuard.h"
#include "window/Pictures.h"
#include "window/TableStream.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

namespace {

// The layout is drawn for 120 pixels per inch with a 13-pixel font whose text
// is 16 pixels high; other screens scale the font, then everything by its height.
constexpr int kDesignDpi = 120;
constexpr int kDesignFontPx = 13;
const QColor k3DLight(227, 227, 227);

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    setWindowTitle("Form1");
    BuildControls();
    BuildMenu();
    WireEvents();
    LayOut();
    resize(qRound(775 * FScale), qRound(508 * FScale));
}

void TForm1::BuildControls() {
    const qreal dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    const int fontPx = qMax(1, qRound(kDesignFontPx * dpi / kDesignDpi));
    font.setPixelSize(fontPx);
    setFont(font);
    // The design font's text height scales with its pixel size; our font's own
    // line height runs smaller and would crowd the captions, so it is not used.
    FScale = double(fontPx) / kDesignFontPx;

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new QWidget(this);
    Panel1->setAutoFillBackground(true);
    QPalette panelPal = Panel1->palette();
    panelPal.setColor(QPalette::Window, panelPal.color(QPalette::Button));
    Panel1->setPalette(panelPal);

    Label1 = new QLabel("Label1", Panel1);
    Edit1 = new QLineEdit(Panel1);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setIcon(BinocularsPicture());
    RadioButton1 = new QRadioButton(tr("OEM"), Panel1);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(tr("Win"), Panel1);
    Label2 = new QLabel("2", Panel1);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setAutoFillBackground(true);
    QPalette l2 = Label2->palette();
    l2.setColor(QPalette::Window, k3DLight);
    Label2->setPalette(l2);
    ComboBox1 = new QComboBox(Panel1);
    // Out of the tab chain, which goes from the search box through the
    // switch to the grid.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    FillPageList(ComboBox1);

    // What each control of the panel does, for a newcomer who points at it.
    Edit1->setPlaceholderText(tr("поиск"));
    Edit1->setToolTip(tr("Текст для поиска без учёта регистра: Enter и F3 ищут дальше, "
                         "Shift+F3 — назад, Ctrl+Shift+F показывает только найденные строки"));
    SpeedButton1->setToolTip(tr("Искать дальше (F3)"));
    RadioButton1->setToolTip(tr("Текст таблицы в кодировке DOS"));
    RadioButton2->setToolTip(tr("Текст таблицы в кодировке Windows"));
    Label2->setToolTip(tr("Знаков после запятой у чисел 8 байт: щелчок прибавляет, правый "
                          "щелчок убавляет; действует при следующем обновлении"));
    // Label1's text and tooltip are GridClick's.

    Grid = new StringGrid(this);
    Grid->SetSource(&FTable);
    Grid->setFrameShape(QFrame::Box);
    Grid->setLineWidth(1);

    setTabOrder(Edit1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, Grid);
}

void TForm1::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    auto item = [this](const QString &caption, const QKeySequence &key = {}) {
        QAction *a = PopupMenu1->addAction(caption);
        if (!key.isEmpty()) {
            // The key shows beside the caption; it acts through the grid's
            // shortcuts below, which raise the menu's popup handler first.
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetShortcut);
            a->setShortcutVisibleInContextMenu(true);
        }
        return a;
    };
    // Captions go through the user's language; the keys stay the same in all.
    N1 = item(tr("искать"), QKeySequence(Qt::Key_F3));
    N2 = item(tr("копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    N3 = PopupMenu1->addSeparator();
    NN8 = item(tr("как число 8 байт"));
    NN1 = item(tr("как целое 1 байт"));
    NN2 = item(tr("как целое 2 байта"));
    NN4 = item(tr("как целое 4 байта"));
    NMemoText = item(tr("как текст мемо"));
    PopupMenu1->insertAction(NN8, NMemoText); // right after the first separator
    NAsDate = item(tr("как дату"));
    PopupMenu1->insertAction(NN8, NAsDate);
    N0 = PopupMenu1->addSeparator();
    NSortAsc = item(tr("по возрастанию"));
    NSortDesc = item(tr("по убыванию"));
    NSortNone = item(tr("в порядке записей"));
    NOrderMenu = new QMenu(tr("порядок по индексу"), PopupMenu1);
    PopupMenu1->addMenu(NOrderMenu);
    NSeekKey = item(tr("найти ключ…"), QKeySequence(Qt::CTRL | Qt::Key_K));
    PopupMenu1->addSeparator();
    NFilter = item(tr("только найденные строки"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    NHideDeleted = item(tr("скрыть удалённые"));
    PopupMenu1->addSeparator();
    NStructure = item(tr("структура таблицы…"), QKeySequence(Qt::CTRL | Qt::Key_I));
    NSaveCsv = item(tr("сохранить как…"), QKeySequence(Qt::CTRL | Qt::Key_S));
    NReread = item(tr("прочитать заново"), QKeySequence(Qt::Key_F5));
    N5 = item(tr("открыть…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    N4 = item(tr("выйти"), QKeySequence(Qt::Key_F10));
    for (QAction *a : {NN8, NN1, NN2, NN4, NMemoText, NAsDate, NSortAsc, NSortDesc, NSortNone,
                       NFilter, NHideDeleted})
        a->setCheckable(true);
    for (QAction *a : {NN8, NN1, NN2, NN4, N0, NMemoText, NAsDate})
        a->setVisible(false);
}

void TForm1::RunHandler(void (TForm1::*handler)(QObject *), QObject *sender) {
    SafeCall(this, [&] { (this->*handler)(sender); });
}

void TForm1::OpenContextMenu(const QPoint &pos) {
    QPoint at = pos;
    if (FMenuByKeyboard) {
        const TRect r = Grid->CellRect(Grid->Col(), Grid->Row());
        if (r.Right > r.Left) at = QPoint(r.Left, r.Bottom);
    } else if (int col, row; Grid->MouseToCell(pos, col, row) && row >= Grid->FixedRows()) {
        const TGridRect sel = Grid->Selection();
        if (col < sel.Left || col > sel.Right || row < sel.Top || row > sel.Bottom) {
            Grid->SetCol(col);
            Grid->SetRow(row);
        }
    }
    PopupMenu1->popup(Grid->viewport()->mapToGlobal(at));
}

void TForm1::WireEvents() {
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu acts on the focused cell: a right click outside the selection
    // moves the focus there first, and the Menu key opens it at that cell.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    connect(Grid, &QWidget::customContextMenuRequested, this, &TForm1::OpenContextMenu);

    // Menu shortcuts act while the grid has the focus, as if the menu had
    // been opened and the item chosen; the search, on and back, and the exit
    // from the search box too, where the window starts. Its Ctrl+C copies its
    // own text.
    auto menuKey = [this](QAction *item, QWidget *on) {
        auto *sc = new QShortcut(item->shortcut(), on);
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(sc, &QShortcut::activated, this, [this, item] {
            emit PopupMenu1->aboutToShow();
            if (item->isEnabled()) item->trigger();
        });
    };
    for (QAction *item : {N1, N2, N4})
        menuKey(item, Grid);
    for (QAction *item : {N1, N4})
        menuKey(item, Edit1);
    auto *searchBack = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), Edit1);
    searchBack->setContext(Qt::WidgetShortcut);
    connect(searchBack, &QShortcut::activated, this,
            [this] { RunHandler(&TForm1::SearchBackClick, Edit1); });

    // Keys with no menu item, in the grid alone like the menu's, so that the
    // search box keeps its own Ctrl+A.
    const std::pair<QKeySequence, void (TForm1::*)(QObject *)> gridKeys[] = {
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), &TForm1::SearchBackClick},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::CopyWithNamesClick},
        {QKeySequence(Qt::CTRL | Qt::Key_A), &TForm1::SelectAllClick},
        {QKeySequence(Qt::CTRL | Qt::Key_G), &TForm1::GoToRecordClick},
    };
    for (const auto &gridKey : gridKeys) {
        auto *sc = new QShortcut(gridKey.first, Grid);
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        const auto handler =
            gridKey.second; // a plain variable: clang 14 cannot capture a structured binding
        connect(sc, &QShortcut::activated, this, [this, handler] { RunHandler(handler, Grid); });
    }
    // The search box has no use for Ctrl+G: it goes to a record from there too.
    auto *goToRecord = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), Edit1);
    goToRecord->setContext(Qt::WidgetShortcut);
    connect(goToRecord, &QShortcut::activated, this,
            [this] { RunHandler(&TForm1::GoToRecordClick, Edit1); });
    // Another table can be asked for from anywhere in the window, search box included.
    auto *openOther = new QShortcut(N5->shortcut(), this);
    connect(openOther, &QShortcut::activated, N5, &QAction::trigger);
    // Ctrl+K says what to do first when no tag's order is on, so it is not
    // bound to the item's enabled state.
    auto *seekKey = new QShortcut(NSeekKey->shortcut(), this);
    connect(seekKey, &QShortcut::activated, this,
            [this] { RunHandler(&TForm1::SeekKeyClick, this); });
    connect(NOrderMenu, &QMenu::aboutToShow, this,
            [this] { SafeCall(this, [&] { FillOrderMenu(); }); });
    for (QAction *item : {NStructure, NSaveCsv, NFilter, NReread}) {
        auto *sc = new QShortcut(item->shortcut(), this);
        connect(sc, &QShortcut::activated, item, &QAction::trigger);
    }
    // F4 opens the code page list from anywhere in the window, as it opens
    // a drop-down list that has the focus.
    auto *toPageList = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(toPageList, &QShortcut::activated, this, [this] {
        ComboBox1->setFocus();
        ComboBox1->showPopup();
    });
    auto *toSearchBox = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(toSearchBox, &QShortcut::activated, this,
            [this] { RunHandler(&TForm1::SearchBoxKey, this); });
    // A new text has not been looked for yet.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ShowSearchMissed(false); });

    Grid->OnClick = [this] { RunHandler(&TForm1::GridClick, Grid); };
    Grid->OnKeyPress = [this](char16_t &key) { SafeCall(this, [&] { GridKeyPress(Grid, key); }); };
    Edit1->installEventFilter(this);
    Label2->installEventFilter(this);
    // The position label keeps the width LayOut gives it; a text set elsewhere
    // must not resize it.
    Label1->installEventFilter(this);

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { RunHandler(&TForm1::SpeedButton1Click, SpeedButton1); });
    // Every menu item runs its handler the same way; the view items' handlers
    // set their check marks from the column's state.
    using Handler = void (TForm1::*)(QObject *);
    const std::pair<QAction *, Handler> items[] = {
        {N1, &TForm1::SpeedButton1Click},
        {N2, &TForm1::N2Click},
        {N4, &TForm1::N4Click},
        {N5, &TForm1::N5Click},
        {NStructure, &TForm1::StructureClick},
        {NSaveCsv, &TForm1::SaveCsvClick},
        {NReread, &TForm1::ReadAgainClick},
        {NSeekKey, &TForm1::SeekKeyClick},
        {NSortAsc, &TForm1::SortAscClick},
        {NSortDesc, &TForm1::SortDescClick},
        {NSortNone, &TForm1::SortNoneClick},
        {NFilter, &TForm1::FilterClick},
        {NHideDeleted, &TForm1::HideDeletedClick},
        {NN8, &TForm1::NN8Click},
        {NN1, &TForm1::NN8Click},
        {NN2, &TForm1::NN8Click},
        {NN4, &TForm1::NN8Click},
        {NMemoText, &TForm1::MemoTextClick},
        {NAsDate, &TForm1::AsDateClick},
    };
    for (const auto &entry : items) {
        // Plain variables: clang 14 cannot capture a structured binding.
        QAction *item = entry.first;
        const Handler handler = entry.second;
        connect(item, &QAction::triggered, this,
                [this, item, handler] { RunHandler(handler, item); });
    }
    setAcceptDrops(true);
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { RunHandler(&TForm1::PopupMenu1Popup, PopupMenu1); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { CheckRowOrderItems(); });
    Grid->OnHeaderClick = [this](int col) { SafeCall(this, [&] { HeaderClick(col); }); };
    // A radio button reports only becoming the selected one.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RunHandler(&TForm1::RadioButton1Click, RadioButton1);
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RunHandler(&TForm1::RadioButton2Click, RadioButton2);
    });
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { RunHandler(&TForm1::ComboBox1Change, ComboBox1); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *e) {
    // Ctrl+End goes to the last record: while the table streams in, once it is read.
    if (watched == Grid && e->type() == QEvent::KeyPress && Loading()) {
        const auto *press = static_cast<QKeyEvent *>(e);
        if (press->key() == Qt::Key_End && (press->modifiers() & Qt::ControlModifier) &&
            !AwaitLoad())
            return true;
    }
    if ((watched == Grid || watched == Grid->viewport()) && e->type() == QEvent::ContextMenu)
        FMenuByKeyboard =
            static_cast<QContextMenuEvent *>(e)->reason() == QContextMenuEvent::Keyboard;
    // The search box takes dropped text as its own; dropped files open as
    // they do anywhere else in the window.
    const bool dragEvent = e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove ||
                           e->type() == QEvent::Drop;
    if (watched == Edit1 && dragEvent && TakeDrop(e)) return true;
    if (watched == Edit1 && e->type() == QEvent::KeyPress) {
        // Character keys only, as the search box would type them; the box
        // still gets the key afterwards. Shift+Enter searches backwards
        // instead of going on as Enter.
        const auto *press = static_cast<QKeyEvent *>(e);
        const QString text = press->text();
        const bool enter = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
        if (enter && (press->modifiers() & Qt::ShiftModifier)) {
            RunHandler(&TForm1::SearchBackClick, Edit1);
        } else if (text.size() == 1 && !(press->modifiers() & Qt::ControlModifier)) {
            char16_t key = text.at(0).unicode();
            SafeCall(this, [&] { Edit1KeyPress(Edit1, key); });
        }
    } else if (watched == Label2 && e->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(e)->button();
        SafeCall(this, [&] { Label2MouseDown(Label2, button); });
    } else if (watched == Label1 && e->type() == QEvent::Resize) {
        LayOut();
    }
    return QWidget::eventFilter(watched, e);
}

void TForm1::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    LayOut();
}

void TForm1::LayOut() {
    auto s = [this](int v) { return qRound(v * FScale); };
    const int panelHeight = s(23);
    Panel1->setGeometry(0, 0, width(), panelHeight);
    // As wide as the widest position of the table: a long one moves the
    // controls right of it over once, at the load, and never while scrolling.
    Label1->setGeometry(s(8), s(4), PositionLabelWidth(), Label1->sizeHint().height());
    const int shift = qMax(0, Label1->geometry().right() + 1 + s(4) - s(96));
    auto x = [&](int v) { return s(v) + shift; };
    Edit1->setGeometry(x(96), 0, s(161), s(22));
    SpeedButton1->setGeometry(x(256), 0, s(33), s(22));
    SpeedButton1->setIconSize(QSize(s(22) - 4, s(22) - 4));
    // A switch's circle keeps its size while the font scales, so on a small
    // font a caption can need more than its designed width; then the next
    // control moves over rather than draw its circle on the caption.
    const int radio1 = x(296);
    const int radio2 = qMax(x(352), radio1 + RadioButton1->sizeHint().width() + 1);
    const int label2 = qMax(x(408), radio2 + RadioButton2->sizeHint().width() + 1);
    RadioButton1->setGeometry(radio1, s(3), radio2 - 1 - radio1, s(17));
    RadioButton2->setGeometry(radio2, s(3), label2 - 1 - radio2, s(17));
    Label2->setGeometry(label2, s(4), s(12), s(16));
    // The code page list follows the digits, as wide as its longest name.
    const int list = label2 + s(12) + s(8);
    ComboBox1->setGeometry(list, 0, qMax(s(96), ComboBox1->sizeHint().width()), s(22));
    Grid->setGeometry(0, panelHeight, width(), qMax(0, height() - panelHeight));
    // The whole panel and the header with three rows below it stay in view.
    const int gridRows = 4 * (Grid->DefaultRowHeight() + 1) + 2 * Grid->frameWidth() +
                         Grid->horizontalScrollBar()->sizeHint().height();
    setMinimumSize(ComboBox1->geometry().right() + 1 + s(8), panelHeight + gridRows);
}

void TForm1::SetTablePath(const std::string &path) {
    FTablePath = path;
    setWindowTitle(QString::fromStdString(ReadableFileName(path)));
    emit TableNamed(windowTitle());
}

std::vector<std::int32_t> TForm1::FieldSizes() const {
    std::vector<std::int32_t> sizes;
    for (const TColumn &c : FTable.Columns())
        sizes.push_back(c.FieldSize);
    return sizes;
}

std::vector<std::uint8_t> TForm1::AsNumber() const {
    std::vector<std::uint8_t> marks;
    for (const TColumn &c : FTable.Columns())
        marks.push_back(c.AsNumber);
    return marks;
}

std::vector<std::uint8_t> TForm1::AsValue() const {
    std::vector<std::uint8_t> marks;
    for (const TColumn &c : FTable.Columns())
        marks.push_back(c.AsValue);
    return marks;
}

std::vector<std::uint8_t> TForm1::AsMemo() const {
    std::vector<std::uint8_t> marks;
    for (const TColumn &c : FTable.Columns())
        marks.push_back(c.AsMemo);
    return marks;
}

TForm1::TColumn *TForm1::FocusedColumn() {
    return FTable.Column(Grid->Col());
}
