; The Windows installer of Sonvark, built by scripts/package-windows with NSIS (makensis):
; the program folder as the build makes it (sonvark.exe, sonvark-cli.exe, data\conv.exe and its
; marker, the sound and the manual) goes to Program Files\Sonvark, with a Start-menu entry and an
; uninstaller that Apps & features lists. /S installs and uninstalls silently.
; Defined by the script: VERSION, SOURCE (the program folder) and OUTFILE.
; A 64-bit installer for the 64-bit program, which also lets it run where 32-bit programs cannot.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonvark"

Name "Sonvark ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Sonvark"
RequestExecutionLevel admin

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "This Sonvark is for 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Section "Sonvark"
    ; The Start-menu entry is every user's, as the program is.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${SOURCE}\sonvark.exe"
    File "${SOURCE}\sonvark-cli.exe"
    File "${SOURCE}\sound.wav"
    File "${SOURCE}\sonvark.html"
    File "${SOURCE}\LICENSE.txt"
    SetOutPath "$INSTDIR\data"
    File "${SOURCE}\data\conv.exe"
    File "${SOURCE}\data\conv.wide-command-line"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Sonvark.lnk" "$INSTDIR\sonvark.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Sonvark"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Sonvark"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sonvark.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

; Only what the installer put there is removed: a folder the user chose may hold other files.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Sonvark.lnk"
    Delete "$INSTDIR\data\conv.exe"
    Delete "$INSTDIR\data\conv.wide-command-line"
    RMDir "$INSTDIR\data"
    Delete "$INSTDIR\sonvark.exe"
    Delete "$INSTDIR\sonvark-cli.exe"
    Delete "$INSTDIR\sound.wav"
    Delete "$INSTDIR\sonvark.html"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
