#include "shell/DesktopWindow.h"

#include "shell/ApplicationTitle.h"
#include "shell/ProgramIcon.h"
#include "shell/TableDialog.h"
#include "shell/ViewerProcess.h"
#include "window/MessageBoxes.h"
#include "window/OpenOther.h"
#include "window/TForm1.h"

#include <QPointer>

void DressWindow(TForm1 &form) {
    form.setWindowIcon(ProgramIcon());
    QObject::connect(&form, &TForm1::TableNamed, &form, &SetApplicationTitle);
    CentreDialogsOverTheirWindows();
    PrepareMessageBoxIcons();
}

void UseDesktopOpening(const QWidget &opener) {
    // The place as it is when the table is chosen, not when the window was made.
    const QPointer<const QWidget> window(&opener);
    Opening() = {AskForTableInDialog, [window](const std::string &path) {
                     return StartViewerProcess(path, window ? QRect(window->pos(), window->size())
                                                            : QRect());
                 }};
}
