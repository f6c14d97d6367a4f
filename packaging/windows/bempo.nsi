; The Windows installer. For every user into Program Files where the installer may, else for the
; current user alone into their own programs folder (/AllUsers and /CurrentUser choose); /S runs
; it silently. It puts a Start-menu shortcut and an entry among the installed programs, and its
; uninstaller takes away everything the installer put.
;   makensis -DVERSION=1.1.0 -DDISPLAY_VERSION=1.1 -DSTAGE=<folder> -DOUTFILE=<setup.exe>
;            [-DFONT=<file.ttf> -DFONT_LICENSE=<file.txt>] bempo.nsi
; STAGE holds bempo.exe, LICENSE.txt and, where named, the font and its licence text; an
; installer.ico there becomes the installer's icon.

Unicode true
; Debian's makensis makes 32-bit installers by default; these install a 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define APP "Bempo"
!define PUBLISHER "Bempo developers"
!define HOMEPAGE "https://github.com/bempo/bempo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Bempo"

Name "${APP}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${DISPLAY_VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${DISPLAY_VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
; A second run finds the first installation's folder and mode.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!if /FileExists "${STAGE}/installer.ico"
  !define MUI_ICON "${STAGE}/installer.ico"
  !define MUI_UNICON "${STAGE}/installer.ico"
!endif
; The Finish page's "Run" starts the game through the signed-in user's shell, so that the game
; never runs with the rights of an installer that was raised to install for all users.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Indonesian"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\bempo.exe"'
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}\bempo.exe"
  File "${STAGE}\LICENSE.txt"
  !ifdef FONT
    File "${STAGE}\${FONT}"
    File "${STAGE}\${FONT_LICENSE}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\bempo.exe"

  ; The uninstaller is told the mode it was installed in, whoever starts it.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bempo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there is removed; the folder goes only if nothing else is left.
Section "Uninstall"
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$INSTDIR\bempo.exe"
  Delete "$INSTDIR\LICENSE.txt"
  !ifdef FONT
    Delete "$INSTDIR\${FONT}"
    Delete "$INSTDIR\${FONT_LICENSE}"
  !endif
  ; The uninstaller that started this copy may still be ending: what it holds goes at the
  ; next restart, as the copy does.
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The uninstaller runs from a copy of itself in a folder of its own under TEMP, which Windows
  ; deletes at the next restart; the folder goes then too.
  ${GetParent} "$EXEDIR" $0
  ${If} $EXEDIR != $INSTDIR
  ${AndIf} $0 == $TEMP
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
