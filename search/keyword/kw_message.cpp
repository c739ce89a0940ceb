#include "search/keyword/kw_message.h"

#include <cstdio>
#include <utility>

namespace {
KwMessageSink& Sink() {
    static KwMessageSink sink;
    return sink;
}

void Show(KwMessageKind kind, const std::string& text) {
    if (Sink())
        Sink()(kind, text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
} // namespace

KwMessageSink kw_set_message_sink(KwMessageSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void kw_show_error(const std::string& text) {
    Show(KwMessageKind::ErrorBox, text);
}
void kw_show_box(const std::string& text) {
    Show(KwMessageKind::MessageBox, text);
}
