#pragma once
// The program's message box for tests: every box is recorded (text, caption,
// style) and answered with `answer`; in force from construction to
// destruction, the service in force before coming back afterwards.
#include "core/services/MessageBoxService.h"

#include <functional>
#include <string>
#include <vector>

namespace ov::testing {

class RecordingMessageBox : public IMessageBoxService {
public:
    struct Box {
        std::string text;
        std::string caption; // "" for the application's title
        UINT type = 0;
    };

    RecordingMessageBox();
    ~RecordingMessageBox() override;
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    int ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) override;
    // The texts alone, in order.
    std::vector<std::string> Texts() const;

    std::vector<Box> boxes;
    int answer = IDOK;
    // Told of each box as it is shown, when set.
    std::function<void(const Box&)> onShown;

private:
    IMessageBoxService* m_previous;
};

} // namespace ov::testing
