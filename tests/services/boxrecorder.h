#pragma once

#include "platform/widgets/messagebox.h"

#include <vector>

namespace zv::services::test {

// Records every message box instead of showing it and answers with a fixed
// button, for as long as it lives.
class BoxRecorder
{
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_previous(widgets::setMessageBoxPresenter([this, answer](const widgets::MessageBoxRequest& r) {
            requests.push_back(r);
            return answer;
        }))
    {}
    ~BoxRecorder() { widgets::setMessageBoxPresenter(std::move(m_previous)); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<widgets::MessageBoxRequest> requests;

private:
    widgets::MessageBoxPresenter m_previous;
};

} // namespace zv::services::test
