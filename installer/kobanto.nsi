; Kobanto's installer: per user, without administrator rights. makensis is run by make-dist.sh,
; which defines VERSION (1.0), VERSION_QUAD (1.0.0.0), STAGE (the folder holding x86\ and x64\,
; each with Kobanto.exe and SendTo.exe of that bitness, and readme.txt), ICON and OUTFILE.
;
; One installer for both: on 64-bit Windows it installs the 64-bit programs, on 32-bit Windows the
; 32-bit ones; beside them the other bitness's companion (SendTo32.exe or SendTo64.exe), which
; SendTo.exe starts when the default mail program's MAPI is of the other bitness.
;
; What it installs, and its uninstaller removes again, nothing more:
;   %LOCALAPPDATA%\Programs\Kobanto\  Kobanto.exe, SendTo.exe, SendTo32.exe or SendTo64.exe,
;                                     the readme, Uninstall.exe
;   %APPDATA%\Microsoft\Windows\SendTo\Kobanto.lnk        the Send To menu entry
;   Start menu\Programs\Kobanto.lnk                        the settings window
;   Desktop\Kobanto.lnk                                    only when chosen (drop files on it)
;   HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kobanto
; Kobanto.ini and any pictures the user keeps in the program folder stay, and so does the folder
; then. /S installs and uninstalls silently; /DESKTOP adds the desktop shortcut to a silent install.

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kobanto"
!define README "はじめにお読みください.txt"

Name "Kobanto ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kobanto"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Kobanto ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Kobanto"
VIAddVersionKey /LANG=0 "FileDescription" "Kobanto setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Kobanto"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Kobanto.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunSettings)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${README}"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the system's language: Japanese on a Japanese Windows, else English (the
; first language is the one taken when the system's is not among them).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString MainSection ${LANG_JAPANESE} "Kobanto (必須)"
LangString MainSection ${LANG_ENGLISH} "Kobanto (required)"
LangString MainDescription ${LANG_JAPANESE} "Kobanto.exe と SendTo.exe。エクスプローラーの「送る」メニューとスタートメニューに登録します。"
LangString MainDescription ${LANG_ENGLISH} "Kobanto.exe and SendTo.exe, in Explorer's Send To menu and in the Start menu."
LangString DesktopSection ${LANG_JAPANESE} "デスクトップのショートカット"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopDescription ${LANG_JAPANESE} "デスクトップにショートカットを作ります。写真をドロップすると縮小します。"
LangString DesktopDescription ${LANG_ENGLISH} "A shortcut on the desktop: drop photos on it to shrink them."
LangString ShortcutComment ${LANG_JAPANESE} "写真を縮小してメールに添付します"
LangString ShortcutComment ${LANG_ENGLISH} "Shrinks photos for e-mail"
LangString RunSettings ${LANG_JAPANESE} "Kobanto の設定画面を開く"
LangString RunSettings ${LANG_ENGLISH} "Open Kobanto's settings"

Section "$(MainSection)" SecMain
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "${STAGE}/x64/Kobanto.exe"
    File "${STAGE}/x64/SendTo.exe"
    File "/oname=SendTo32.exe" "${STAGE}/x86/SendTo.exe"
  ${Else}
    File "${STAGE}/x86/Kobanto.exe"
    File "${STAGE}/x86/SendTo.exe"
    File "/oname=SendTo64.exe" "${STAGE}/x64/SendTo.exe"
  ${EndIf}
  File "/oname=${README}" "${STAGE}/readme.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; Started from Send To with the chosen files, from the Start menu with none (the settings).
  CreateShortcut "$SENDTO\Kobanto.lnk" "$INSTDIR\Kobanto.exe" "" "$INSTDIR\Kobanto.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"
  CreateShortcut "$SMPROGRAMS\Kobanto.lnk" "$INSTDIR\Kobanto.exe" "" "$INSTDIR\Kobanto.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kobanto"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kobanto"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kobanto.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(DesktopSection)" SecDesktop
  SetShellVarContext current
  CreateShortcut "$DESKTOP\Kobanto.lnk" "$INSTDIR\Kobanto.exe" "" "$INSTDIR\Kobanto.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"
  ; So that the uninstaller removes this shortcut only when it was made here.
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "DesktopShortcut" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "$(MainDescription)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DesktopDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "DesktopShortcut"
  ${If} $0 = 1
    Delete "$DESKTOP\Kobanto.lnk"
  ${EndIf}
  Delete "$SENDTO\Kobanto.lnk"
  Delete "$SMPROGRAMS\Kobanto.lnk"

  Delete "$INSTDIR\Kobanto.exe"
  Delete "$INSTDIR\SendTo.exe"
  Delete "$INSTDIR\SendTo32.exe"
  Delete "$INSTDIR\SendTo64.exe"
  Delete "$INSTDIR\${README}"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when nothing else is left: Kobanto.ini and pictures keep the folder.
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
