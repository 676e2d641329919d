#pragma once

#include "platform/db/DbError.h"
#include "platform/system/MessageBox.h"

class QWidget;

namespace qb::dbui {

// Runs a table operation started by the user from a control. A DbError (a failed post, a
// refused value) must not cross Qt's event handlers: it is shown in the application's error
// box instead. Returns false when the operation raised.
template <typename Operation>
bool guardedCall(QWidget *parent, Operation &&operation)
{
    try {
        operation();
        return true;
    } catch (const DbError &error) {
        showErrorBox(error.message(), parent);
        return false;
    }
}

} // namespace qb::dbui
