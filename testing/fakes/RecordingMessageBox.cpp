/*
 * Stands in for the message box service and keeps each box, with null text or caption stored as
 * "".
 */
#include "testing/fakes/RecordingMessageBox.h"

namespace ov::testing {

RecordingMessageBox::RecordingMessageBox() : m_previous(SetMessageBoxService(this)) {}

RecordingMessageBox::~RecordingMessageBox() {
    SetMessageBoxService(m_previous);
}

int RecordingMessageBox::ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
    boxes.push_back({pszText ? pszText : "", pszCaption ? pszCaption : "", nType});
    // Called after the box is recorded and before answer is read, so the callback can choose the
    // reply.
    if (onShown)
        onShown(boxes.back());
    return answer;
}

std::vector<std::string> RecordingMessageBox::Texts() const {
    std::vector<std::string> texts;
    for (const Box& b : boxes)
        texts.push_back(b.text);
    return texts;
}

} // namespace ov::testing
