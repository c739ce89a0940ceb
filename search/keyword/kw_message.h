#pragma once
// Where the full-text search shows its messages. The search tab points the
// error box at its own window; until then, and in tests, a sink of the
// caller's choosing receives them (stderr when none is set).
#include <functional>
#include <string>

enum class KwMessageKind { ErrorBox, MessageBox };

using KwMessageSink = std::function<void(KwMessageKind, const std::string&)>;

// Replaces the sink; returns the previous one.
KwMessageSink kw_set_message_sink(KwMessageSink sink);

// The search error box.
void kw_show_error(const std::string& text);
// A plain message box.
void kw_show_box(const std::string& text);
