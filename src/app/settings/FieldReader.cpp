#include "app/settings/FieldReader.h"

namespace sonvark::settings {

bool FieldReader::atLineEnd() const {
    return position_ >= text_.size() || text_[position_] == '\r' || text_[position_] == '\n';
}

// Takes one line end: CR LF, a lone LF or a lone CR.
void FieldReader::skipLineEnd() {
    if (position_ < text_.size() && text_[position_] == '\r') {
        ++position_;
    }
    if (position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
}

// Passes over the rest of a field up to and including its comma or line end.
void FieldReader::skipToSeparator() {
    while (!atLineEnd() && text_[position_] != ',') {
        ++position_;
    }
    if (position_ < text_.size() && text_[position_] == ',') {
        ++position_;
    } else {
        skipLineEnd();
    }
}

std::optional<std::string> FieldReader::next() {
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    while (position_ < text_.size() && text_[position_] == ' ') {
        ++position_;
    }
    std::string value;
    if (position_ < text_.size() && text_[position_] == '"') {
        ++position_;
        // A quote that is never closed ends with its line, so one damaged line cannot swallow
        // the values of the lines after it.
        while (!atLineEnd() && text_[position_] != '"') {
            value += text_[position_++];
        }
        if (position_ < text_.size() && text_[position_] == '"') {
            ++position_;
        }
        skipToSeparator();
        return value;
    }
    while (!atLineEnd() && text_[position_] != ',') {
        value += text_[position_++];
    }
    skipToSeparator();
    return value;
}

} // namespace sonvark::settings
