#include "app/win32/MainFrame.h"

#include "app/gui/MainWindowLayout.h"
#include "app/gui/SkinCaptions.h"
#include "app/win32/Resources.h"
#include "app/win32/SettingDialog.h"
#include "base/ProgramVersion.h"
#include "chrome/BrowseForFolder.h"
#include "chrome/OutputFolderSelection.h"
#include "engine/MovingBar.h"
#include "engine/ffmpeg/FormatBoxes.h"
#include "engine/run/StartCommand.h"
#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"
#include "filelist/FileListOperations.h"
#include "platform/StagingFolder.h"
#include "platform/win32/WideText.h"
#include "settings/SettingLists.h"
#include "settings/StartupSettings.h"
#include "settings/StoredFolder.h"
#include "settings/WorkingFileCleanup.h"

#include <commctrl.h>
#include <oleacc.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sonvark::app::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"SonvarkMainWindow";
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT_PTR kMovingBarTimer = 2;
constexpr UINT_PTR kRunTimer = 3;
constexpr UINT_PTR kFolderAddTimer = 4;
constexpr UINT kStartTimerMilliseconds = 100;
constexpr UINT kMovingBarMilliseconds = 50;
constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr int kTwipsPerSkinPixel = 15;

enum ControlId : int {
    kListId = 100,
    kPlaceholderId,
    kFormatId,
    kBitrateId,
    kRateId,
    kChannelId,
    kUnitId,
    kSplitId,
    kFolderId,
    kBrowseId,
    kBarId,
    kConvertId,
    kCaptionId,
    kFirstImageId = 200,
    kFirstKeyId = 300,
    kRemoveSelectedId = 400,
    kRemoveAllId,
};

int imageId(window::Command command) {
    return kFirstImageId + static_cast<int>(command);
}

layout::ToolbarCommand layoutCommand(window::Command command) {
    switch (command) {
    case window::Command::AddFile:
        return layout::ToolbarCommand::AddFile;
    case window::Command::AddFolder:
        return layout::ToolbarCommand::AddFolder;
    case window::Command::Remove:
        return layout::ToolbarCommand::Remove;
    case window::Command::Options:
        return layout::ToolbarCommand::Options;
    case window::Command::Help:
        return layout::ToolbarCommand::Help;
    case window::Command::Exit:
    case window::Command::Convert:
        break;
    }
    return layout::ToolbarCommand::Exit;
}

int hoverResource(window::Command command) {
    switch (command) {
    case window::Command::AddFile:
        return SONVARK_PICTURE_HOVER_ADD;
    case window::Command::AddFolder:
        return SONVARK_PICTURE_HOVER_ADD_FOLDER;
    case window::Command::Remove:
        return SONVARK_PICTURE_HOVER_REMOVE;
    case window::Command::Options:
        return SONVARK_PICTURE_HOVER_SETTING;
    case window::Command::Help:
        return SONVARK_PICTURE_HOVER_HELP;
    case window::Command::Exit:
        return SONVARK_PICTURE_HOVER_EXIT;
    case window::Command::Convert:
        break;
    }
    return SONVARK_PICTURE_HOVER_CONVERT;
}

RECT twipsRect(const layout::TwipsRect& place) {
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

layout::TwipsRect imagePlace(window::Command command) {
    if (command == window::Command::Convert) {
        return layout::kImgConvert.place;
    }
    for (const auto& entry : layout::kToolbar) {
        if (entry.command == layoutCommand(command)) {
            return entry.image.place;
        }
    }
    return layout::kImgConvert.place;
}

COLORREF fromRgb(unsigned rgb) {
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// Gives the control the name a screen reader says, through the system's accessibility
// annotations; the control's label before it in the tab order names it too.
void nameForScreenReaders(HWND control, const std::string& name) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    const std::wstring text = platform::win32::wide(name);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, text.c_str());
    services->Release();
}

// A key of the window model's table ("Ctrl+Shift+O", "F1") as an accelerator.
bool readKey(const char* keys, ACCEL& accel) {
    std::string text = keys;
    accel.fVirt = FVIRTKEY;
    for (;;) {
        if (text.rfind("Ctrl+", 0) == 0) {
            accel.fVirt |= FCONTROL;
            text.erase(0, 5);
        } else if (text.rfind("Shift+", 0) == 0) {
            accel.fVirt |= FSHIFT;
            text.erase(0, 6);
        } else if (text.rfind("Alt+", 0) == 0) {
            accel.fVirt |= FALT;
            text.erase(0, 4);
        } else {
            break;
        }
    }
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        accel.key = static_cast<WORD>(text[0]);
    } else if (text.size() >= 2 && text[0] == 'F') {
        accel.key = static_cast<WORD>(VK_F1 + std::stoi(text.substr(1)) - 1);
    } else if (text == "Return" || text == "Enter") {
        accel.key = VK_RETURN;
    } else if (text == "Del") {
        accel.key = VK_DELETE;
    } else {
        return false;
    }
    return true;
}

