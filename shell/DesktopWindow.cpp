#include "shell/DesktopWindow.h"

#include "shell/ApplicationTitle.h"
#include "shell/ProgramIcon.h"
#include "shell/TableDialog.h"
#include "shell/ViewerProcess.h"
#include "window/OpenOther.h"
#include "window/TForm1.h"

void DressWindow(TForm1 &form) {
    form.setWindowIcon(ProgramIcon());
    QObject::connect(&form, &TForm1::TableNamed, &form, &SetApplicationTitle);
}

void UseDesktopOpening() {
    Opening() = {AskForTableInDialog, StartViewerProcess};
}
