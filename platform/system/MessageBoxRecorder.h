#pragma once

#include "platform/system/MessageBox.h"

#include <QList>
#include <deque>

namespace qb {

// Answers every message box while it lives and remembers what was asked, so a test can
// install it in one line and then check captions, texts and icons. The previous responder
// comes back when it goes out of scope.
class ScopedMessageBoxRecorder
{
public:
    explicit ScopedMessageBoxRecorder(QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok);
    ~ScopedMessageBoxRecorder();
    ScopedMessageBoxRecorder(const ScopedMessageBoxRecorder &) = delete;
    ScopedMessageBoxRecorder &operator=(const ScopedMessageBoxRecorder &) = delete;

    // Answers used in order for the next boxes; after they run out the default answers.
    void queueAnswer(QMessageBox::StandardButton answer);
    void setDefaultAnswer(QMessageBox::StandardButton answer) { m_defaultAnswer = answer; }

    const QList<MessageBoxCall> &calls() const { return m_calls; }
    int count() const { return int(m_calls.size()); }
    bool isEmpty() const { return m_calls.isEmpty(); }
    // The most recent call; only valid when count() > 0.
    const MessageBoxCall &last() const { return m_calls.constLast(); }
    void clear() { m_calls.clear(); }

private:
    QMessageBox::StandardButton answer(const MessageBoxCall &call);

    QList<MessageBoxCall> m_calls;
    std::deque<QMessageBox::StandardButton> m_answers;
    QMessageBox::StandardButton m_defaultAnswer;
    MessageBoxResponder m_previous;
};

} // namespace qb