// The density of the window's screen: the window's own where the system tells it (Windows 10
// and later), otherwise the system's.
UINT screenDpi(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (window != nullptr && dpiForWindow != nullptr) {
        if (const UINT dpi = dpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    HDC screen = GetDC(nullptr);
    const UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::wstring windowText(HWND control) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

MainFrame::MainFrame(HINSTANCE instance, Win32Host& host, ProgramPaths paths,
                     const platform::CodePage& codePage, engine::ConverterLocation converter)
    : instance_(instance), host_(host), paths_(std::move(paths)), codePage_(codePage),
      converter_(std::move(converter)), staging_(paths_.stagingFolder, codePage_), dialogs_(host_),
      model_(*this, host_, paths_, options_) {
    files_.setObserver(this);
}

MainFrame::~MainFrame() {
    files_.setObserver(nullptr);
    for (HFONT font : {font_, headingFont_, captionFont_, barFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    if (listBrush_ != nullptr) {
        DeleteObject(listBrush_);
    }
    if (accelerators_ != nullptr) {
        DestroyAcceleratorTable(accelerators_);
    }
}

// ---- Building ----

int MainFrame::scaled(int skinPixels) const {
    return MulDiv(skinPixels, static_cast<int>(dpi_), 96);
}

// As designed, a place in twips becomes pixels at the screen's density: 15 twips a pixel at
// 96 dots per inch, so that every control lies on its pixel of the background picture.
RECT MainFrame::pixels(const RECT& twips) const {
    const int dpi = static_cast<int>(dpi_);
    return {MulDiv(twips.left, dpi, 1440), MulDiv(twips.top, dpi, 1440),
            MulDiv(twips.right, dpi, 1440), MulDiv(twips.bottom, dpi, 1440)};
}

bool MainFrame::open(int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    background_ = SkinPicture(SONVARK_PICTURE_BACKGROUND);
    const SkinPicture icon(SONVARK_PICTURE_ICON);
    windowClass.hIcon = icon.makeIcon();
    RegisterClassExW(&windowClass);

    dpi_ = screenDpi(nullptr);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_LAYERED | WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT;
    RECT outer = pixels({0, 0, layout::kClientWidth, layout::kClientHeight});
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const std::wstring caption = platform::win32::wide(mainWindowCaption());
    window_ = CreateWindowExW(exStyle, kWindowClass, caption.c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                              nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        return false;
    }
    host_.setOwner(window_);
    // Made on a screen of another density than the system's, the window takes that screen's.
    if (const UINT own = screenDpi(window_); own != dpi_) {
        dpi_ = own;
        outer = pixels({0, 0, layout::kClientWidth, layout::kClientHeight});
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    // The skin's key colour is see-through, as the old window's shape was.
    SetLayeredWindowAttributes(window_, kColourKey, 0, LWA_COLORKEY);
    build();

    run_ = std::make_unique<engine::ConversionRun>(
        *this, files_, options_, codePage_,
        engine::RunFolders{paths_.programFolder, paths_.stagingFolder}, converter_);
    // The defaults, then setup.ini, then the default output folder for an empty path; and the
    // values of options.ini.
    const settings::StartupSettings startup =
        settings::loadStartupSettings(settingsFolders(), paths_.defaultOutputFolder);
    showChoices(startup.choices);
    startFolder_ = startup.choices.outputFolder;
    options_ = startup.options;
    showRows();
    // Emptied rather than deleted: the folder stays ours for as long as the program runs.
    platform::emptyStagingFolder(paths_.stagingFolder);

    // Centred on the screen that holds the mouse.
    RECT placed{};
    GetWindowRect(window_, &placed);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    POINT pointer{};
    GetCursorPos(&pointer);
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    SetWindowPos(window_, nullptr,
                 area.left + (area.right - area.left - (placed.right - placed.left)) / 2,
                 area.top + (area.bottom - area.top - (placed.bottom - placed.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, show);
    UpdateWindow(window_);
    return true;
}

HWND MainFrame::makeControl(const wchar_t* kind, const std::wstring& text, DWORD style,
                            const RECT& twips, int id, const char* accessibleName, DWORD exStyle) {
    const RECT place = pixels(twips);
    HWND control = CreateWindowExW(
        exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left,
        place.top, place.right - place.left, place.bottom - place.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    placed_.emplace_back(control, twips);
    if (accessibleName != nullptr) {
        nameForScreenReaders(control, accessibleName);
    }
    return control;
}

// A caption of the skin, as a label just before its control: the eye reads it over the control,
// and a screen reader names the control by it.
void MainFrame::makeCaption(const char* text, bool heading, int control) {
    (void)control;
    for (const layout::SkinCaption& caption : layout::kSkinCaptions) {
        if (std::string_view(caption.text) != text) {
            continue;
        }
        const int size = heading ? layout::kHeadingPixels : layout::kCaptionPixels;
        const int left = static_cast<int>(caption.left) * kTwipsPerSkinPixel;
        const int top = static_cast<int>(caption.baseline - size) * kTwipsPerSkinPixel;
        // As wide as its text, so that it never lies over the control beside it.
        const std::wstring wideText = platform::win32::wide(text);
        HDC screen = GetDC(window_);
        HGDIOBJ previous = SelectObject(screen, heading ? headingFont_ : captionFont_);
        SIZE extent{};
        GetTextExtentPoint32W(screen, wideText.c_str(), static_cast<int>(wideText.size()), &extent);
        SelectObject(screen, previous);
        ReleaseDC(window_, screen);
        const int width = MulDiv(extent.cx + 2, 1440, static_cast<int>(dpi_));
        const RECT place{left, top, left + width, top + (size + 3) * kTwipsPerSkinPixel};
        HWND label = makeControl(L"STATIC", platform::win32::wide(text), SS_OWNERDRAW, place,
                                 kCaptionId, nullptr);
        SendMessageW(label, WM_SETFONT,
                     reinterpret_cast<WPARAM>(heading ? headingFont_ : captionFont_), TRUE);
        SetWindowLongPtrW(label, GWLP_USERDATA, heading ? 1 : 0);
    }
}

// The window's faces at the screen's density.
void MainFrame::makeFonts() {
    for (HFONT font : {font_, headingFont_, captionFont_, barFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    const auto face = [this](int pixels, int weight) {
        return CreateFontW(-scaled(pixels), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           DEFAULT_PITCH, L"Tahoma");
    };
    font_ = face(12, FW_NORMAL);
    headingFont_ = face(layout::kHeadingPixels, FW_BOLD);
    captionFont_ = face(layout::kCaptionPixels, FW_NORMAL);
    barFont_ = face(10, FW_BOLD);
}

// The window moved to a screen of another density: every control goes back onto its pixel of
// the background picture at the new density, in faces of the new size.
void MainFrame::applyDpi(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    makeFonts();
    for (const auto& [control, twips] : placed_) {
        const RECT place = pixels(twips);
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        const bool caption = GetDlgCtrlID(control) == kCaptionId;
        const bool heading = GetWindowLongPtrW(control, GWLP_USERDATA) == 1;
        const HFONT font = control == placeholder_ ? headingFont_
                           : caption               ? (heading ? headingFont_ : captionFont_)
                                                   : font_;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ListView_SetColumnWidth(list_, 0,
                            MulDiv(layout::kFileNameColumnWidth, static_cast<int>(dpi_), 1440));
    ListView_SetColumnWidth(list_, 1, LVSCW_AUTOSIZE_USEHEADER);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void MainFrame::build() {
    makeFonts();
    listBrush_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));

    // Created in the order Tab follows, as on Linux: the toolbar from left to right, the list,
    // the settings down the right-hand side, and the start button last.
    for (const window::Command command : window::kToolbarCommands) {
        const char* caption = window::commandCaption(command);
        HWND image =
            makeControl(L"BUTTON", platform::win32::wide(caption), BS_OWNERDRAW | WS_TABSTOP,
                        twipsRect(imagePlace(command)), imageId(command), caption);
        SetWindowSubclass(image, imageProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
        images_[command] = image;
        hoverPictures_[command] = SkinPicture(hoverResource(command));
    }
    hoverPictures_[window::Command::Convert] = SkinPicture(SONVARK_PICTURE_HOVER_CONVERT);
    stopPicture_ = SkinPicture(SONVARK_PICTURE_STOP);
    stopHover_ = SkinPicture(SONVARK_PICTURE_HOVER_STOP);

    makeCaption("Files to convert", true, kListId);
    list_ = makeControl(WC_LISTVIEWW, L"",
                        LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_TABSTOP,
                        twipsRect(layout::kLV), kListId, "Files to convert", WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = MulDiv(layout::kFileNameColumnWidth, static_cast<int>(dpi_), 1440);
    column.pszText = const_cast<wchar_t*>(L"FileName");
    ListView_InsertColumn(list_, 0, &column);
    column.pszText = const_cast<wchar_t*>(L"Format");
    ListView_InsertColumn(list_, 1, &column);
    // The Format column takes the rest of the list's width, so that no scroll bar is needed
    // while names fit.
    ListView_SetColumnWidth(list_, 1, LVSCW_AUTOSIZE_USEHEADER);
    const RECT placeholder = twipsRect(layout::kPicText);
    placeholder_ = makeControl(L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE, placeholder,
                               kPlaceholderId, nullptr);
    SendMessageW(placeholder_, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_), TRUE);
    SetWindowPos(placeholder_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    const auto box = [this](const layout::TwipsRect& place, int id, const char* name) {
        RECT twips = twipsRect(place);
        twips.bottom += 3000; // the drop-down list's room
        return makeControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, twips, id,
                           name);
    };
    makeCaption("Split every", false, kSplitId);
    splitBox_ = makeControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER,
                            twipsRect(layout::kTxtSplit), kSplitId, "Split every");
    unitBox_ = box(layout::kCmbUnit, kUnitId, "Unit of the Split Time");
    makeCaption("Output Format", false, kFormatId);
    formatBox_ = box(layout::kCmbOF, kFormatId, "Output Format");
    makeCaption("Bitrate (kbps)", false, kBitrateId);
    bitrateBox_ = box(layout::kCmbBR, kBitrateId, "Bitrate (kbps)");
    makeCaption("Sample Rate (Hz)", false, kRateId);
    rateBox_ = box(layout::kCmbR, kRateId, "Sample Rate (Hz)");
    makeCaption("Channels", false, kChannelId);
    channelBox_ = box(layout::kCmbChannel, kChannelId, "Channels");
    makeCaption("Output Folder", false, kFolderId);
    folderBox_ = makeControl(L"EDIT", L"", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_BORDER,
                             twipsRect(layout::kTxtPath), kFolderId, "Output Folder");
    browse_ = makeControl(L"BUTTON", L"Browse", BS_PUSHBUTTON | WS_TABSTOP,
                          twipsRect(layout::kCmdBrowse), kBrowseId, nullptr);
    makeCaption("Progress", false, kBarId);
    const RECT barPlace = twipsRect(layout::kImgPB);
    bar_ = makeControl(L"STATIC", L"0%", SS_OWNERDRAW, barPlace, kBarId, "Progress");
    convert_ = makeControl(L"BUTTON", L"Convert", BS_OWNERDRAW | WS_TABSTOP,
                           twipsRect(layout::kImgConvert.place), kConvertId, "Convert");
    SetWindowSubclass(convert_, imageProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    images_[window::Command::Convert] = convert_;
    fillBoxes();

    std::vector<ACCEL> keys;
    for (size_t i = 0; i < window::kCommandKeys.size(); ++i) {
        ACCEL accel{};
        if (readKey(window::kCommandKeys[i].keys, accel)) {
            accel.cmd = static_cast<WORD>(kFirstKeyId + i);
            keys.push_back(accel);
        }
    }
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
    reading_ = {0, "0%", ""};
    showControls(model_.controls());
}

void MainFrame::fillBoxes() {
    const auto fill = [](HWND box, const auto& items) {
        for (std::string_view item : items) {
            const std::wstring text = platform::win32::wide(std::string(item));
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    };
    fill(bitrateBox_, settings::kBitrates);
    fill(rateBox_, settings::kSampleRates);
    fill(channelBox_, settings::kChannels);
    fill(formatBox_, settings::kFormats);
    fill(unitBox_, settings::kUnits);
}

void MainFrame::showChoices(const settings::ConversionChoices& shown) {
    const auto select = [](HWND box, int index) {
        if (index >= -1 && index < static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0))) {
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
    };
    select(bitrateBox_, shown.bitrateIndex);
    select(rateBox_, shown.rateIndex);
    select(channelBox_, shown.channelIndex);
    select(formatBox_, shown.formatIndex);
    select(unitBox_, shown.unitIndex);
    outputFolder_ = shown.outputFolder;
    SetWindowTextW(folderBox_, platform::win32::shownPath(shown.outputFolder).c_str());
    SetWindowTextW(splitBox_, platform::win32::wide(shown.splitText).c_str());
    enableForFormat();
}

// The bitrate, sample rate and channel boxes that the chosen format's command line reads are
// enabled; the others keep their selections, disabled.
void MainFrame::enableForFormat() {
    const int format = static_cast<int>(SendMessageW(formatBox_, CB_GETCURSEL, 0, 0));
    const engine::FormatBoxes used = engine::boxesUsedBy(settings::formatAt(format));
    EnableWindow(bitrateBox_, used.bitrate);
    EnableWindow(rateBox_, used.sampleRate);
    EnableWindow(channelBox_, used.channels);
}

settings::SettingsFolders MainFrame::settingsFolders() const {
    return {paths_.configFolder, paths_.programFolder};
}

// ---- The window's messages ----

LRESULT CALLBACK MainFrame::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* frame = static_cast<MainFrame*>(creation->lpCreateParams);
        frame->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<MainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (frame == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return frame->handle(message, wParam, lParam);
}

// The images light up under the mouse: each tells the window as the mouse comes and goes.
LRESULT CALLBACK MainFrame::imageProcedure(HWND image, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR frameData) {
    (void)id;
    auto* frame = reinterpret_cast<MainFrame*>(frameData);
    if (message == WM_MOUSEMOVE && frame->hot_ != image) {
        const HWND previous = std::exchange(frame->hot_, image);
        if (previous != nullptr) {
            InvalidateRect(previous, nullptr, FALSE);
        }
        InvalidateRect(image, nullptr, FALSE);
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, image, 0};
        TrackMouseEvent(&track);
    } else if (message == WM_MOUSELEAVE && frame->hot_ == image) {
        frame->hot_ = nullptr;
        InvalidateRect(image, nullptr, FALSE);
    }
    return DefSubclassProc(image, message, wParam, lParam);
}

LRESULT MainFrame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        paintBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_NCHITTEST: {
        // The skin drags the window, as the title bar does.
        const LRESULT hit = DefWindowProcW(window_, message, wParam, lParam);
        return hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_CTLCOLORSTATIC: {
        const auto label = reinterpret_cast<HWND>(lParam);
        const auto target = reinterpret_cast<HDC>(wParam);
        if (label == placeholder_) {
            SetTextColor(target, RGB(128, 128, 128));
            SetBkColor(target, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(listBrush_);
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == bar_) {
            drawBar(item);
        } else if (item.CtlID == kCaptionId) {
            drawCaption(item);
        } else {
            drawImage(item);
        }
        return TRUE;
    }
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (header.hwndFrom == list_) {
            listNotification(header, result);
        }
        return result;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id >= kFirstImageId && id < kFirstImageId + 10 && code == BN_CLICKED) {
            click(static_cast<window::Command>(id - kFirstImageId));
        } else if (id == kConvertId && code == BN_CLICKED) {
            click(window::Command::Convert);
        } else if (id >= kFirstKeyId &&
                   id < kFirstKeyId + static_cast<int>(window::kCommandKeys.size())) {
            click(window::kCommandKeys[static_cast<size_t>(id - kFirstKeyId)].command);
        } else if (id == kBrowseId && code == BN_CLICKED) {
            const std::string folder =
                chrome::selectOutputFolder(host_, codePage_, paths_.defaultOutputFolder);
            outputFolder_ = folder;
            SetWindowTextW(folderBox_, platform::win32::shownPath(folder).c_str());
        } else if (id == kFormatId && code == CBN_SELCHANGE) {
            enableForFormat();
        } else if (id == kRemoveSelectedId) {
            const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
            filelist::removeSelectedEntry(files_, selected < 0 ? std::nullopt
                                                               : std::optional<int>(selected));
        } else if (id == kRemoveAllId) {
            filelist::removeAllEntries(files_);
        }
        return 0;
    }
    case WM_TIMER:
        switch (wParam) {
        case kStartTimer:
            KillTimer(window_, kStartTimer);
            model_.startTimerFired();
            followRun(run_->begin());
            break;
        case kMovingBarTimer:
            model_.moveBar();
            break;
        case kRunTimer:
            KillTimer(window_, kRunTimer);
            followRun(run_->tick());
            break;
        case kFolderAddTimer:
            addFolderStep();
            break;
        default:
            break;
        }
        return 0;
    case WM_DPICHANGED:
        applyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DROPFILES:
        dropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CLOSE:
        KillTimer(window_, kStartTimer);
        KillTimer(window_, kMovingBarTimer);
        KillTimer(window_, kRunTimer);
        KillTimer(window_, kFolderAddTimer);
        (void)settings::deleteWorkingFiles(paths_.stagingFolder);
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainFrame::paintBackground(HDC target) {
    RECT client{};
    GetClientRect(window_, &client);
    if (background_.empty()) {
        FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    // The picture at its own pixels, as the Qt window draws it: the client area shows its top
    // left part.
    const RECT place{0, 0, scaled(background_.width()), scaled(background_.height())};
    background_.draw(target, place, background_.whole());
}

// An image shows the skin under it, its lit picture under the mouse, and a focus mark when the
// keyboard is on it; the start image shows the Stop button's pictures during a run.
void MainFrame::drawImage(const DRAWITEMSTRUCT& item) {
    window::Command command = window::Command::Convert;
    for (const auto& [candidate, image] : images_) {
        if (image == item.hwndItem) {
            command = candidate;
        }
    }
    const bool hot = hot_ == item.hwndItem && (item.itemState & ODS_DISABLED) == 0;
    const bool stop =
        command == window::Command::Convert && controls_.convertFace == window::ConvertFace::Stop;
    // The skin is cut where the image lies at 1x: its place rounded to whole pixels, as the
    // image itself is placed, so that the picture lines up with the background around it.
    const layout::TwipsRect place = imagePlace(command);
    const auto skinPixel = [](int twips) {
        return (twips + kTwipsPerSkinPixel / 2) / kTwipsPerSkinPixel;
    };
    const RECT skinPart{skinPixel(place.left), skinPixel(place.top),
                        skinPixel(place.left + place.width), skinPixel(place.top + place.height)};
    const RECT& area = item.rcItem;
    if (hot) {
        const SkinPicture& lit = stop ? stopHover_ : hoverPictures_.at(command);
        background_.draw(item.hDC, area, skinPart);
        RECT litArea = area;
        litArea.right = area.left + scaled(lit.width());
        litArea.bottom = area.top + scaled(lit.height());
        lit.draw(item.hDC, litArea, lit.whole());
    } else if (stop) {
        stopPicture_.draw(item.hDC, area, stopPicture_.whole());
    } else {
        background_.draw(item.hDC, area, skinPart);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        HPEN pen =
            CreatePen(PS_DOT, 1,
                      fromRgb(command == window::Command::Convert ? layout::kConvertFocusMark
                                                                  : layout::kToolbarFocusMark));
        HGDIOBJ previousPen = SelectObject(item.hDC, pen);
        HGDIOBJ previousBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
        Rectangle(item.hDC, area.left + 1, area.top + 1, area.right - 1, area.bottom - 1);
        SelectObject(item.hDC, previousBrush);
        SelectObject(item.hDC, previousPen);
        DeleteObject(pen);
    }
}

// A caption of the skin: the skin under it and its text in the skin's font and colour.
void MainFrame::drawCaption(const DRAWITEMSTRUCT& item) {
    const RECT& area = item.rcItem;
    RECT onWindow = area;
    MapWindowPoints(item.hwndItem, window_, reinterpret_cast<POINT*>(&onWindow), 2);
    const RECT skinPart{MulDiv(onWindow.left, 96, static_cast<int>(dpi_)),
                        MulDiv(onWindow.top, 96, static_cast<int>(dpi_)),
                        MulDiv(onWindow.right, 96, static_cast<int>(dpi_)),
                        MulDiv(onWindow.bottom, 96, static_cast<int>(dpi_))};
    background_.draw(item.hDC, area, skinPart);
    const bool heading = GetWindowLongPtrW(item.hwndItem, GWLP_USERDATA) == 1;
    const std::wstring text = windowText(item.hwndItem);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, fromRgb(heading ? layout::kHeadingColour : layout::kCaptionColour));
    HGDIOBJ previous = SelectObject(item.hDC, heading ? headingFont_ : captionFont_);
    RECT textArea = area;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
}

// The bar: the skin under it, the band of the run's share, and the reading on it.
void MainFrame::drawBar(const DRAWITEMSTRUCT& item) {
    const RECT& area = item.rcItem;
    const RECT skinPart{layout::kImgPB.left / kTwipsPerSkinPixel,
                        layout::kImgPB.top / kTwipsPerSkinPixel,
                        (layout::kImgPB.left + layout::kImgPB.width) / kTwipsPerSkinPixel,
                        (layout::kImgPB.top + layout::kImgPB.height) / kTwipsPerSkinPixel};
    background_.draw(item.hDC, area, skinPart);
    RECT band = area;
    band.right =
        area.left + static_cast<int>(std::lround(static_cast<double>(barWidth_) *
                                                 (area.right - area.left) / engine::kFullBarWidth));
    TRIVERTEX corners[2] = {{band.left, band.top, 0x9c00, 0xd400, 0xff00, 0},
                            {band.right, band.bottom, 0x1a00, 0x5f00, 0xb400, 0}};
    GRADIENT_RECT span{0, 1};
    GradientFill(item.hDC, corners, 2, &span, 1, GRADIENT_FILL_RECT_V);
    const std::wstring text = platform::win32::wide(reading_.caption);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0x1c, 0x26, 0x34));
    HGDIOBJ previous = SelectObject(item.hDC, barFont_);
    RECT textArea = area;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
}

// The list shows the file list's entries, each row with the marks of the run.
void MainFrame::listNotification(NMHDR& header, LRESULT& result) {
    if (header.code == LVN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
        LVITEMW& item = info.item;
        if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || item.iItem >= files_.count()) {
            return;
        }
        const window::RowMarks::RowTexts texts = marks_.rowTexts(files_.at(item.iItem));
        // The core keeps "/" in paths; the FileName cell shows the system's separators. A "/"
        // left in the cell is always a separator: those of the name part are blanks already.
        const std::wstring text = item.iSubItem == 0 ? platform::win32::shownPath(texts.fileName)
                                                     : platform::win32::wide(texts.format);
        lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
    } else if (header.code == LVN_KEYDOWN) {
        const auto& key = reinterpret_cast<NMLVKEYDOWN&>(header);
        // Remove Selected is away whenever the Remove image is.
        if (key.wVKey == VK_DELETE && controls_.toolbarEnabled) {
            SendMessageW(window_, WM_COMMAND, kRemoveSelectedId, 0);
        }
    }
    result = 0;
}

void MainFrame::showRows() {
    ListView_SetItemCountEx(list_, files_.count(), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
    const std::wstring caption = platform::win32::wide(files_.placeholderCaption());
    SetWindowTextW(placeholder_, caption.c_str());
    ShowWindow(placeholder_, files_.placeholderVisible() ? SW_SHOW : SW_HIDE);
}

void MainFrame::entriesAboutToBeInserted(int, int) {}
void MainFrame::entriesInserted() {
    showRows();
}
void MainFrame::entriesAboutToBeRemoved(int, int) {}
void MainFrame::entriesRemoved() {
    marks_.forgetUnlisted(files_.entries());
    showRows();
}
void MainFrame::placeholderChanged() {
    showRows();
}

// ---- Commands ----

void MainFrame::click(window::Command command) {
    carryOut(model_.click(command, run_->running()));
}

void MainFrame::carryOut(window::Effect effect) {
    switch (effect) {
    case window::Effect::Nothing:
    case window::Effect::Manual:
    case window::Effect::CancelStart:
        break;
    case window::Effect::AddFiles:
        // Made early so that the dialog can stage at once.
        (void)platform::prepareStagingFolder(paths_.stagingFolder);
        tellNotAdded(filelist::addFileByDialog(files_, dialogs_, staging_));
        break;
    case window::Effect::AddFolder:
        if (!folderAdding_) {
            if (auto folder = chrome::browseForFolder(host_, codePage_)) {
                addFolder({*folder});
            }
        }
        break;
    case window::Effect::RemoveMenu:
        popUpRemoveMenu();
        break;
    case window::Effect::Settings:
        SettingDialog(host_, options_, settingsFolders()).show(instance_, window_);
        break;
    case window::Effect::SaveAndExit:
        saveSettingsAndExit();
        break;
    case window::Effect::Start:
        model_.startAnswered(run_->start());
        break;
    case window::Effect::Stop:
        run_->stop();
        break;
    }
}

void MainFrame::popUpRemoveMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kRemoveSelectedId, L"Remove Selected");
    AppendMenuW(menu, MF_STRING, kRemoveAllId, L"Remove All");
    RECT image{};
    GetWindowRect(images_.at(window::Command::Remove), &image);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, image.left, image.bottom, 0, window_,
                   nullptr);
    DestroyMenu(menu);
}

// A folder's tree joins the list in slices, one per timer tick, so that the window answers.
void MainFrame::addFolder(std::vector<std::string> folders) {
    if (folders.empty()) {
        return;
    }
    if (folderAdding_) {
        waitingFolders_.insert(waitingFolders_.end(), folders.begin(), folders.end());
        return;
    }
    folderAdding_ = std::make_unique<filelist::FolderAdding>(files_, std::move(folders));
    SetTimer(window_, kFolderAddTimer, 1, nullptr);
}

void MainFrame::addFolderStep() {
    if (!folderAdding_ || folderAdding_->step()) {
        return;
    }
    KillTimer(window_, kFolderAddTimer);
    const filelist::SearchReport report = folderAdding_->takeReport();
    folderAdding_.reset();
    addFolder(std::exchange(waitingFolders_, {}));
    if (!report.empty()) {
        host_.showMessage(filelist::searchReportMessage(report), "Add Folder",
                          MessageIcon::Exclamation);
    }
}

void MainFrame::dropFiles(HDROP drop) {
    std::vector<std::string> dropped;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        dropped.push_back(platform::win32::sonvarkPath(name));
    }
    DragFinish(drop);
    if (!controls_.toolbarEnabled || dropped.empty()) {
        return;
    }
    filelist::DroppedNames parted = filelist::partDroppedFolders(dropped);
    tellNotAdded(filelist::dropOnListView(files_, parted.others));
    addFolder(std::move(parted.folders));
}

void MainFrame::tellNotAdded(const std::vector<filelist::NotAdded>& refused) {
    if (!refused.empty()) {
        host_.showMessage(filelist::notAddedFilesMessage(refused), "Add Files",
                          MessageIcon::Exclamation);
    }
}

void MainFrame::followRun(engine::RunStep step) {
    if (step.running) {
        SetTimer(window_, kRunTimer, static_cast<UINT>(std::max(1, step.nextTickMilliseconds)),
                 nullptr);
    }
}

void MainFrame::saveSettingsAndExit() {
    settings::ConversionChoices chosen = choices();
    auto stored = settings::storedFolder(chosen.outputFolder, startFolder_);
    if (stored.outcome == settings::FolderStored::PreviousKept) {
        host_.showMessage(window::unstorableFolderMessage(chosen.outputFolder, stored.folder),
                          "Sonvark", MessageIcon::Exclamation);
    }
    chosen.outputFolder = std::move(stored.folder);
    // A folder that cannot be written keeps its earlier files; the program ends all the same.
    (void)settings::saveWindowSettings(settingsFolders(), chosen);
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

// ---- The conversion run's view: the model's ----

settings::ConversionChoices MainFrame::currentChoices() {
    return model_.currentChoices();
}
void MainFrame::setProgressCaption(const std::string& text) {
    model_.setProgressCaption(text);
}
void MainFrame::setMovingBar(engine::BarAnimation state) {
    model_.setMovingBar(state);
}
void MainFrame::setCommands(engine::Commands state) {
    model_.setCommands(state);
}
void MainFrame::armStart() {
    model_.armStart();
}
void MainFrame::fileStarted(const filelist::FileEntry& entry) {
    model_.fileStarted(entry);
}
void MainFrame::progress(double fraction, const std::string& caption) {
    model_.progress(fraction, caption);
}
void MainFrame::fileProgress(const std::string& input, double fraction) {
    model_.fileProgress(input, fraction);
}
void MainFrame::fileFinished(const engine::FileOutcome& outcome) {
    model_.fileFinished(outcome);
}
void MainFrame::amrEncoderMissing() {
    model_.amrEncoderMissing();
}
void MainFrame::runEnding(const engine::RunReport& report) {
    model_.runEnding(report);
}
void MainFrame::runFinished(const engine::RunReport& report) {
    model_.runFinished(report);
}

// ---- The window as the model's surface ----

settings::ConversionChoices MainFrame::choices() {
    settings::ConversionChoices read;
    const auto selected = [](HWND box) {
        return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
    };
    read.bitrateIndex = selected(bitrateBox_);
    read.rateIndex = selected(rateBox_);
    read.channelIndex = selected(channelBox_);
    read.formatIndex = selected(formatBox_);
    read.unitIndex = selected(unitBox_);
    read.outputFolder = outputFolder_;
    read.splitText = platform::win32::utf8(windowText(splitBox_));
    return read;
}

void MainFrame::showControls(const window::ControlStates& states) {
    controls_ = states;
    for (const window::Command command : window::kToolbarCommands) {
        EnableWindow(images_.at(command), states.toolbarEnabled);
    }
    SetWindowTextW(convert_, platform::win32::wide(states.convertCaption).c_str());
    nameForScreenReaders(convert_, states.convertCaption);
    InvalidateRect(convert_, nullptr, FALSE);
}

void MainFrame::showBarWidth(int width) {
    barWidth_ = width;
    InvalidateRect(bar_, nullptr, FALSE);
}

void MainFrame::showReading(const window::BarReading& reading) {
    reading_ = reading;
    // The bar's text is its reading, which a screen reader reads out after its label.
    SetWindowTextW(bar_, platform::win32::wide(reading.caption).c_str());
    InvalidateRect(bar_, nullptr, FALSE);
}

bool MainFrame::captionFits(const std::string& text) const {
    HDC target = GetDC(bar_);
    HGDIOBJ previous = SelectObject(target, barFont_);
    const std::wstring wideText = platform::win32::wide(text);
    SIZE size{};
    GetTextExtentPoint32W(target, wideText.c_str(), static_cast<int>(wideText.size()), &size);
    SelectObject(target, previous);
    ReleaseDC(bar_, target);
    const RECT caption = pixels(twipsRect(layout::kLblPB));
    return size.cx <= caption.right - caption.left;
}

void MainFrame::showRunSummary(const std::string& summary) {
    if (!summary.empty()) {
        nameForScreenReaders(bar_, "Progress: " + summary);
    }
}

void MainFrame::startStartTimer() {
    SetTimer(window_, kStartTimer, kStartTimerMilliseconds, nullptr);
}

void MainFrame::stopStartTimer() {
    KillTimer(window_, kStartTimer);
}

void MainFrame::runMovingBar(engine::BarAnimation state) {
    if (state == engine::BarAnimation::On) {
        SetTimer(window_, kMovingBarTimer, kMovingBarMilliseconds, nullptr);
    } else {
        KillTimer(window_, kMovingBarTimer);
    }
}

} // namespace sonvark::app::win32
