#pragma once

#include "shell/ModuleWindow.h"

namespace qb {

// The call log and dialer window.
class TCallsForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TCallsForm(ModuleContext &context);
    QString stateLine() const override;
};

} // namespace qb
