#pragma once

#include "shell/ModuleWindow.h"

namespace qb {

// The address book window.
class TContactsForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TContactsForm(TMainForm &mainForm);
    QString stateLine() const override;
};

} // namespace qb
