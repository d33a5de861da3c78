#pragma once

#include "base/Host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvark::chrome {

// Flag bits of the file dialogs that change how the result is read back.
inline constexpr std::uint32_t kOfnNoValidate = 0x100;
inline constexpr std::uint32_t kOfnAllowMultiSelect = 0x200;

inline constexpr int kFileNameBufferSize = 256;
// The most MaxFileSize may ask for: the longest path Linux accepts, its NUL included. A path
// has at most that many bytes, and never more UTF-16 code units than bytes.
inline constexpr int kLongestPath = 4096;
// The most MaxFileSize may ask for when several files may be picked: the folder and every
// name have to fit, and an album easily takes more than one path's length.
inline constexpr int kLongestSelection = 65536;

// Why a file dialog returned false without the user cancelling it.
enum class DialogError {
    NameTooLong,  // FileName or InitDir longer than the buffer (256, or MaxFileSize when
                  // larger); no dialog shown
    ResultTooLong // the chosen name(s) did not fit the buffer
};

// The file and colour dialogs. The caller sets the public fields, calls showOpen or showSave,
// and reads FileName, FileTitle, Title and Flags when the call returned true. Fields keep their
// values from one call to the next. Lengths count UTF-16 code units, as the buffers do.
class FileDialogs {
public:
    explicit FileDialogs(Host& host) : host_(host) {}

    std::uint32_t Flags = 0;
    std::string DefaultExt;
    std::string DialogTitle; // empty: the system's caption
    std::string Title;       // out: the chosen file's name
    std::string FileName;    // in: the starting name; out: the chosen path
    std::string FileTitle;   // out: the chosen file's name
    std::string Filter = "All files (*.*)|*.*";
    std::int32_t FilterIndex = 1; // 1-based
    std::string InitDir;
    // At most kLongestPath, or kLongestSelection with kOfnAllowMultiSelect.
    std::int32_t MaxFileSize = kFileNameBufferSize;

    // RGB with red in the low byte.
    std::uint32_t color() const { return color_; }
    // A negative value names a system colour by the number in its low 16 bits; the colour
    // stored is that system colour's current value.
    void setColor(std::int32_t RHS);

    bool showOpen();
    bool showSave();
    bool showColor();

    // Set when the last showOpen or showSave failed for a reason of its own; cleared by the
    // next call.
    std::optional<DialogError> lastError() const { return lastError_; }

    // The full paths of the picked files in a FileName that showOpen filled with several files
    // allowed: a lone path, or the folder followed by each name, NUL after every item.
    static std::vector<std::string> selectedFiles(const std::string& fileName);

    // Filter as description and pattern pairs; the list ends at its first empty item.
    static std::vector<std::pair<std::string, std::string>> filterPairs(const std::string& filter);

private:
    bool showFileDialog(FileDialogRequest::Kind kind);

    Host& host_;
    std::uint32_t color_ = 12632256; // light grey
    std::optional<DialogError> lastError_;
};

// The number of UTF-16 code units of a UTF-8 text, the unit the dialog buffers count in.
int utf16Length(const std::string& text);

} // namespace sonvark::chrome
