#pragma once

#include "platform/widgets/inputbox.h"
#include "platform/widgets/messagebox.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <optional>

// Stand-ins for the modal message box and the one-line question, for as long
// as the object lives: every box is recorded instead of shown and answered
// from a queue. The presenter they replaced comes back afterwards.
//
//   zv::test::MessageBoxRecorder boxes(QMessageBox::No); // every box answered "No"
//   boxes.answers = {QMessageBox::Yes};                  // ... but the first one "Yes"
//   form.Sil();
//   EXPECT_EQ(boxes.texts(), QStringList{"Silinsin mi?"});
namespace zv::test {

class MessageBoxRecorder
{
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_previous(widgets::setMessageBoxPresenter([this, answer](const widgets::MessageBoxRequest& request) {
            boxes.append(request);
            if (answers.empty())
                return answer;
            const QMessageBox::StandardButton next = answers.front();
            answers.pop_front();
            return next;
        }))
    {}
    ~MessageBoxRecorder() { widgets::setMessageBoxPresenter(std::move(m_previous)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The boxes' texts, in the order they were shown.
    QStringList texts() const
    {
        QStringList out;
        for (const widgets::MessageBoxRequest& box : boxes)
            out << box.text;
        return out;
    }
    // "caption|text" of every box.
    QStringList captionedTexts() const
    {
        QStringList out;
        for (const widgets::MessageBoxRequest& box : boxes)
            out << box.caption + QLatin1Char('|') + box.text;
        return out;
    }

    QList<widgets::MessageBoxRequest> boxes;
    // The buttons the next boxes are answered with; the constructor's answer once they run out.
    std::deque<QMessageBox::StandardButton> answers;

private:
    widgets::MessageBoxPresenter m_previous;
};

// Answers the one-line questions with the queued texts; nothing (the user's
// "İptal") once they run out.
class InputBoxRecorder
{
public:
    InputBoxRecorder()
        : m_previous(widgets::setInputBoxPresenter([this](const widgets::InputBoxRequest& request) {
            asked.append(request);
            if (answers.empty())
                return std::optional<QString>();
            const std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        }))
    {}
    ~InputBoxRecorder() { widgets::setInputBoxPresenter(std::move(m_previous)); }
    InputBoxRecorder(const InputBoxRecorder&) = delete;
    InputBoxRecorder& operator=(const InputBoxRecorder&) = delete;

    QList<widgets::InputBoxRequest> asked;
    std::deque<std::optional<QString>> answers;

private:
    widgets::InputBoxPresenter m_previous;
};

} // namespace zv::test
