/*
 * Builds the text of one fault: a line number takes precedence over a place, and without either
 * the message follows the file directly.
 */
#include "content/Fault.h"

namespace Content {

std::string Fault::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += ":" + std::to_string(line) + ":" + std::to_string(column);
    } else if (!place.empty()) {
        text += ": " + place;
    }
    text += ": ";
    if (severity == Severity::Note) {
        text += "note: ";
    }
    text += message;
    return text;
}

} // namespace Content
