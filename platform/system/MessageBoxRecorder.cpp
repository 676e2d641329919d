/*
 * Installs a lambda on this object as the global responder, so each box is logged and answered
 * first from the queue and then with the default. The destructor restores the responder saved at
 * construction.
 */
#include "platform/system/MessageBoxRecorder.h"

namespace qb {

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder(QMessageBox::StandardButton defaultAnswer)
    : m_defaultAnswer(defaultAnswer), m_previous(messageBoxResponder())
{
    setMessageBoxResponder([this](const MessageBoxCall &call) { return answer(call); });
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder()
{
    setMessageBoxResponder(std::move(m_previous));
}

void ScopedMessageBoxRecorder::queueAnswer(QMessageBox::StandardButton answer)
{
    m_answers.push_back(answer);
}

QMessageBox::StandardButton ScopedMessageBoxRecorder::answer(const MessageBoxCall &call)
{
    m_calls.append(call);
    // Once the queue is empty, every further box gets the default answer.
    if (m_answers.empty())
        return m_defaultAnswer;
    const QMessageBox::StandardButton next = m_answers.front();
    m_answers.pop_front();
    return next;
}

} // namespace qb
