#pragma once

#include <functional>

namespace qb {

// Shows a modal dialog and returns its result code (QDialog::Accepted or Rejected). Functions
// that ask through a dialog take one so a test can fill in and close the dialog instead of a
// user; an empty runner runs the dialog's own exec().
template <class Dialog>
using DialogRunner = std::function<int(Dialog &)>;

template <class Dialog>
int runDialog(Dialog &dialog, const DialogRunner<Dialog> &runner)
{
    return runner ? runner(dialog) : dialog.exec();
}

} // namespace qb
