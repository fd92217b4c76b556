/*
 * Passes clipboard requests to the page and brings its later answers back to the callers. Copy and
 * Paste file a callback under a fresh number; the page replies through chef_clipboard_answer, and
 * Answer posts the callback through MainThread.
 */
#include "platform/web/WebClipboard.h"

#include <emscripten.h>

#include <map>
#include <utility>

#include "platform/MainThread.h"

EM_JS(void, web_clipboard_copy, (int id, const char* text), { ChefFit.copy(id, UTF8ToString(text)); });
EM_JS(void, web_clipboard_paste, (int id), { ChefFit.paste(id); });

namespace {
struct Question {
    std::function<void(bool)> copied;
    std::function<void(std::optional<std::string>)> pasted;
};
std::map<int, Question>& Questions() {
    static std::map<int, Question> questions;
    return questions;
}
int nextId = 1;
}  // namespace

void WebClipboard::Copy(const std::string& text, std::function<void(bool)> done) {
    int id = nextId++;
    // Filed before the page is called, so that even an immediate answer finds it.
    Questions()[id].copied = std::move(done);
    web_clipboard_copy(id, text.c_str());
}

void WebClipboard::Paste(std::function<void(std::optional<std::string>)> done) {
    int id = nextId++;
    Questions()[id].pasted = std::move(done);
    web_clipboard_paste(id);
}

void WebClipboard::Answer(int id, int status, const std::string& text) {
    auto found = Questions().find(id);
    if (found == Questions().end()) return;
    Question question = std::move(found->second);
    // Removed before the callback is posted, so a second answer to the same number is ignored.
    Questions().erase(found);
    if (status == 2) return;
    // Between two frames, as a tap's work is.
    MainThread::Post([question = std::move(question), status, text] {
        if (question.copied) question.copied(status == 1);
        // A pasted empty text still counts as a value; a refusal gives nullopt.
        if (question.pasted) question.pasted(status == 1 ? std::optional<std::string>(text) : std::nullopt);
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE void chef_clipboard_answer(int id, int status, const char* text) {
    WebClipboard::Answer(id, status, text ? text : "");
}
