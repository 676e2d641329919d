#pragma once

#include "shell/ModuleWindow.h"

namespace qb {

// The call log and dialer window.
class TCallsForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TCallsForm(TMainForm &mainForm);
    QString stateLine() const override;
};

} // namespace qb
