#pragma once

#include "shell/ModuleWindow.h"

namespace qb {

// The free-form notes window.
class TNotesForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TNotesForm(TMainForm &mainForm);
    QString stateLine() const override;
};

} // namespace qb
