#pragma once

#include "platform/widgets/messagebox.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <deque>

namespace zv::forms::test {

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name)
        , hadValue_(qEnvironmentVariableIsSet(name))
        , oldValue_(qgetenv(name))
    {
        qputenv(name_, value);
    }
    ~ScopedEnv()
    {
        if (hadValue_)
            qputenv(name_, oldValue_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool hadValue_;
    QByteArray oldValue_;
};

// Stands in for the modal message box: records every box and answers with the
// buttons queued in `answers` (Ok when the queue is empty).
class MessageBoxRecorder
{
public:
    MessageBoxRecorder()
        : previous_(zv::widgets::setMessageBoxPresenter([this](const zv::widgets::MessageBoxRequest& request) {
            boxes.append(request);
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        }))
    {}
    ~MessageBoxRecorder() { zv::widgets::setMessageBoxPresenter(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QList<zv::widgets::MessageBoxRequest> boxes;
    std::deque<QMessageBox::StandardButton> answers;

private:
    zv::widgets::MessageBoxPresenter previous_;
};

// Delivers posted events and deferred deletes.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace zv::forms::test
