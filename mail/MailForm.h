#pragma once

#include "shell/ModuleWindow.h"

namespace qb {

// The mail window: four mail folders, the message list and the message.
class TMailForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TMailForm(ModuleContext &context);
    QString stateLine() const override { return m_stateLine; }

private:
    QString m_stateLine = QStringLiteral("Mail: disconnected");
};

} // namespace qb
